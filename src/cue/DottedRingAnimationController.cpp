/*
 * Starts two tweens on the same transform, one turning it and one scaling it.
 */
#include "cue/DottedRingAnimationController.h"

#include "engine/Transform.h"

namespace Korvu::GameCore::Hints {

void DottedRingAnimationController::Build() {
    Spin(transform(), TURN_SECONDS);
    Bob(Engine::Tweens::ScaleTo(transform(), SCALE, SCALE_SECONDS));
}

}  // namespace Korvu::GameCore::Hints
