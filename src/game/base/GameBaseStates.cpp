/*
 * Carries out the entry, key polling and exit of the game's states. An entry reports a label, puts
 * the balls, cue, camera controller or interface into the mode it needs and marks the state
 * entered. Where it waits for the camera or cue, the rest runs in a callback that goes on only if
 * this state is still the game's current one. Without a controller the camera step is skipped and
 * the entry finishes at once. Stored callbacks are copied before the call, because they may change
 * the state and ExitState empties the member.
 */
#include "game/base/GameBaseStates.h"

#include "controller/PlayerController.h"
#include "core/BallsBase.h"
#include "core/Core.h"
#include "cue/CueBase.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "game/base/GameBase.h"
#include "replay/InstantReplay.h"
#include "shell/audio/SoundManager.h"
#include "utils/Assert.h"

namespace Korvu::Game {

using Engine::Input;
using Engine::Key;
using GameCore::Controllers::PlayerController;

namespace {

// A state is entered only in a started game, whose core has built its ball set and cue; the
// controller is there only where the scene has a main camera.
GameCore::Core& CoreOf(GameBase* game) {
    KORVU_ASSERT(game->core() && game->core()->balls() && game->core()->cue());
    return *game->core();
}
PlayerController* ControllerOf(GameBase* game) { return game->playerController(); }
GameCore::Balls::BallsBase& BallsOf(GameBase* game) { return *CoreOf(game).balls(); }
GameCore::Cue::CueBase& CueOf(GameBase* game) { return *CoreOf(game).cue(); }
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
    BallsOf(_game).Idle();
    CueOf(_game).Idle();
    if (auto* controller = ControllerOf(_game)) controller->Idle();
    _stateEntered = true;
}

void GameIdleState::EnterState(CallBackGameStateEntered) {
    // This entry only reports the state: balls, cue and camera stay as they are, and the callback
    // is not called.
    Label("Idle");
    _stateEntered = true;
}

void GameIdleState::ExitState() { Left(); }

// --- around

void GameAroundState::EnterState(CallBackGameStateEntered callBack) {
    Label("To Around");
    _callBackGameStateEndered = std::move(callBack);
    // Stays false while the camera travels; OnAroundComplete sets it.
    _stateEntered = false;
    if (auto* controller = ControllerOf(_game))
        controller->Around([this] {
            // A camera move that ends after the state was left must neither report "Around" nor
            // run the callback.
            if (_game->currentState() == this) OnAroundComplete();
        });
    else
        OnAroundComplete();
}

void GameAroundState::OnAroundComplete() {
    Label("Around");
    // Set before the callback runs: if the callback changes the state, Left() clears the flag, and
    // setting it afterwards would mark a state already left as entered.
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
    GameCore::Balls::BallsBase& balls = BallsOf(_game);
    // Saved before the drag starts, so the saved data hold the layout from before the ball was
    // moved.
    balls.SaveBallsDataBeforeEditMode();
    balls.Drag(balls.cueballIndex(), [this](int index) { DragDone(index); }, atHome);
    UI(_game).Drag();
    _stateEntered = true;
}

void GameDragState::DragDone(int index) {
    // Idle comes before the callback, which may enter a state that starts another ball mode;
    // idling afterwards would cancel that mode.
    BallsOf(_game).Idle();
    CallBackDragComplete callBack = _callBackDragComplete;
    if (callBack) callBack(index);
}

void GameDragState::ExitState() {
    Left();
    // The state can also be left before DragDone has run, so the ball set is stopped here too.
    BallsOf(_game).Stop();
    _callBackDragComplete = nullptr;
}

// --- choosing a ball: the cue ball, or the ball taken off after a foul

void GameChooseBallState::Chosen(int index) {
    BallsOf(_game).Idle();
    CallbackSelectCueballComplete callBack = _callBackSelectCueballComplete;
    if (callBack) callBack(index);
}

void GameChooseBallState::ExitState() {
    Left();
    _callBackSelectCueballComplete = nullptr;
}

void GameSelectCueballState::EnterState(CallbackSelectCueballComplete callBack) {
    Label("Select Cueball");
    _callBackSelectCueballComplete = std::move(callBack);
    GameCore::Balls::BallsBase& balls = BallsOf(_game);
    balls.Select(balls.ballsOnTable(), [this](int index) { Chosen(index); }, true);
    UI(_game).SelectCueball();
    _stateEntered = true;
}

void GameTakeBallState::EnterState(CallbackSelectCueballComplete callBack) {
    Label("Take Bueball");
    _callBackSelectCueballComplete = std::move(callBack);
    GameCore::Balls::BallsBase& balls = BallsOf(_game);
    balls.Take(balls.ballsOnTable(), [this](int index) { Chosen(index); });
    UI(_game).TakeBall();
    _stateEntered = true;
}

// --- aiming

void GameAimingState::EnterState(int ballIndex) {
    Label("To Aiming");
    _stateEntered = false;
    MoveToBall(ballIndex);
}

void GameAimingState::EnterState(int ballIndex, CallBackGameStateEntered callBack) {
    // Stored before the delegated entry, because without a controller StartAiming runs, and calls
    // it, before that entry returns.
    _callBackGameStateEndered = std::move(callBack);
    EnterState(ballIndex);
}

void GameAimingState::EnterState() {
    Label("To Aiming");
    // Aiming starts at once with the present cue ball: no camera move to a ball and no
    // ChangeCueball.
    StartAiming();
    // StartAiming can run a callback that changes the state; the camera then belongs to the new
    // state and must not be turned to aiming.
    if (_game->currentState() != this) return;
    if (auto* controller = ControllerOf(_game)) controller->Aiming(true);
}

void GameAimingState::MoveToBall(int index) {
    UI(_game).Idle();
    GameCore::Balls::BallsBase& balls = BallsOf(_game);
    balls.Idle();
    GameCore::Cue::CueBase& cue = CueOf(_game);
    cue.Hide(!cue.visible());
    if (auto* controller = ControllerOf(_game))
        controller->MoveToBall(index, [this] {
            if (_game->currentState() == this) StartAiming();
        });
    balls.ChangeCueball(index);
    // With no camera move to wait for, aiming starts here, after ChangeCueball, so the callback
    // run by StartAiming finds the new cue ball already set.
    if (!ControllerOf(_game)) StartAiming();
}

void GameAimingState::StartAiming() {
    Label("Aiming");
    UI(_game).Aiming();
    _stateEntered = true;
    // The callback stays stored until exit, so it runs again whenever another cue ball is picked
    // and StartAiming repeats.
    CallBackGameStateEntered callBack = _callBackGameStateEndered;
    if (callBack) callBack();
    if (_game->currentState() != this) return;
    // Another cue ball is offered only when firstHitInGame() is false and cueballChangeAvailable()
    // is true; with any other pair aiming goes on with the present ball.
    if (CoreOf(_game).firstHitInGame() || !_game->cueballChangeAvailable()) return;
    GameCore::Balls::BallsBase& balls = BallsOf(_game);
    // A pick loops back: MoveToBall sends the camera to the ball, StartAiming follows, and the
    // choice is offered again. Until then the state counts as not entered.
    balls.Select(balls.ballsAll(), [this](int index) {
        if (_game->currentState() != this) return;
        _stateEntered = false;
        Label("To Aiming");
        MoveToBall(index);
    });
}

void GameAimingState::Update() {
    // X is tested first, so if both keys go down in the same update only the offset mode is
    // requested.
    if (Input::WasKeyPressed(Key::X))
        _game->OnOffsetModeKeyboard();
    else if (Input::WasKeyPressed(Key::Z))
        _game->OnTiltModeKeyboard();
}

void GameAimingState::ExitState() {
    Left();
    UI(_game).Idle();
    // The entries without a callback do not touch this member, so one left over from an earlier
    // aim would run in their StartAiming.
    _callBackGameStateEndered = nullptr;
}

// --- tilt

void GameTiltState::EnterState(bool showConfirmButtons) {
    Label("Tilt");
    UI(_game).Tilt(showConfirmButtons);
    if (auto* controller = ControllerOf(_game)) controller->Tilt();
    // Aiming may have left the balls waiting for a cue ball choice, and its exit does not end
    // that; idling them here does.
    BallsOf(_game).Idle();
    _stateEntered = true;
}

void GameTiltState::Update() {
    // Aiming calls the same game method when Z goes down, so the game hears of both ends of the
    // key press. The offset state does the same with X.
    if (Input::WasKeyReleased(Key::Z)) _game->OnTiltModeKeyboard();
}

void GameTiltState::ExitState() {
    Left();
    // Runs before the next state's entry, so a state that needs another interface mode sets it
    // over this one.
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
    BallsOf(_game).Idle();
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
    // The spectacle starts from the cue's callback; if the state has been left by then, nothing
    // starts.
    CueOf(_game).Spectate(false, [this] {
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
    // The attempt being taken back stays on the cloth as a ghost until the next strike.
    if (auto* replay = _game->gameObject()->GetComponent<Replay::InstantReplay>()) replay->OnTimeBack();
    GameCore::Core& c = CoreOf(_game);
    // Core, balls and camera are stopped before anything is put back, so that no motion still
    // running acts on the restored positions.
    c.Stop();
    GameCore::Balls::BallsBase& balls = BallsOf(_game);
    balls.Stop();
    PlayerController* controller = ControllerOf(_game);
    if (controller) controller->Stop();
    balls.RewindBallsData();
    GameCore::Cue::CueBase& cue = CueOf(_game);
    cue.Show(true);
    cue.RestoreLastSavedCueData();
    if (controller) controller->RestoreLastView();
    // Reported before OnTimeIsBack, since the aiming state entered there reports its own label,
    // which must come last.
    Label("Time Back");
    // Changes to aiming: this state is left inside its own entry.
    _game->OnTimeIsBack();
    // ExitState has already updated the hints during the change; this second update comes when the
    // next state has been entered.
    c.UpdateHints();
    _stateEntered = true;
}

void GameTimeBackState::EnterState(CallBackGameStateEntered) {
    // Nothing is rewound by this entry; it only reports the state.
    Label("Time Back");
    _stateEntered = true;
}

void GameTimeBackState::ExitState() {
    Left();
    CoreOf(_game).UpdateHints();
}

// --- editing the layout (training)

void GameEditBallsState::EnterState() {
    Label("To Edit");
    BallsOf(_game).SaveBallsDataBeforeEditMode();
    CueOf(_game).Hide(true);
    if (auto* controller = ControllerOf(_game))
        controller->Around([this] {
            if (_game->currentState() == this) ReadyToEditBalls();
        });
    else
        ReadyToEditBalls();
    // Set without waiting for the camera, so the flag can be true while the label is still "To
    // Edit" and no ball can be dragged yet.
    _stateEntered = true;
}

void GameEditBallsState::ReadyToEditBalls() {
    GameCore::Balls::BallsBase& balls = BallsOf(_game);
    // Here the drag callback takes a ball off the table, whereas in GameDragState it ends the
    // drag.
    balls.Drag(balls.ballsAll(), [this](int index) { RemoveBall(index); });
    UI(_game).EditBalls();
    Label("Edit");
    _stateEntered = true;
}

void GameEditBallsState::RemoveBall(int index) {
    Managers::SoundManager::BallRacked();
    GameCore::Balls::BallsBase& balls = BallsOf(_game);
    // The last ball cannot be removed: with two on the table the size 2 passes and one is racked,
    // with one left 1 < 2 returns.
    if (balls.ballsOnTable().size() < 2) return;
    // Read before RackBall takes the ball away, to know whether the drag arrows need a new ball.
    const bool underArrows = balls.arrowUnderBallIndex() == index;
    balls.RackBall(index, 0);
    if (underArrows) balls.TurnDragArrowsOn(balls.GetNearestBall());
}

void GameEditBallsState::ExitState() {
    Left();
    BallsOf(_game).Stop();
}

}  // namespace Korvu::Game
