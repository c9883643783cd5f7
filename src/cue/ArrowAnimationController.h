#pragma once
// Decorative animations of the 3D arrow markers placed in scenes. Each builds its endless tweens
// when created, pauses them while its object is disabled and resumes them when it is enabled again.
#include <vector>

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Tween.h"

namespace Korvu::Engine {
class Transform;
}

namespace Korvu::GameCore::Hints {

// Endless tweens that pause with their component.
class LoopedTweenAnimation : public Engine::Behaviour {
public:
    const std::vector<Engine::Tween>& tweens() const { return _tweens; }

protected:
    void Awake() override { Build(); }
    void OnEnable() override;
    void OnDisable() override;
    virtual void Build() = 0;

    // A full turn about the local vertical axis every `period` seconds, linear, forever.
    void Spin(Engine::Transform& t, float period);
    // Plays `tween` there and back again, sine in-out, forever.
    void Bob(Engine::Tween tween);

    std::vector<Engine::Tween> _tweens;
};

// Turns once every 7 s; its first child bobs down to local y -0.05 and back, 2 s each way.
class ArrowAnimationController : public LoopedTweenAnimation {
public:
    static constexpr float TURN_SECONDS = 7.0f;
    static constexpr float BOB_Y = -0.05f;
    static constexpr float BOB_SECONDS = 2.0f;

protected:
    void Build() override;
};

}  // namespace Korvu::GameCore::Hints
