/*
 * Switches the edit-balls button, the ball rack and the edit panel as the interface changes state.
 * Idle and aiming run their parent's entry first and add the training switches after it, while
 * ball editing sets its own notice and marks itself entered. What is shown is held by the manager,
 * so the states only send it switches.
 */
#include "gameui/TrainingUIStates.h"

#include "gameui/TrainingGameUIManager.h"

namespace Korvu::Game::UI {

// Keeps a second pointer typed as the training manager, since the base stores it as
// GameBaseUIManager.
TrainingUIIdleState::TrainingUIIdleState(TrainingGameUIManager* trainingGameUIManager)
    : UIIdleState(trainingGameUIManager), _trainingGameUIManager(trainingGameUIManager) {}

void TrainingUIIdleState::EnterState() {
    UIIdleState::EnterState();
    _trainingGameUIManager->SetEditBallsStatePanelActive(false);
    _trainingGameUIManager->SetRackActive(false);
    // Leaving ball editing enables this button, so idle has to disable it again on entry.
    _trainingGameUIManager->SetEditBallsButtonEnabled(false);
}

TrainingUIAimingState::TrainingUIAimingState(TrainingGameUIManager* trainingGameUIManager)
    : UIAimingState(trainingGameUIManager), _trainingGameUIManager(trainingGameUIManager) {}

void TrainingUIAimingState::EnterState() {
    UIAimingState::EnterState();
    _trainingGameUIManager->SetEditBallsButtonEnabled(true);
}

void TrainingUIAimingState::ExitState() {
    UIAimingState::ExitState();
    _trainingGameUIManager->SetEditBallsButtonEnabled(false);
}

UIEditBallsState::UIEditBallsState(TrainingGameUIManager* trainingGameUIManager)
    : UIBaseState(trainingGameUIManager), _trainingGameUIManager(trainingGameUIManager) {}

void UIEditBallsState::EnterState() {
    _trainingGameUIManager->SetNotice(TrainingGameUIManager::kEditNotice);
    _trainingGameUIManager->SetEditBallsStatePanelActive(true);
    _trainingGameUIManager->SetRackActive(true);
    _trainingGameUIManager->UpdateRack();
    _trainingGameUIManager->SetEditBallsButtonEnabled(false);
    _stateEntered = true;
}

void UIEditBallsState::ExitState() {
    UIBaseState::ExitState();
    _trainingGameUIManager->SetEditBallsStatePanelActive(false);
    _trainingGameUIManager->SetRackActive(false);
    _trainingGameUIManager->SetEditBallsButtonEnabled(true);
}

}  // namespace Korvu::Game::UI
