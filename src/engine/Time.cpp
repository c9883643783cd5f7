/*
 * Clamps a requested frame rate to zero or above and logs it when it differs.
 */
#include "engine/Time.h"

#include <string>

#include "engine/Log.h"

namespace Korvu::Engine {

void Time::setTargetFrameRate(int fps) {
    if (fps < 0) fps = 0;
    if (fps == s_targetFrameRate) return;
    s_targetFrameRate = fps;
    Debug::Log("Target frame rate: " + std::to_string(fps));
}

}  // namespace Korvu::Engine
