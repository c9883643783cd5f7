#pragma once
// The aiming hint: the aim line from the cue ball to the ghost ball (or to the cushion), the ghost
// ball with its shadow, the target ball's path and the cue ball's deflection. It reads the cue's
// obstacle and is redrawn after every cue update.
#include <glm/glm.hpp>

#include "core/Core.h"
#include "engine/Behaviour.h"

namespace Korvu::Engine {
class GameObject;
class LineRenderer;
}  // namespace Korvu::Engine

namespace Korvu::GameCore::Hints {

class HintGameEvents;

class BasicHint : public Engine::Behaviour, public HintView {
public:
    static constexpr float LENGTH_X1 = 300.0f;  // deflection lines, mm
    static constexpr float LENGTH_X2 = 600.0f;
    static constexpr float SHADOW_OFFSET = -0.4986f;  // shadow below the ghost ball, in ball diameters
    static constexpr float MIN_GHOST_DISTANCE = 1.0f;  // mm between cue ball and ghost ball

    // Pieces of the hint template; set by the template, only read here.
    Engine::GameObject* _hintContainer = nullptr;  // ghost ball and deflection lines
    Engine::GameObject* _ghostBall = nullptr;      // has a child "Shadow"
    Engine::LineRenderer* _mainLine = nullptr;
    Engine::LineRenderer* _mainLine2 = nullptr;
    Engine::LineRenderer* _selfBounceLine = nullptr;
    Engine::LineRenderer* _selfBounceLine2 = nullptr;
    Engine::LineRenderer* _targetBounceLine = nullptr;
    Engine::LineRenderer* _targetBounceLine2 = nullptr;
    float _thikness = 0.005f;        // base width of the aim line
    float _bounceThikness = 0.006f;  // base width of the deflection lines

    void Init(Core* core) override;
    void Show() override;
    void Hide() override;
    void SetMode(HintMode mode) override;
    HintMode mode() const override { return _hintMode; }
    HintMode hintMode() const { return _hintMode; }
    void UpdateHint() override;

    // Width that keeps `baseThikness` apparent size on screen at `position` (scene units): twice
    // the base in the top view, 0 without a main camera.
    float GetActualThikness(const glm::vec3& position, float baseThikness) const;

    float length() const { return _length; }
    Core* core() const { return _core; }

private:
    static void SetLine(Engine::LineRenderer* line, const glm::vec3& from, const glm::vec3& to, float fromWidth,
                        float toWidth);
    void SetLines(Engine::LineRenderer* a, Engine::LineRenderer* b, const glm::vec3& from, const glm::vec3& to,
                  float baseWidth) const;
    HintGameEvents* game() const;

    float _length = LENGTH_X1;
    Core* _core = nullptr;
    HintMode _hintMode = HintMode::X1;
};

}  // namespace Korvu::GameCore::Hints
