/*
 * Leads the player through the first level as a chain of steps tied together by events. A step
 * changes the panels where needed, drops the old subscriptions with DisposeActions and subscribes
 * the handler that comes next. One chain runs from OnAimingStarted to the power; a second starts
 * in Watch, once the strike is over. Check settles the result.
 */
#include "game/tutorial/TutorialGame_01.h"

#include "shell/AnalyticsManager.h"
#include "shell/Settings.h"
#include "ui/controls/FPSController.h"

namespace Korvu::Game::Tutorial {

using Analytics::AnalyticsManager;

void TutorialGame_01::InitGameBase() {
    TutorialGameBase::InitGameBase();
    // Assigned after the base call, so that nothing the base sets in these fields can replace
    // them.
    _targetPower = 0.75f;
    _preciseWheelIsImportant = true;
    _minTimeOnArrowsDirection = 1.0f;
}

void TutorialGame_01::StartGame() {
    TutorialGameBase::StartGame();
    AnalyticsManager::Tutorial01Started();
}

void TutorialGame_01::OnAimingStarted() {
    ShowPanel(TutorialPanel::Aiming);
    OnAimingProcessedAction.Add(this, &TutorialGame_01::OnFirstAimingDrag);
}

// Leaves the Aiming panel up: it goes only in OnAimedAtBall, when the ghost ball has been shown.
void TutorialGame_01::OnFirstAimingDrag() {
    Managers::Settings::setTutorialAimingDone(false);
    AnalyticsManager::Tutorial01AimingDone();
    // Disposing has to come before the Add, or the new subscription would be dropped with the old
    // one.
    DisposeActions();
    OnGhostBallShownAction.Add(this, &TutorialGame_01::OnAimedAtBall);
}

void TutorialGame_01::OnAimedAtBall() {
    AnalyticsManager::Tutorial01AimedToArrows();
    HidePanel(TutorialPanel::Aiming);
    // Called directly, not through an event: in this level reaching the ball also ends the precise
    // aiming.
    OnPreciseAimingDone();
}

// From here the aim snaps onto the arrows at once, with or without the wheel.
void TutorialGame_01::OnPreciseAimingDone() {
    _preciseWheelIsImportant = false;
    _minTimeOnArrowsDirection = 0.0f;
    AnalyticsManager::Tutorial01PreciseAimingDone();
    HidePanel(TutorialPanel::PreciseAiming);
    ShowPanel(TutorialPanel::SetPower);
    DisposeActions();
    OnPowerSetAction.Add(this, &TutorialGame_01::OnPowerSet);
}

void TutorialGame_01::Hit(float power) {
    AnalyticsManager::Tutorial01HitDone();
    TutorialGameBase::Hit(power);
}

// The camera has withdrawn after the strike.
void TutorialGame_01::Watch() {
    ShowPanel(TutorialPanel::Around);
    OnAroundProcessedAction.Add(this, &TutorialGame_01::OnFirstAroundDrag);
}

void TutorialGame_01::OnFirstAroundDrag() {
    HidePanel(TutorialPanel::Around);
    ShowPanel(TutorialPanel::Zoom);
    DisposeActions();
    OnZoomProcessedAction.Add(this, &TutorialGame_01::OnFirstZoom);
}

void TutorialGame_01::OnFirstZoom() {
    HidePanel(TutorialPanel::Zoom);
    // Subscribes nothing further, so the second chain ends here.
    DisposeActions();
}

void TutorialGame_01::TopViewUpdated(bool value) {
    TutorialGameBase::TopViewUpdated(value);
    _tutorialGameUIManager->UpdateAroundAnimationShown();
    _tutorialGameUIManager->UpdateZoomAnimationShown();
}

void TutorialGame_01::Check() {
    AnalyticsManager::AverageFPSAfterFirstHit(UIControllers::Controllers::FPSController::GetAverageFPS());
    // Both reports are passed as functions, not called here.
    Conclude(BallInPocket(1, LEFT_MIDDLE_POCKET), AnalyticsManager::Tutorial01Completed,
             AnalyticsManager::Tutorial01Failed);
}

}  // namespace Korvu::Game::Tutorial
