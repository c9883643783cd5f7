/*
 * Ties two of the match's banners to the interface states: entering a state shows its banner and
 * leaving hides it, each time after the base state's own work.
 */
#include "gameui/PVEUIStates.h"

#include "gameui/PVEGameUIManager.h"

namespace Korvu::Game::UI {

// The manager is not owned and must outlive the state, which uses it without a null check.
PVEUITakeBallState::PVEUITakeBallState(PVEGameUIManager* pveGameUIManager)
    : UITakeBallState(pveGameUIManager), _PVEGameUIManager(pveGameUIManager) {}

void PVEUITakeBallState::EnterState() {
    UITakeBallState::EnterState();
    _PVEGameUIManager->SetTakeBallPanelActive(true);
}

void PVEUITakeBallState::ExitState() {
    UITakeBallState::ExitState();
    _PVEGameUIManager->SetTakeBallPanelActive(false);
}

PVEUIFoulState::PVEUIFoulState(PVEGameUIManager* pveGameUIManager)
    : UIFoulState(pveGameUIManager), _PVEGameUIManager(pveGameUIManager) {}

void PVEUIFoulState::EnterState() {
    UIFoulState::EnterState();
    _PVEGameUIManager->SetFoulPanelActive(true);
}

void PVEUIFoulState::ExitState() {
    UIFoulState::ExitState();
    _PVEGameUIManager->SetFoulPanelActive(false);
}

}  // namespace Korvu::Game::UI
