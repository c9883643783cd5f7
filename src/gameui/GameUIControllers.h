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

// Vertical bar filled by the cue's pull-back; a press starts the power drag while aiming.
class PowerBarController : public Engine::Behaviour, public Engine::IPointerDownHandler {
public:
    void Setup(GameBaseUIManager* manager, Engine::Image* fill, Engine::Text* powerValue);
    // 0..1; the text shows the whole percent, empty for 0 and below.
    void SetValue(float value);
    float value() const { return _value; }
    void OnPointerDown(Engine::PointerEventData& data) override;

protected:
    void OnEnable() override { SetValue(0.0f); }

private:
    GameBaseUIManager* _manager = nullptr;
    Engine::ObjectRef<Engine::Image> _fill;
    Engine::ObjectRef<Engine::Text> _powerValue;
    float _value = 0.0f;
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
