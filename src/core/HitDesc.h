#pragma once
// One cue strike, built by the cue and applied to the cue ball by the ball set.
#include "core/CueSavedData.h"

namespace Korvu::GameCore::Cue {

class HitDesc {
public:
    int cueball = 0;
    float power = 0.0f;  // 0..1, after the soft-stroke curve
    Data::CueSavedData cueState;  // pose at the strike, with the tilt actually used
};

}  // namespace Korvu::GameCore::Cue
