#pragma once
// The widget controllers of the in-game interface: the power bar, the fine-aim wheel, the tilt and
// offset balls, and the training rack's ball buttons.
#include <vector>

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/PointerEvents.h"
#include "engine/ui/Widgets.h"

namespace Korvu::Game::UI {

class GameBaseUIManager;

// Vertical bar filled by the cue's pull-back; a press starts the power drag while aiming. The cue
// picture slides down with the power, by 80 % of the bar's height at full power.
class PowerBarController : public Engine::Behaviour, public Engine::IPointerDownHandler {
public:
    static constexpr float CUE_TRAVEL = 0.8f;  // share of the bar's height at full power

    // Takes the cue picture's local position as its place at power 0 and the bar's own height as
    // its travel; without the text or the picture it logs an error and shows nothing of them.
    void Setup(GameBaseUIManager* manager, Engine::Image* fill, Engine::Text* powerValue, Engine::GameObject* cueImage);
    // 0..1; the text shows the whole percent, empty for 0 and below.
    void SetValue(float value);
    float value() const { return _value; }
    void OnPointerDown(Engine::PointerEventData& data) override;

protected:
    void OnEnable() override { SetValue(0.0f); }

private:
    GameBaseUIManager* _manager = nullptr;
    Engine::ObjectRef<Engine::Image> _fill;
    Engine::ObjectRef<Engine::GameObject> _cueImage;
    Engine::ObjectRef<Engine::Text> _powerValue;
    glm::vec3 _initialPos{0.0f};
    float _maxCueMovement = 0.0f;
    float _value = 0.0f;
};

// Marks the aiming panel; it has no behaviour of its own.
class AimingPanelController : public Engine::Behaviour {
protected:
    void OnEnable() override {}
};

// Fine-aim wheel: a press switches fine aim on while aiming; the stripes scroll with the aim.
class PrecieseWheelController : public Engine::Behaviour, public Engine::IPointerDownHandler {
public:
    void Setup(GameBaseUIManager* manager, Engine::RawImage* stripes);
    void MoveStripes(float dy);
    void OnPointerDown(Engine::PointerEventData& data) override;

private:
    GameBaseUIManager* _manager = nullptr;
    Engine::ObjectRef<Engine::RawImage> _stripes;
};

// Cue elevation in degrees: the icon turns, the number shows the whole degrees.
class TiltBallController : public Engine::Behaviour {
public:
    void Setup(Engine::GameObject* cueIcon, Engine::Text* angleText);
    void SetTiltAngle(float angle);

private:
    Engine::ObjectRef<Engine::GameObject> _cueIcon;
    Engine::ObjectRef<Engine::Text> _angleText;
};

// The tip's point on the ball, in ball radii; drawn at most pi/4 from the centre.
class OffsetBallController : public Engine::Behaviour {
public:
    void Setup(Engine::GameObject* dot, float radius);
    void SetOffsetPosition(glm::vec2 position);
    glm::vec2 dotPosition() const;

private:
    Engine::ObjectRef<Engine::GameObject> _dot;
    float _radius = 1.0f;
};

// The training rack: one button per ball, pressable while that ball lies in the rack.
class RackController : public Engine::Behaviour {
public:
    void Setup(std::vector<Engine::Button*> ballButtons);
    void UpdateRack();
    // Puts ball `index` back on the table at a free place.
    void OnBallButtonPressed(int index);
    Engine::Button* button(int index) const;

private:
    std::vector<Engine::ObjectRef<Engine::Button>> _ballButtons;
};

}  // namespace Korvu::Game::UI
