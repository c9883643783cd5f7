#pragma once
// The training interface's states: idle and aiming also switch the edit-balls button, the rack
// and the edit panel; editing the balls is training's own state.
#include "gameui/UIBaseStates.h"

namespace Korvu::Game::UI {

class TrainingGameUIManager;

// Also hides the rack and the edit panel and disables the edit-balls button.
class TrainingUIIdleState : public UIIdleState {
public:
    explicit TrainingUIIdleState(TrainingGameUIManager* trainingGameUIManager);
    using UIIdleState::EnterState;
    void EnterState() override;

private:
    TrainingGameUIManager* _trainingGameUIManager;
};

// The edit-balls button can be pressed only while aiming.
class TrainingUIAimingState : public UIAimingState {
public:
    explicit TrainingUIAimingState(TrainingGameUIManager* trainingGameUIManager);
    using UIAimingState::EnterState;
    void EnterState() override;
    void ExitState() override;

private:
    TrainingGameUIManager* _trainingGameUIManager;
};

// The rack and the edit panel with its done and cancel buttons.
class UIEditBallsState : public UIBaseState {
public:
    explicit UIEditBallsState(TrainingGameUIManager* trainingGameUIManager);
    using UIBaseState::EnterState;
    void EnterState() override;
    void ExitState() override;

private:
    TrainingGameUIManager* _trainingGameUIManager;
};

}  // namespace Korvu::Game::UI
