/*
 * Adds the training tools to the base interface: time-back, rerack and edit in a row, the Done and
 * Cancel panel, and a rack of balls for editing. Create builds everything at once with the editing
 * parts hidden, and Init then finds the training game. Presses go to that game through the On...
 * handlers, while the setters let others show panels, enable buttons and set the counter. The
 * handlers don't change the interface themselves.
 */
#include "gameui/TrainingGameUIManager.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "game/training/TrainingGame.h"
#include "gameui/GameUIParts.h"
#include "shell/audio/SoundManager.h"
#include "ui/controls/UILook.h"

namespace Korvu::Game::UI {

using Engine::Button;
using Engine::GameObject;
using Engine::Text;
namespace Look = UIControllers::Look;

namespace {

// Outlives the call, as timeBacksText hands out a reference.
const std::string kEmpty;

}  // namespace

TrainingGameUIManager* TrainingGameUIManager::Create(GameObject* parent) {
    GameObject* obj = GameObject::Create("TrainingGameUI", parent);
    auto* manager = obj->AddComponent<TrainingGameUIManager>();
    manager->Build();
    return manager;
}

void TrainingGameUIManager::Build() {
    // Keeps a repeated call from adding a second set of panels and a second rack.
    if (_built) return;
    GameBaseUIManager::Build();
    GameObject* root = _root.get();
    // A row beside the menu button: time-back with its counter, rerack, edit.
    GameObject* panel = Look::Widget("TrainingPanel", root, {0.0f, 1.0f}, {470.0f, -110.0f}, {540.0f, 170.0f});
    _trainingPanel = panel;
    // TimeBackButton returns the counter, and the Button is fetched from the same object; one
    // reference is for the number, the other for presses and enabling.
    _timeBackCounter = TimeBackButton(panel, {0.0f, 0.5f}, {80.0f, 0.0f});
    _timeBackButton = OnPress(_timeBackCounter->GetComponent<Button>(), [this] { OnTimeBack(); });
    _rerackButton = OnPress(Round("RerackButton", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, "Rerack"), [this] { OnRerack(); });
    _editBallsButton = OnPress(Round("EditBallsButton", panel, {1.0f, 0.5f}, {-80.0f, 0.0f}, "Edit"), [this] { OnEditBalls(); });

    GameObject* edit = Look::Stretched("EditBallsStatePanel", root);
    _editBallsStatePanel = edit;
    // Beside the table's far end, where no pocket is; the rack takes the bottom edge.
    OnPress(Look::LabelButton("EditBallDoneButton", edit, {1.0f, 0.5f}, {-170.0f, 80.0f}, {280.0f, 130.0f}, "Done"),
            [this] { OnEditBallsDone(); });
    OnPress(Look::LabelButton("EditBallCancelButton", edit, {1.0f, 0.5f}, {-170.0f, -80.0f}, {280.0f, 130.0f}, "Cancel",
                              Look::kWalnutDeep),
            [this] { OnEditBallsCancel(); });
    edit->SetActive(false);

    // The rack along the bottom edge, shown while editing: 16 ball buttons.
    constexpr int kRackBalls = 16;
    constexpr float kBall = 96.0f;
    // 16 balls of 96 and a margin of 40 make the rack 1576 wide; it is 126 high.
    GameObject* rack = Look::Widget("Rack", root, {0.5f, 0.0f}, {0.0f, 108.0f}, {kRackBalls * kBall + 40.0f, kBall + 30.0f});
    Look::Fill(rack, Look::kWalnut, Look::kPill, true);
    std::vector<Button*> ballButtons;
    for (int i = 0; i < kRackBalls; ++i) {
        // Centres the row on the rack: ball 0 is at (0 - 7.5) * 96 = -720 and ball 15 at 720. The
        // buttons are 88 wide, which leaves 8 between neighbours and 24 at each end.
        const float x = (static_cast<float>(i) - (kRackBalls - 1) * 0.5f) * kBall;
        // Pushed in order, so the place in the list that Setup receives is the ball's number. Ball
        // 0 is cream and has no figure.
        ballButtons.push_back(Look::RoundButton("Ball" + std::to_string(i), rack, {0.5f, 0.5f}, {x, 0.0f}, kBall - 8.0f,
                                                i == 0 ? "" : std::to_string(i), i == 0 ? Look::kCream : Look::kAmber));
    }
    _rack = rack;
    _rackController = rack->AddComponent<RackController>();
    _rackController->Setup(ballButtons);
    rack->SetActive(false);
    // The counter starts at the full limit, but time-back and edit stay disabled until a setter
    // enables them.
    SetTimeBacksCount(TrainingGame::TIME_BACKS_LIMIT);
    SetTimeBackEnabled(false);
    SetEditBallsButtonEnabled(false);
}

void TrainingGameUIManager::Init() {
    GameBaseUIManager::Init();
    // Null when the game is of another kind; the handlers below check for it and then leave the
    // game alone.
    _trainingGame = dynamic_cast<TrainingGame*>(_game);
}

// Made after the base's states, so the training versions of idle and aiming are the ones left in
// place.
void TrainingGameUIManager::CreateStates() {
    GameBaseUIManager::CreateStates();
    _idleState = std::make_unique<TrainingUIIdleState>(this);
    _aimingState = std::make_unique<TrainingUIAimingState>(this);
    _editBallsState = std::make_unique<UIEditBallsState>(this);
}

void TrainingGameUIManager::SetEditBallsButtonEnabled(bool enabled) {
    if (Button* b = _editBallsButton.get()) b->setInteractable(enabled);
}

void TrainingGameUIManager::SetEditBallsStatePanelActive(bool active) { SetActive(_editBallsStatePanel, active); }
void TrainingGameUIManager::SetRackActive(bool active) { SetActive(_rack, active); }

void TrainingGameUIManager::SetTimeBackEnabled(bool enabled) {
    if (Button* b = _timeBackButton.get()) b->setInteractable(enabled);
}

void TrainingGameUIManager::SetTimeBacksCount(int count) {
    if (auto* counter = _timeBackCounter.get()) counter->SetCont(count);
}

// Either the counter or its text may be missing; both cases give the empty string.
const std::string& TrainingGameUIManager::timeBacksText() const {
    auto* counter = _timeBackCounter.get();
    Text* t = counter ? counter->countText.get() : nullptr;
    return t ? t->text() : kEmpty;
}

void TrainingGameUIManager::UpdateRack() {
    if (_rackController) _rackController->UpdateRack();
}

void TrainingGameUIManager::OnRerack() {
    if (_trainingGame) _trainingGame->Rerack();
}
// The click sounds even when there is no training game to ask.
void TrainingGameUIManager::OnEditBalls() {
    Managers::SoundManager::Click();
    if (_trainingGame) _trainingGame->EditBalls();
}
void TrainingGameUIManager::OnEditBallsDone() {
    Managers::SoundManager::Click();
    if (_trainingGame) _trainingGame->EditBallsDone();
}
void TrainingGameUIManager::OnEditBallsCancel() {
    Managers::SoundManager::Click();
    if (_trainingGame) _trainingGame->EditBallsCancel();
}

// Only asks the game; the number on the button stays the same until SetTimeBacksCount is called.
void TrainingGameUIManager::OnTimeBack() {
    if (_trainingGame) _trainingGame->RequestTimeBack();
}

}  // namespace Korvu::Game::UI
