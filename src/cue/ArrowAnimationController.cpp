/*
 * Runs endless tweens from one shared list: Awake calls Build, which fills it through Spin and
 * Bob, and enabling or disabling the component plays or pauses everything in it.
 */
#include "cue/ArrowAnimationController.h"

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace Korvu::GameCore::Hints {

void LoopedTweenAnimation::OnEnable() {
    for (Engine::Tween& t : _tweens) t.Play();
}

void LoopedTweenAnimation::OnDisable() {
    for (Engine::Tween& t : _tweens) t.Pause();
}

void LoopedTweenAnimation::Spin(Engine::Transform& t, float period) {
    Engine::Transform* p = &t;
    const glm::quat start = t.localRotation();
    // Shared by getter and setter, so the angle outlives this call.
    auto angle = std::make_shared<float>(0.0f);
    Engine::Tween spin =
        Engine::Tweens::To([angle] { return *angle; },
                           [p, start, angle](const float& degrees) {
                               *angle = degrees;
                               // Turning from the stored start pose, not the current one, avoids
                               // accumulated error; at 7 s a turn, 1.75 s gives 90 degrees. The
                               // restart from 360 to 0 is the same pose, so no jump shows.
                               p->setLocalRotation(start * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
                           },
                           360.0f, period)
            .WithTarget(p)
            .WithEase(Engine::Ease::Linear)
            .WithLoops(-1, Engine::LoopMode::Restart);
    _tweens.push_back(spin);
}

void LoopedTweenAnimation::Bob(Engine::Tween tween) {
    tween.WithEase(Engine::Ease::InOutSine).WithLoops(-1, Engine::LoopMode::Yoyo);
    _tweens.push_back(tween);
}

void ArrowAnimationController::Build() {
    Spin(transform(), TURN_SECONDS);
    // Moving the child leaves the spinning parent's position alone; without a child the marker
    // only turns.
    if (Engine::GameObject* child = gameObject()->GetChild(0))
        Bob(Engine::Tweens::LocalMoveYTo(child->transform(), BOB_Y, BOB_SECONDS));
}

}  // namespace Korvu::GameCore::Hints
