#include "game/base/GameBaseStates.h"

#include "controller/PlayerController.h"
#include "core/BallsBase.h"
#include "core/Core.h"
#include "cue/CueBase.h"
#include "engine/Input.h"
#include "game/base/GameBase.h"
#include "shell/audio/SoundManager.h"

namespace Korvu::Game {

using Engine::Input;
using Engine::Key;
using GameCore::Controllers::PlayerController;

namespace {

PlayerController* ControllerOf(GameBase* game) { return game->playerController(); }
GameCore::Balls::BallsBase* BallsOf(GameBase* game) { return game->core() ? game->core()->balls() : nullptr; }
GameCore::Cue::CueBase* CueOf(GameBase* game) { return game->core() ? game->core()->cue() : nullptr; }
GameUIView& UI(GameBase* game) { return *game->gameUIManageer(); }

}  // namespace

GameBaseState::GameBaseState(GameBase* game) : _game(game) {}

void GameBaseState::Label(const char* label) { _game->ReportStateLabel(label); }

GameCore::Core* GameBaseState::core() const { return _game->core(); }

void GameBaseState::Left() {
    Label("None");
    _stateEntered = false;
}


// --- idle

void GameIdleState::EnterState() {
    Label("Idle");
    if (auto* balls = BallsOf(_game)) balls->Idle();
    if (auto* cue = CueOf(_game)) cue->Idle();
    if (auto* controller = ControllerOf(_game)) controller->Idle();
    _stateEntered = true;
}

void GameIdleState::EnterState(CallBackGameStateEntered) {
    Label("Idle");
    _stateEntered = true;
}

void GameIdleState::ExitState() { Left(); }

// --- around

void GameAroundState::EnterState(CallBackGameStateEntered callBack) {
    Label("To Around");
    _callBackGameStateEndered = std::move(callBack);
    _stateEntered = false;
    if (auto* controller = ControllerOf(_game))
        controller->Around([this] {
            if (_game->currentState() == this) OnAroundComplete();
        });
    else
        OnAroundComplete();
}

void GameAroundState::OnAroundComplete() {
    Label("Around");
    _stateEntered = true;
    // The callback may change the state, which clears the stored one.
    CallBackGameStateEntered callBack = _callBackGameStateEndered;
    if (callBack) callBack();
}

void GameAroundState::ExitState() {
    Left();
    _callBackGameStateEndered = nullptr;
}

// --- drag (ball in hand)

void GameDragState::EnterState(CallBackDragComplete callBack, bool atHome) {
    Label("Drag");
    _callBackDragComplete = std::move(callBack);
    if (auto* balls = BallsOf(_game)) {
        balls->SaveBallsDataBeforeEditMode();
        balls->Drag(balls->cueballIndex(), [this](int index) { DragDone(index); }, atHome);
    }
    UI(_game).Drag();
    _stateEntered = true;
}

void GameDragState::DragDone(int index) {
    if (auto* balls = BallsOf(_game)) balls->Idle();
    CallBackDragComplete callBack = _callBackDragComplete;
    if (callBack) callBack(index);
}

void GameDragState::ExitState() {
    Left();
    if (auto* balls = BallsOf(_game)) balls->Stop();
    _callBackDragComplete = nullptr;
}

// --- select cue ball

void GameSelectCueballState::EnterState(CallbackSelectCueballComplete callBack) {
    Label("Select Cueball");
    _callBackSelectCueballComplete = std::move(callBack);
    if (auto* balls = BallsOf(_game))
        balls->Select(balls->ballsOnTable(), [this](int index) { SelectCueballDone(index); }, true);
    UI(_game).SelectCueball();
    _stateEntered = true;
}

void GameSelectCueballState::SelectCueballDone(int index) {
    if (auto* balls = BallsOf(_game)) balls->Idle();
    CallbackSelectCueballComplete callBack = _callBackSelectCueballComplete;
    if (callBack) callBack(index);
}

void GameSelectCueballState::ExitState() {
    Left();
    _callBackSelectCueballComplete = nullptr;
}

// --- take a ball

void GameTakeBallState::EnterState(CallbackSelectCueballComplete callBack) {
    Label("Take Bueball");
    _callBackSelectCueballComplete = std::move(callBack);
    if (auto* balls = BallsOf(_game)) balls->Take(balls->ballsOnTable(), [this](int index) { TakeCueballDone(index); });
    UI(_game).TakeBall();
    _stateEntered = true;
}

void GameTakeBallState::TakeCueballDone(int index) {
    if (auto* balls = BallsOf(_game)) balls->Idle();
    CallbackSelectCueballComplete callBack = _callBackSelectCueballComplete;
    if (callBack) callBack(index);
}

void GameTakeBallState::ExitState() {
    Left();
    _callBackSelectCueballComplete = nullptr;
}

// --- aiming

void GameAimingState::EnterState(int ballIndex) {
    Label("To Aiming");
    _stateEntered = false;
    MoveToBall(ballIndex);
}

void GameAimingState::EnterState(int ballIndex, CallBackGameStateEntered callBack) {
    _callBackGameStateEndered = std::move(callBack);
    EnterState(ballIndex);
}

void GameAimingState::EnterState() {
    Label("To Aiming");
    StartAiming();
    if (_game->currentState() != this) return;
    if (auto* controller = ControllerOf(_game)) controller->Aiming(true);
}

void GameAimingState::MoveToBall(int index) {
    UI(_game).Idle();
    auto* balls = BallsOf(_game);
    if (balls) balls->Idle();
    if (auto* cue = CueOf(_game)) cue->Hide(!cue->visible());
    if (auto* controller = ControllerOf(_game))
        controller->MoveToBall(index, [this] {
            if (_game->currentState() == this) StartAiming();
        });
    if (balls) balls->ChangeCueball(index);
    if (!ControllerOf(_game)) StartAiming();
}

void GameAimingState::StartAiming() {
    Label("Aiming");
    UI(_game).Aiming();
    _stateEntered = true;
    CallBackGameStateEntered callBack = _callBackGameStateEndered;
    if (callBack) callBack();
    if (_game->currentState() != this) return;
    GameCore::Core* c = core();
    if (!c || c->firstHitInGame() || !_game->cueballChangeAvailable()) return;
    if (auto* balls = BallsOf(_game))
        balls->Select(balls->ballsAll(), [this](int index) {
            if (_game->currentState() != this) return;
            _stateEntered = false;
            Label("To Aiming");
            MoveToBall(index);
        });
}

void GameAimingState::Update() {
    if (Input::WasKeyPressed(Key::X))
        _game->OnOffsetModeKeyboard();
    else if (Input::WasKeyPressed(Key::Z))
        _game->OnTiltModeKeyboard();
}

void GameAimingState::ExitState() {
    Left();
    UI(_game).Idle();
    _callBackGameStateEndered = nullptr;
}

// --- tilt

void GameTiltState::EnterState(bool showConfirmButtons) {
    Label("Tilt");
    UI(_game).Tilt(showConfirmButtons);
    if (auto* controller = ControllerOf(_game)) controller->Tilt();
    if (auto* balls = BallsOf(_game)) balls->Idle();
    _stateEntered = true;
}

void GameTiltState::Update() {
    if (Input::WasKeyReleased(Key::Z)) _game->OnTiltModeKeyboard();
}

void GameTiltState::ExitState() {
    Left();
    UI(_game).Aiming();
}

// --- offset

void GameOffsetModeState::EnterState() {
    Label("Offset");
    Enter(true);
}

void GameOffsetModeState::EnterState(bool showConfirmButtons) {
    Label("Offset Keyboard");
    Enter(showConfirmButtons);
}

void GameOffsetModeState::Enter(bool showConfirmButtons) {
    UI(_game).Offset(showConfirmButtons);
    if (auto* controller = ControllerOf(_game)) controller->Offset();
    if (auto* balls = BallsOf(_game)) balls->Idle();
    _stateEntered = true;
}

void GameOffsetModeState::Update() {
    if (Input::WasKeyReleased(Key::X)) _game->OnOffsetModeKeyboard();
}

void GameOffsetModeState::ExitState() {
    Left();
    UI(_game).Aiming();
}

// --- spectate (the computer's shot)

void GameSpectateState::EnterState() {
    Label("Spectate");
    if (auto* cue = CueOf(_game))
        cue->Spectate(false, [this] {
            if (_game->currentState() == this) _game->StartSpectacle();
        });
    _stateEntered = true;
}

void GameSpectateState::ExitState() {
    Left();
    UI(_game).SetOpponentBreakPanelVisible(false);
}

// --- foul, win, lose

void GameFoulState::EnterState() {
    Label("Foul");
    UI(_game).Foul();
    _stateEntered = true;
}

void GameFoulState::ExitState() { Left(); }

void GameWinState::EnterState(int stars) {
    Label("Win");
    UI(_game).Win(stars);
    _stateEntered = true;
}

void GameWinState::ExitState() { Left(); }

void GameLoseState::EnterState() {
    Label("Lose");
    UI(_game).Lose();
    _stateEntered = true;
}

void GameLoseState::ExitState() { Left(); }

// --- time back: balls, cue and camera as before the last strike

void GameTimeBackState::EnterState() {
    GameCore::Core* c = core();
    if (c) c->Stop();
    auto* balls = BallsOf(_game);
    if (balls) balls->Stop();
    PlayerController* controller = ControllerOf(_game);
    if (controller) controller->Stop();
    if (balls) balls->RewindBallsData();
    if (auto* cue = CueOf(_game)) {
        cue->Show(true);
        cue->RestoreLastSavedCueData();
    }
    if (controller) controller->RestoreLastView();
    Label("Time Back");
    // Changes to aiming: this state is left inside its own entry.
    _game->OnTimeIsBack();
    if (c) c->UpdateHints();
    _stateEntered = true;
}

void GameTimeBackState::EnterState(CallBackGameStateEntered) {
    Label("Time Back");
    _stateEntered = true;
}

void GameTimeBackState::ExitState() {
    Left();
    if (GameCore::Core* c = core()) c->UpdateHints();
}

// --- editing the layout (training)

void GameEditBallsState::EnterState() {
    Label("To Edit");
    if (auto* balls = BallsOf(_game)) balls->SaveBallsDataBeforeEditMode();
    if (auto* cue = CueOf(_game)) cue->Hide(true);
    if (auto* controller = ControllerOf(_game))
        controller->Around([this] {
            if (_game->currentState() == this) ReadyToEditBalls();
        });
    else
        ReadyToEditBalls();
    _stateEntered = true;
}

void GameEditBallsState::ReadyToEditBalls() {
    if (auto* balls = BallsOf(_game)) balls->Drag(balls->ballsAll(), [this](int index) { RemoveBall(index); });
    UI(_game).EditBalls();
    Label("Edit");
    _stateEntered = true;
}

void GameEditBallsState::RemoveBall(int index) {
    Managers::SoundManager::BallRacked();
    auto* balls = BallsOf(_game);
    if (!balls || balls->ballsOnTable().size() < 2) return;
    const bool underArrows = balls->arrowUnderBallIndex() == index;
    balls->RackBall(index, 0);
    if (underArrows) balls->TurnDragArrowsOn(balls->GetNearestBall());
}

void GameEditBallsState::ExitState() {
    Left();
    if (auto* balls = BallsOf(_game)) balls->Stop();
}

}  // namespace Korvu::Game
