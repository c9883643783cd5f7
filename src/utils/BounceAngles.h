#pragma once
// Cue-ball deflection and struck-ball path shift by cut, shared by the aiming hint and the AI.
#include <array>

namespace Korvu::GameCore::Hints {

class BounceAngles {
public:
    static constexpr int COUNT = 101;  // cuts 0.00, 0.01, ... 1.00

    // Cue-ball deflection in degrees for a rolling cue ball at a soft speed.
    static const std::array<float, COUNT> softBounceangles220;
    // Shift of the struck ball's path start behind the contact point, mm.
    static const std::array<float, COUNT> shiftDistance;

    // Interpolated deflection in degrees with the sign of cut (cut in -1..1).
    static float GetSoftBounceAngle(float cut);
    // Interpolated shift on |cut|, mm.
    static float GetShift(float cut);
};

}  // namespace Korvu::GameCore::Hints
