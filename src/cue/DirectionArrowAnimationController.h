#pragma once
// Three arrows of a direction marker sliding back and forth along their local z, each a little
// further than the one before.
#include <array>

#include "cue/ArrowAnimationController.h"

namespace Korvu::GameCore::Hints {

class DirectionArrowAnimationController : public LoopedTweenAnimation {
public:
    static constexpr std::array<float, 3> SHIFT_Z{-0.1f, -0.15f, -0.2f};  // children 0, 1, 2
    static constexpr float SLIDE_SECONDS = 2.0f;

protected:
    void Build() override;
};

}  // namespace Korvu::GameCore::Hints
