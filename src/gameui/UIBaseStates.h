#pragma once
// The interface state machine: one object per state, created once by the manager. The manager's
// ChangeState exits the current state and calls EnterState (or EnterState(stars)) on the new one;
// changing to the current state runs its exit and entry again. Every entry marks the state
// entered, every exit (through UIBaseState::ExitState) clears the mark.
//
// The states here are the shot cycle's, common to every mode. A mode's manager changes what a
// state does by deriving from it (calling the parent's EnterState / ExitState first) and putting
// the subclass in the manager's slot from its CreateStates override; a state only the mode has
// gets its own slot in the mode's manager. See GameBaseUIManager::CreateStates.
namespace Korvu::Game::UI {

class GameBaseUIManager;

class UIBaseState {
public:
    explicit UIBaseState(GameBaseUIManager* gameUIManager) : _gameUIManager(gameUIManager) {}
    virtual ~UIBaseState() = default;
    UIBaseState(const UIBaseState&) = delete;
    UIBaseState& operator=(const UIBaseState&) = delete;

    virtual void EnterState() {}
    virtual void EnterState(int /*value*/) {}
    virtual void ExitState() { _stateEntered = false; }
    // The power bar and the fine-aim wheel were pressed; they act only while aiming.
    virtual void OnCuePowerPressed() {}
    virtual void OnPrecieseAimingPressed() {}

    bool stateEntered() const { return _stateEntered; }

protected:
    GameBaseUIManager* _gameUIManager;
    bool _stateEntered = false;
};

// Every shot panel hidden, no notice.
class UIIdleState : public UIBaseState {
public:
    using UIBaseState::UIBaseState;
    using UIBaseState::EnterState;
    void EnterState() override;
};

// Shows one panel of the manager, with its notice, while current.
class UIPanelState : public UIBaseState {
public:
    using PanelSwitch = void (GameBaseUIManager::*)(bool active);
    UIPanelState(GameBaseUIManager* gameUIManager, PanelSwitch panel, const char* notice);
    using UIBaseState::EnterState;
    void EnterState() override;
    void ExitState() override;

private:
    PanelSwitch _panel;
    const char* _notice;
};

// The aiming panel: the power bar starts the pull-back, the wheel fine aim.
class UIAimingState : public UIPanelState {
public:
    explicit UIAimingState(GameBaseUIManager* gameUIManager);
    void OnCuePowerPressed() override;
    void OnPrecieseAimingPressed() override;
};

class UIOffsetState : public UIPanelState {
public:
    explicit UIOffsetState(GameBaseUIManager* gameUIManager);
};

class UITiltState : public UIPanelState {
public:
    explicit UITiltState(GameBaseUIManager* gameUIManager);
};

// Cue-ball placement: the done and reset buttons.
class UIDragState : public UIPanelState {
public:
    explicit UIDragState(GameBaseUIManager* gameUIManager);
};

class UISelectCueballState : public UIPanelState {
public:
    explicit UISelectCueballState(GameBaseUIManager* gameUIManager);
};

// The human takes a ball after the opponent's foul; only the match shows a panel for it.
class UITakeBallState : public UIBaseState {
public:
    using UIBaseState::UIBaseState;
    using UIBaseState::EnterState;
    void EnterState() override;
};

// The human's foul; only the match shows a panel for it.
class UIFoulState : public UIBaseState {
public:
    using UIBaseState::UIBaseState;
    using UIBaseState::EnterState;
    void EnterState() override;
};

// Won: the manager's success window with the stars.
class UIWinState : public UIBaseState {
public:
    using UIBaseState::UIBaseState;
    using UIBaseState::EnterState;
    void EnterState(int stars) override;
};

// Lost: the manager's fail window.
class UILoseState : public UIBaseState {
public:
    using UIBaseState::UIBaseState;
    using UIBaseState::EnterState;
    void EnterState() override;
};

}  // namespace Korvu::Game::UI
