#pragma once
// A dotted ring that turns once every 12 s and breathes between its scale and 0.015.
#include "cue/ArrowAnimationController.h"

namespace Korvu::GameCore::Hints {

class DottedRingAnimationController : public LoopedTweenAnimation {
public:
    static constexpr float TURN_SECONDS = 12.0f;
    static constexpr float SCALE = 0.015f;
    static constexpr float SCALE_SECONDS = 3.0f;

protected:
    void Build() override;
};

}  // namespace Korvu::GameCore::Hints
