#include "core/PhysicsClock.h"

#include <algorithm>
#include <cmath>

namespace Korvu::GameCore {

PhysicsClock::PhysicsClock(int stepsPerSecond, int maxStepsPerFrame)
    : _ticksPerSecond(static_cast<std::int64_t>(std::max(stepsPerSecond, 1)) * TICKS_PER_STEP),
      _maxSteps(std::max(maxStepsPerFrame, 1)) {}

int PhysicsClock::Advance(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return 0;
    // More than the cap is dropped anyway; bounding it keeps the tick count small.
    const double capped = std::min(static_cast<double>(seconds), 2.0 * _maxSteps * TICKS_PER_STEP / _ticksPerSecond);
    _ticks += std::llround(capped * static_cast<double>(_ticksPerSecond));
    std::int64_t steps = _ticks / TICKS_PER_STEP;
    _ticks -= steps * TICKS_PER_STEP;
    if (steps > _maxSteps) steps = _maxSteps;
    return static_cast<int>(steps);
}

}  // namespace Korvu::GameCore
