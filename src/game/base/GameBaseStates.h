/*
 * Declares a base with an empty EnterState for each set of arguments, and states that override the
 * ones they support. Entering a state with arguments it does not override compiles and does
 * nothing, so caller and state must agree on the overload. States that report back keep the
 * caller's callback from entry to ExitState. They act on the game through one shared pointer in
 * the base and show through a flag whether their entry is complete.
 */
#pragma once
// The game state machine: one object per state, created once by the game. The game's ChangeState
// exits the current state and calls the matching EnterState on the new one.
#include <functional>

namespace Korvu::GameCore {
class Core;
}

namespace Korvu::Game {

class GameBase;

using CallBackGameStateEntered = std::function<void()>;
using CallBackDragComplete = std::function<void(int)>;
using CallbackSelectCueballComplete = std::function<void(int)>;

class GameBaseState {
public:
    explicit GameBaseState(GameBase* game);
    virtual ~GameBaseState() = default;
    // A state is known by its address: its callbacks capture `this` and compare it with the game's
    // current state, so a copy would never match.
    GameBaseState(const GameBaseState&) = delete;
    GameBaseState& operator=(const GameBaseState&) = delete;

    virtual void EnterState() {}
    // Chosen for a lambda without parameters, while one taking an int goes to the ball callback
    // overload: std::function accepts only callables that fit its signature. A bare nullptr would
    // be ambiguous.
    virtual void EnterState(CallBackGameStateEntered /*callBack*/) {}
    virtual void EnterState(CallBackDragComplete /*callBack*/, bool /*atHome*/) {}
    // This alias and CallBackDragComplete are the same type, std::function<void(int)>. A drag
    // callback passed without atHome therefore lands here and not in the drag overload.
    virtual void EnterState(CallbackSelectCueballComplete /*callBack*/) {}
    virtual void EnterState(int /*value*/) {}
    virtual void EnterState(int /*value*/, CallBackGameStateEntered /*callBack*/) {}
    // Argument types matter: EnterState(true) comes here, but EnterState(1) picks the int
    // overload, which the tilt and offset states leave empty.
    virtual void EnterState(bool /*flag*/) {}
    virtual void ExitState() {}
    virtual void Update() {}

    // False while an around or aiming entry still waits for its camera move, and false again after
    // exit.
    bool stateEntered() const { return _stateEntered; }

protected:
    void Label(const char* label);
    // May be null: it returns the game's core as it is, without the assert made by the state
    // code's own accessors.
    GameCore::Core* core() const;
    // What every exit does: the label "None", not entered.
    void Left();

    // Not owned and used without a null check, so the game must outlive its states.
    GameBase* _game;
    bool _stateEntered = false;
};

// Each state repeats the using-declaration for EnterState because an override alone would hide the
// base's other overloads from calls made on the derived type.
class GameIdleState : public GameBaseState {
public:
    using GameBaseState::GameBaseState;
    using GameBaseState::EnterState;
    void EnterState() override;
    void EnterState(CallBackGameStateEntered callBack) override;
    void ExitState() override;
};

class GameAroundState : public GameBaseState {
public:
    using GameBaseState::GameBaseState;
    using GameBaseState::EnterState;
    void EnterState(CallBackGameStateEntered callBack) override;
    void ExitState() override;

private:
    // Reached from the camera's callback, or straight from EnterState when there is no controller.
    void OnAroundComplete();
    CallBackGameStateEntered _callBackGameStateEndered;
};

class GameDragState : public GameBaseState {
public:
    using GameBaseState::GameBaseState;
    using GameBaseState::EnterState;
    void EnterState(CallBackDragComplete callBack, bool atHome) override;
    void ExitState() override;

private:
    void DragDone(int index);
    CallBackDragComplete _callBackDragComplete;
};

// A ball of the table is tapped: the ball set goes back to idle and the callback gets the ball.
class GameChooseBallState : public GameBaseState {
public:
    using GameBaseState::GameBaseState;
    using GameBaseState::EnterState;
    void ExitState() override;

protected:
    void Chosen(int index);
    // Set by the derived state's EnterState, called by Chosen and emptied by ExitState, so both
    // choosing states share one path.
    CallbackSelectCueballComplete _callBackSelectCueballComplete;
};

class GameSelectCueballState : public GameChooseBallState {
public:
    using GameChooseBallState::GameChooseBallState;
    using GameBaseState::EnterState;
    void EnterState(CallbackSelectCueballComplete callBack) override;
};

class GameTakeBallState : public GameChooseBallState {
public:
    using GameChooseBallState::GameChooseBallState;
    using GameBaseState::EnterState;
    void EnterState(CallbackSelectCueballComplete callBack) override;
};

// With a ball index the camera first moves to that ball; without one aiming starts at once. Both
// ways meet in StartAiming.
class GameAimingState : public GameBaseState {
public:
    using GameBaseState::GameBaseState;
    using GameBaseState::EnterState;
    void EnterState() override;
    void EnterState(int ballIndex) override;
    void EnterState(int ballIndex, CallBackGameStateEntered callBack) override;
    void ExitState() override;
    void Update() override;

private:
    void MoveToBall(int index);
    // Can run several times in one stay in the state, once after each cue ball picked.
    void StartAiming();
    CallBackGameStateEntered _callBackGameStateEndered;
};

class GameTiltState : public GameBaseState {
public:
    using GameBaseState::GameBaseState;
    using GameBaseState::EnterState;
    void EnterState() override { EnterState(true); }
    void EnterState(bool showConfirmButtons) override;
    void ExitState() override;
    void Update() override;
};

class GameOffsetModeState : public GameBaseState {
public:
    using GameBaseState::GameBaseState;
    using GameBaseState::EnterState;
    void EnterState() override;
    void EnterState(bool showConfirmButtons) override;
    void ExitState() override;
    void Update() override;

private:
    // Common part of both entries, which differ in the label and in whether the caller decides on
    // the confirm buttons.
    void Enter(bool showConfirmButtons);
};

class GameSpectateState : public GameBaseState {
public:
    using GameBaseState::GameBaseState;
    using GameBaseState::EnterState;
    void EnterState() override;
    void ExitState() override;
};

class GameFoulState : public GameBaseState {
public:
    using GameBaseState::GameBaseState;
    using GameBaseState::EnterState;
    void EnterState() override;
    void ExitState() override;
};

class GameWinState : public GameBaseState {
public:
    using GameBaseState::GameBaseState;
    using GameBaseState::EnterState;
    void EnterState(int stars) override;
    void ExitState() override;
};

class GameLoseState : public GameBaseState {
public:
    using GameBaseState::GameBaseState;
    using GameBaseState::EnterState;
    void EnterState() override;
    void ExitState() override;
};

// The plain entry does the whole rewind and has the game change state before it returns, so
// callers should not expect this state to be current afterwards.
class GameTimeBackState : public GameBaseState {
public:
    using GameBaseState::GameBaseState;
    using GameBaseState::EnterState;
    void EnterState() override;
    void EnterState(CallBackGameStateEntered callBack) override;
    void ExitState() override;
};

class GameEditBallsState : public GameBaseState {
public:
    using GameBaseState::GameBaseState;
    using GameBaseState::EnterState;
    void EnterState() override;
    void ExitState() override;

private:
    // Makes the balls draggable; runs only after the camera has moved around, if there is one.
    void ReadyToEditBalls();
    void RemoveBall(int index);
};

}  // namespace Korvu::Game
