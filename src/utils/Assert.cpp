#include "utils/Assert.h"

#include <cstdlib>
#include <string>

#include "engine/Log.h"

namespace Korvu::Utils {

void AssertionFailed(const char* condition, const char* file, int line) {
    // Said on the console even where a test or the simulator silenced it.
    Engine::Debug::SetConsoleEnabled(true);
    Engine::Debug::LogError(std::string("Assertion failed: ") + condition + " (" + file + ":" + std::to_string(line) + ")");
    std::abort();
}

}  // namespace Korvu::Utils
