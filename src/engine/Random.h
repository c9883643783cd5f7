#pragma once
// One seedable uniform source (xoshiro128**), identical on every platform and compiler.
#include <cstdint>

namespace Korvu::Engine {

class Random {
public:
    static void Seed(uint64_t seed);
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float value() { return Range(0.0f, 1.0f); }
    static uint32_t NextU32();
};

}  // namespace Korvu::Engine
