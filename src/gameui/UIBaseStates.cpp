/*
 * Carries out the entries and exits of the shot-cycle states through the manager's panels, notice
 * and result windows. Idle hides five panels, the panel states open one and close it on exit, and
 * the foul and take-ball states only clear the notice. The aiming state also passes presses on to
 * the cue or the player controller. What is on screen is held by the manager, so an entry has to
 * set whatever it needs itself.
 */
#include "gameui/UIBaseStates.h"

#include "controller/PlayerController.h"
#include "core/Core.h"
#include "cue/CueBase.h"
#include "game/base/GameBase.h"
#include "gameui/GameBaseUIManager.h"

namespace Korvu::Game::UI {

// --- idle

void UIIdleState::EnterState() {
    // All five are hidden, not just the previous state's, so idle gives the same screen whatever
    // came before.
    _gameUIManager->SetAimingStateUIPanelActive(false);
    _gameUIManager->SetOffsetStateIPanelActive(false);
    _gameUIManager->SetTiltStatePanelActive(false);
    _gameUIManager->SetDragStatePanelActive(false);
    _gameUIManager->SetSelectCueballPanelActive(false);
    _gameUIManager->SetNotice("");
    _stateEntered = true;
}

// --- one panel with its notice

UIPanelState::UIPanelState(GameBaseUIManager* gameUIManager, PanelSwitch panel, const char* notice)
    : UIBaseState(gameUIManager), _panel(panel), _notice(notice) {}

// The switch is called on a local copy of the manager: GCC's vptr check misreads a pointer to
// member applied to a member (it reports its own type cache as the object).
void UIPanelState::EnterState() {
    GameBaseUIManager* manager = _gameUIManager;
    (manager->*_panel)(true);
    _gameUIManager->SetNotice(_notice);
    _stateEntered = true;
}

void UIPanelState::ExitState() {
    // Clears the entered mark; the notice stays until a later entry replaces it.
    UIBaseState::ExitState();
    GameBaseUIManager* manager = _gameUIManager;
    (manager->*_panel)(false);
}

UIOffsetState::UIOffsetState(GameBaseUIManager* gameUIManager)
    : UIPanelState(gameUIManager, &GameBaseUIManager::SetOffsetStateIPanelActive, GameBaseUIManager::kOffsetNotice) {}

UITiltState::UITiltState(GameBaseUIManager* gameUIManager)
    : UIPanelState(gameUIManager, &GameBaseUIManager::SetTiltStatePanelActive, GameBaseUIManager::kTiltNotice) {}

UIDragState::UIDragState(GameBaseUIManager* gameUIManager)
    : UIPanelState(gameUIManager, &GameBaseUIManager::SetDragStatePanelActive, GameBaseUIManager::kDragNotice) {}

UISelectCueballState::UISelectCueballState(GameBaseUIManager* gameUIManager)
    : UIPanelState(gameUIManager, &GameBaseUIManager::SetSelectCueballPanelActive, GameBaseUIManager::kSelectNotice) {}

// --- aiming

UIAimingState::UIAimingState(GameBaseUIManager* gameUIManager)
    : UIPanelState(gameUIManager, &GameBaseUIManager::SetAimingStateUIPanelActive, GameBaseUIManager::kAimingNotice) {}

void UIAimingState::OnCuePowerPressed() {
    // The press starts the cue's pull-back; the controller does the drag.
    GameBase* game = _gameUIManager->game();
    // A press before the game or its core exists, or with no cue, is dropped.
    if (!game || !game->core()) return;
    if (auto* cue = game->core()->cue()) cue->OnDown();
}

void UIAimingState::OnPrecieseAimingPressed() {
    GameBase* game = _gameUIManager->game();
    if (!game) return;
    if (auto* controller = game->playerController()) controller->Preciese();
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
    // Only the entry with stars is overridden, so a win entered through the plain EnterState()
    // shows no window and is not marked entered.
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
