/*
 * Runs the second level as a short chain: OnAimingStarted waits for the cue to come onto the
 * arrows, OnAimOnArrows then asks for the power, and Check judges the shot. Each of the two steps
 * drops the old subscriptions before adding its own.
 */
#include "game/tutorial/TutorialGame_02.h"

#include "shell/AnalyticsManager.h"

namespace Korvu::Game::Tutorial {

using Analytics::AnalyticsManager;

void TutorialGame_02::InitGameBase() {
    TutorialGameBase::InitGameBase();
    _targetPower = 0.4f;
    _targetOffsetPoint = glm::vec2(0.0f, -0.62f);
    _preciseWheelIsImportant = true;
    _minTimeOnArrowsDirection = 1.0f;
}

void TutorialGame_02::StartGame() {
    TutorialGameBase::StartGame();
    AnalyticsManager::Tutorial02Started();
}

void TutorialGame_02::OnAimingStarted() {
    ShowPanel(TutorialPanel::PreciseAiming);
    // The aiming counts as done on entry, since this level starts with the precise aiming.
    AnalyticsManager::Tutorial02AimingDone();
    DisposeActions();
    OnCueOverRightDirectionAction.Add(this, &TutorialGame_02::OnAimOnArrows);
}

void TutorialGame_02::OnAimOnArrows() {
    HidePanel(TutorialPanel::PreciseAiming);
    ShowPanel(TutorialPanel::SetPower);
    DisposeActions();
    OnPowerSetAction.Add(this, &TutorialGame_02::OnPowerSet);
}

void TutorialGame_02::Hit(float power) {
    AnalyticsManager::Tutorial02HitDone();
    TutorialGameBase::Hit(power);
}

void TutorialGame_02::Check() {
    // Other balls may fall as well; only ball 1 and its pocket decide.
    Conclude(PocketedCount() > 0 && BallInPocket(1, LEFT_MIDDLE_POCKET),
             AnalyticsManager::Tutorial02Completed, AnalyticsManager::Tutorial02Failed);
}

}  // namespace Korvu::Game::Tutorial
