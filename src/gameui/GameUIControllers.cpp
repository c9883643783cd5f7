/*
 * Turns numbers into what the player sees of the shot (fill amounts, positions, rotations, texts)
 * and passes presses on. The power bar and the wheel forward a press to the manager given in Setup
 * and change nothing themselves; new values arrive through SetValue and MoveStripes. The rack
 * buttons bypass the manager and act on the running game's ball set. Setup has to come first,
 * since it stores the widgets; a widget that is gone by the time it is needed is skipped.
 */
#include "gameui/GameUIControllers.h"

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "core/BallsBase.h"
#include "core/Core.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "game/base/GameBase.h"
#include "gameui/GameBaseUIManager.h"
#include "physics/StrikeMath.h"
#include "shell/audio/SoundManager.h"

namespace Korvu::Game::UI {

using Engine::Button;
using Engine::GameObject;
using Engine::Image;
using Engine::Text;

namespace {

// Looked up anew on each call, so no pointer to a ball set outlives its game; null while there is
// no game or no core.
GameCore::Balls::BallsBase* BallSet() {
    GameBase* game = GameBase::instance();
    return game && game->core() ? game->core()->balls() : nullptr;
}

}  // namespace

void PowerBarController::Setup(GameBaseUIManager* manager, Image* fill, Text* powerValue, GameObject* cueImage) {
    _manager = manager;
    _fill = fill;
    _powerValue = powerValue;
    _cueImage = cueImage;
    if (!powerValue || !cueImage) Engine::Debug::LogError("PowerBarController: the power bar has no power text or cue picture");
    // Read before the SetValue below, which places the cue relative to it. A Setup made while the
    // cue is pulled down would take that lower place as the rest position.
    if (cueImage) _initialPos = cueImage->transform().localPosition();
    if (auto* rect = GetComponent<Engine::RectTransform>()) _maxCueMovement = rect->rect().height;
    SetValue(0.0f);
}

void PowerBarController::SetValue(float value) {
    // The value is kept and shown unclamped: 1.2 reads "120%" while the cue picture stops at full
    // travel. The cast cuts the fraction off, so 0.999 reads "99%".
    _value = value;
    if (Text* text = _powerValue.get())
        text->setText(value > 0.0f ? std::to_string(static_cast<int>(value * 100.0f)) + "%" : std::string());
    if (GameObject* cue = _cueImage.get()) {
        // Never above its place at rest nor below full power.
        const float pulled = std::clamp(value, 0.0f, 1.0f);
        // On a bar 560 high, power 0.5 puts the cue 0.8 * 560 * 0.5 = 224 below its rest position.
        cue->transform().setLocalPosition(
            {_initialPos.x, _initialPos.y - CUE_TRAVEL * _maxCueMovement * pulled, _initialPos.z});
    }
    if (Image* fill = _fill.get()) fill->setFillAmount(value);
}

void PowerBarController::OnPointerDown(Engine::PointerEventData&) {
    if (_manager) _manager->OnCuePowerPressed();
}

void PrecieseWheelController::Setup(GameBaseUIManager* manager, Engine::RawImage* stripes) {
    _manager = manager;
    _stripes = stripes;
}

void PrecieseWheelController::MoveStripes(float dy) {
    if (Engine::RawImage* stripes = _stripes.get()) {
        glm::vec4 uv = stripes->uvRect();
        // Adds to the current offset, so `dy` is a step since the last call and not a position.
        uv.y += dy;
        stripes->setUvRect(uv);
    }
}

void PrecieseWheelController::OnPointerDown(Engine::PointerEventData&) {
    if (_manager) _manager->OnPrecieseAimingPressed();
}

void TiltBallController::Setup(GameObject* cueIcon, Text* angleText) {
    _cueIcon = cueIcon;
    _angleText = angleText;
    SetTiltAngle(0.0f);
}

void TiltBallController::SetTiltAngle(float angle) {
    if (GameObject* icon = _cueIcon.get())
        icon->transform().setLocalRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 0.0f, 1.0f)));
    // The icon turns by the exact angle, while the number drops the fraction: 12.9 reads 12.
    if (Text* text = _angleText.get()) text->setText(std::to_string(static_cast<int>(angle)) + "°");
}

void OffsetBallController::Setup(GameObject* dot, float radius) {
    _dot = dot;
    _radius = radius;
}

void OffsetBallController::SetOffsetPosition(glm::vec2 p) {
    // Clamped before scaling, so dotPosition gives back the clamped point, not the one asked for.
    // With a radius of 100, {0.5, 0} puts the dot at {50, 0}. The radius must not be zero, as
    // dotPosition divides by it.
    p = GameCore::Physics::ClampTipOffset(p);
    if (GameObject* dot = _dot.get()) dot->transform().setLocalPosition({p.x * _radius, p.y * _radius, 0.0f});
}

glm::vec2 OffsetBallController::dotPosition() const {
    GameObject* dot = _dot.get();
    return dot ? glm::vec2(dot->transform().localPosition()) / _radius : glm::vec2(0.0f);
}

void RackController::Setup(std::vector<Button*> ballButtons) {
    _ballButtons.clear();
    for (size_t i = 0; i < ballButtons.size(); ++i) {
        _ballButtons.emplace_back(ballButtons[i]);
        const int index = static_cast<int>(i);
        // The position in the vector is the ball's index from here on, so the buttons must come in
        // ball order and none may be null. The handler captures `this`, so the controller has to
        // live as long as the buttons can be clicked.
        ballButtons[i]->onClick.Add([this, index] { OnBallButtonPressed(index); });
    }
    UpdateRack();
}

Button* RackController::button(int index) const {
    return index >= 0 && index < static_cast<int>(_ballButtons.size()) ? _ballButtons[index].get() : nullptr;
}

// Compares each button's index with the numbers in the rack. Without a ball set nothing counts as
// racked and the buttons are all disabled; a button that is gone keeps its slot, so the later
// indices stay right.
void RackController::UpdateRack() {
    GameCore::Balls::BallsBase* balls = BallSet();
    for (size_t i = 0; i < _ballButtons.size(); ++i) {
        Button* b = _ballButtons[i].get();
        if (!b) continue;
        bool racked = false;
        if (balls)
            for (int r : balls->ballsRack()) racked = racked || r == static_cast<int>(i);
        b->setInteractable(racked);
    }
}

void RackController::OnBallButtonPressed(int index) {
    GameCore::Balls::BallsBase* balls = BallSet();
    if (!balls || index < 0 || index >= static_cast<int>(balls->list().size())) return;
    Managers::SoundManager::BallsPlaced();
    balls->PutonBall(index);
    // Switched off at once, without waiting for the next UpdateRack; the other buttons keep their
    // state.
    if (Button* b = button(index)) b->setInteractable(false);
}

}  // namespace Korvu::Game::UI
