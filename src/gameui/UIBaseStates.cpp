#include "gameui/UIBaseStates.h"

#include "controller/PlayerController.h"
#include "core/Core.h"
#include "cue/CueBase.h"
#include "game/base/GameBase.h"
#include "gameui/GameBaseUIManager.h"

namespace Korvu::Game::UI {

// --- idle

void UIIdleState::EnterState() {
    _gameUIManager->SetAimingStateUIPanelActive(false);
    _gameUIManager->SetOffsetStateIPanelActive(false);
    _gameUIManager->SetTiltStatePanelActive(false);
    _gameUIManager->SetDragStatePanelActive(false);
    _gameUIManager->SetSelectCueballPanelActive(false);
    _gameUIManager->SetNotice("");
    _stateEntered = true;
}

// --- aiming

void UIAimingState::EnterState() {
    _gameUIManager->SetAimingStateUIPanelActive(true);
    _gameUIManager->SetNotice(GameBaseUIManager::kAimingNotice);
    _stateEntered = true;
}

void UIAimingState::ExitState() {
    UIBaseState::ExitState();
    _gameUIManager->SetAimingStateUIPanelActive(false);
}

void UIAimingState::OnCuePowerPressed() {
    // The press starts the cue's pull-back; the controller does the drag.
    GameBase* game = _gameUIManager->game();
    if (!game || !game->core()) return;
    if (auto* cue = game->core()->cue()) cue->OnDown();
}

void UIAimingState::OnPrecieseAimingPressed() {
    GameBase* game = _gameUIManager->game();
    if (!game) return;
    if (auto* controller = game->playerController()) controller->Preciese();
}

// --- offset and tilt modes

void UIOffsetState::EnterState() {
    _gameUIManager->SetOffsetStateIPanelActive(true);
    _gameUIManager->SetNotice(GameBaseUIManager::kOffsetNotice);
    _stateEntered = true;
}

void UIOffsetState::ExitState() {
    UIBaseState::ExitState();
    _gameUIManager->SetOffsetStateIPanelActive(false);
}

void UITiltState::EnterState() {
    _gameUIManager->SetTiltStatePanelActive(true);
    _gameUIManager->SetNotice(GameBaseUIManager::kTiltNotice);
    _stateEntered = true;
}

void UITiltState::ExitState() {
    UIBaseState::ExitState();
    _gameUIManager->SetTiltStatePanelActive(false);
}

// --- cue-ball placement and choice

void UIDragState::EnterState() {
    _gameUIManager->SetDragStatePanelActive(true);
    _gameUIManager->SetNotice(GameBaseUIManager::kDragNotice);
    _stateEntered = true;
}

void UIDragState::ExitState() {
    UIBaseState::ExitState();
    _gameUIManager->SetDragStatePanelActive(false);
}

void UISelectCueballState::EnterState() {
    _gameUIManager->SetSelectCueballPanelActive(true);
    _gameUIManager->SetNotice(GameBaseUIManager::kSelectNotice);
    _stateEntered = true;
}

void UISelectCueballState::ExitState() {
    UIBaseState::ExitState();
    _gameUIManager->SetSelectCueballPanelActive(false);
}

// --- the match's moments

void UITakeBallState::EnterState() {
    _gameUIManager->SetNotice("");
    _stateEntered = true;
}

void UIFoulState::EnterState() {
    _gameUIManager->SetNotice("");
    _stateEntered = true;
}

// --- result

void UIWinState::EnterState(int stars) {
    _gameUIManager->SetNotice("");
    _stateEntered = true;
    _gameUIManager->ShowSuccessWindow(stars);
}

void UILoseState::EnterState() {
    _gameUIManager->SetNotice("");
    _stateEntered = true;
    _gameUIManager->ShowFailWindow();
}

}  // namespace Korvu::Game::UI
