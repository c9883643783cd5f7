#pragma once
// How many fixed physics steps a frame runs: the frame times add up in whole ticks (a thousandth of
// a step), so frames of exactly 1/60 s give five steps of 1/300 s every time however long a shot
// runs, and no float sum ever drifts to four or six. Longer frames run more steps up to a cap;
// time beyond the cap is dropped (slow motion) rather than owed to later frames.
#include <cstdint>

namespace Korvu::GameCore {

class PhysicsClock {
public:
    static constexpr std::int64_t TICKS_PER_STEP = 1000;

    PhysicsClock(int stepsPerSecond, int maxStepsPerFrame);

    // Forgets the time not yet stepped (a new shot starts on a whole step).
    void Reset() { _ticks = 0; }
    // Adds a frame of `seconds` and returns the steps it runs. A negative or non-finite frame
    // time counts as none.
    int Advance(float seconds);

private:
    std::int64_t _ticksPerSecond;
    int _maxSteps;
    std::int64_t _ticks = 0;  // frame time not yet stepped
};

}  // namespace Korvu::GameCore
