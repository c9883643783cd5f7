/*
 * Runs the longest of the Tutorial02 chains: aim, precise aim, tip offset, power. The steps follow
 * one another by subscription, except that the offset part can go back: OnOffsetModeOpened and
 * OnOffsetOnTarget alternate while the tip moves on and off the target, until OnOffsetConfirmed
 * leaves the pair. The start, step and result reports go out under Tutorial02 names, partly the
 * same ones TutorialGame_02 sends.
 */
#include "game/tutorial/TutorialGame_022.h"

#include "shell/AnalyticsManager.h"
#include "shell/Settings.h"

namespace Korvu::Game::Tutorial {

using Analytics::AnalyticsManager;

void TutorialGame_022::InitGameBase() {
    TutorialGameBase::InitGameBase();
    _targetPower = 0.75f;
    // A negative y puts the tip below the centre of the cue ball, which gives the backspin.
    _targetOffsetPoint = glm::vec2(0.0f, -0.62f);
    _preciseWheelIsImportant = true;
    _minTimeOnArrowsDirection = 1.0f;
}

void TutorialGame_022::StartGame() {
    TutorialGameBase::StartGame();
    AnalyticsManager::Tutorial02Started();
}

void TutorialGame_022::OnAimingStarted() {
    ShowPanel(TutorialPanel::Aiming);
    OnAimingProcessedAction.Add(this, &TutorialGame_022::OnFirstAimingDrag);
}

// Shows no panel of its own; the next one comes with the ghost ball in OnAimedAtBall.
void TutorialGame_022::OnFirstAimingDrag() {
    HidePanel(TutorialPanel::Aiming);
    Managers::Settings::setTutorialAimingDone(true);
    DisposeActions();
    OnGhostBallShownAction.Add(this, &TutorialGame_022::OnAimedAtBall);
}

void TutorialGame_022::OnAimedAtBall() {
    ShowPanel(TutorialPanel::PreciseAiming);
    AnalyticsManager::Tutorial02AimingDone();
    DisposeActions();
    OnCueOverRightDirectionAction.Add(this, &TutorialGame_022::OnAimOnArrows);
}

// From here the aim snaps onto the arrows at once, with or without the wheel.
void TutorialGame_022::OnAimOnArrows() {
    _preciseWheelIsImportant = false;
    _minTimeOnArrowsDirection = 0.0f;
    AnalyticsManager::Tutorial02PreciseAimingDone();
    HidePanel(TutorialPanel::PreciseAiming);
    ShowPanel(TutorialPanel::OffsetMode);
    DisposeActions();
    OnOffsetModeOpenedAction.Add(this, &TutorialGame_022::OnOffsetModeOpened);
}

// Also when the tip leaves the target again.
void TutorialGame_022::OnOffsetModeOpened() {
    AnalyticsManager::Tutorial02OffsetModeOpened();
    HidePanel(TutorialPanel::OffsetMode);
    ShowPanel(TutorialPanel::OffsetToTargetPoint);
    // Either way in may have left a panel up: OffsetMode on opening, OffsetConfirm on a miss. Both
    // are hidden, whichever it was.
    HidePanel(TutorialPanel::OffsetConfirm);
    DisposeActions();
    OnOffsetToCorrectPointSetAction.Add(this, &TutorialGame_022::OnOffsetOnTarget);
    // Confirming is listened for off the target too, so a player who leaves the mode early still
    // goes on to the power.
    OnOffsetModeConfirmedAction.Add(this, &TutorialGame_022::OnOffsetConfirmed);
}

void TutorialGame_022::OnOffsetOnTarget() {
    AnalyticsManager::Tutorial02OffsetSet();
    HidePanel(TutorialPanel::OffsetToTargetPoint);
    ShowPanel(TutorialPanel::OffsetConfirm);
    DisposeActions();
    OnOffsetModeConfirmedAction.Add(this, &TutorialGame_022::OnOffsetConfirmed);
    // A miss leads back to OnOffsetModeOpened, which also sends its report again.
    OnOffsetToCorrectPointMissedAction.Add(this, &TutorialGame_022::OnOffsetModeOpened);
}

void TutorialGame_022::OnOffsetConfirmed() {
    AnalyticsManager::Tutorial02OffsetConfirmed();
    HidePanel(TutorialPanel::OffsetToTargetPoint);
    HidePanel(TutorialPanel::OffsetConfirm);
    ShowPanel(TutorialPanel::SetPower);
    DisposeActions();
    OnPowerSetAction.Add(this, &TutorialGame_022::OnPowerSet);
}

void TutorialGame_022::Check() {
    // Balls 0 and 1 already make up the count of two, so a third ball down loses the level even
    // when both are in the right pockets.
    Conclude(PocketedCount() == 2 && BallInPocket(0, RIGHT_MIDDLE_POCKET) &&
                 BallInPocket(1, LEFT_MIDDLE_POCKET),
             AnalyticsManager::Tutorial02Completed, AnalyticsManager::Tutorial02Failed);
}

}  // namespace Korvu::Game::Tutorial
