/*
 * Runs the opening card with one tween sequence and one timer. Show sets the texts and activates
 * the object, and OnEnable pops it in and starts the timer. The timer, a touch or an outside call
 * then ends in Dismiss, which shrinks the card and deactivates it. _sequence is killed before
 * another replaces it, so the pop and the shrink never drive the scale together.
 */
#include "gameui/GoalStartPanelController.h"

#include "engine/Easing.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "gameui/GameUIParts.h"
#include "ui/controls/FPSController.h"

namespace Korvu::Game::UI {

namespace {

void SetText(const Engine::ObjectRef<Engine::Text>& ref, const std::string& text) {
    if (Engine::Text* t = ref.get()) t->setText(text);
}

}  // namespace

void GoalStartPanelController::Setup(Engine::Text* number, Engine::Text* name, Engine::Text* goal) {
    _number = number;
    _name = name;
    _goal = goal;
}

void GoalStartPanelController::Show(int number, const std::string& name, const std::string& goal) {
    SetText(_number, "LEVEL " + std::to_string(number));
    SetText(_name, name);
    SetText(_goal, goal);
    // Activating an object that is already active does not enable it again, so the pop and the
    // timer are restarted by hand.
    if (isActiveAndEnabled()) OnEnable();
    gameObject()->SetActive(true);
}

void GoalStartPanelController::OnEnable() {
    _leaving = false;
    // Showing the card during its shrink must stop that sequence, or its callback would deactivate
    // the card again.
    _sequence.Kill();
    Engine::Transform& t = transform();
    t.setLocalScale(glm::vec3(0.0f));
    _sequence = Engine::Tweens::NewSequence();
    // Overshoots to 1.06 and settles at 1 after 0.35 + 0.2 = 0.55 s. The timer starts together
    // with the pop, so the 4.5 s include it.
    _sequence.Append(Engine::Tweens::ScaleTo(t, 1.06f, 0.35f).WithEase(Engine::Ease::OutQuad))
        .Append(Engine::Tweens::ScaleTo(t, 1.0f, 0.2f));
    UIControllers::Controllers::FPSController::SetActionFps(_sequence);
    StopRoutine(_timer);
    _timer = StartRoutine(DismissAfter(kShownSeconds));
}

void GoalStartPanelController::OnDisable() {
    _sequence.Kill();
    // A killed sequence can leave the scale anywhere between 0 and 1.06.
    transform().setLocalScale(glm::vec3(1.0f));
}

void GoalStartPanelController::Update() {
    // A held touch gets here on each update; the _leaving test in Dismiss keeps the shrink from
    // starting over.
    if (Engine::Input::WasMouseButtonPressed(0) || Engine::Input::touchCount() > 0) Dismiss();
}

void GoalStartPanelController::OnDestroy() { _sequence.Kill(); }

Engine::Routine GoalStartPanelController::DismissAfter(float seconds) {
    co_await Engine::Seconds{seconds};
    Dismiss();
}

void GoalStartPanelController::Dismiss() {
    if (!gameObject()->activeSelf() || _leaving) return;
    _leaving = true;
    StopRoutine(_timer);
    _sequence.Kill();
    // The object may be inactive with its canvas (a window is open): then it just goes.
    if (!gameObject()->activeInHierarchy()) {
        gameObject()->SetActive(false);
        return;
    }
    // The callback runs 0.3 s later, so it holds a reference it can test instead of a plain
    // pointer to an object that may be gone.
    Engine::ObjectRef<Engine::GameObject> self = gameObject();
    _sequence = Engine::Tweens::NewSequence();
    _sequence.Append(Engine::Tweens::ScaleTo(transform(), 0.0f, 0.3f).WithEase(Engine::Ease::InBack))
        .AppendCallback([self] {
            if (Engine::GameObject* o = self.get()) o->SetActive(false);
        });
    UIControllers::Controllers::FPSController::SetActionFps(_sequence);
}

const std::string& GoalStartPanelController::nameText() const { return TextOf(_name); }
const std::string& GoalStartPanelController::goalText() const { return TextOf(_goal); }
const std::string& GoalStartPanelController::numberText() const { return TextOf(_number); }

}  // namespace Korvu::Game::UI
