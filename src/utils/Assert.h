#pragma once
// KORVU_ASSERT(condition) states an invariant: what the set-up and the callers guarantee, never a
// check of outside input (data files, the player, the platform, the state a test arranges). A
// false condition is a bug: it is logged as an error naming the condition and its place, and the
// program stops, in every build, so no run passes over it.

namespace Korvu::Utils {

[[noreturn]] void AssertionFailed(const char* condition, const char* file, int line);

}  // namespace Korvu::Utils

#define KORVU_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::Korvu::Utils::AssertionFailed(#condition, __FILE__, __LINE__))
