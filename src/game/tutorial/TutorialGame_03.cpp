/*
 * Runs the last level's chain: arrows, tilt, tip offset, power. Tilt and offset each have a pair
 * of handlers that alternate while the value moves on and off its target, and confirming ends
 * either part, on the target or not. Since steps can therefore run many times, their reports go
 * through Once with a flag kept in the object. Check also demands that the balls in the way have
 * not been moved.
 */
#include "game/tutorial/TutorialGame_03.h"

#include "core/BallsBase.h"
#include "core/Core.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "shell/AnalyticsManager.h"

namespace Korvu::Game::Tutorial {

using Analytics::AnalyticsManager;

namespace {

// Sends `report` the first time only.
void Once(bool& sent, void (*report)()) {
    // The flag belongs to the caller, one for each step. It is set before the report is sent, so a
    // report that led back to the same step would not be sent twice.
    if (sent) return;
    sent = true;
    report();
}

}  // namespace

void TutorialGame_03::InitGameBase() {
    TutorialGameBase::InitGameBase();
    _targetPower = 0.6f;
    _targetTiltAngle = 45.0f;
    // Negative x is left and negative y is low.
    _targetOffsetPoint = glm::vec2(-0.51f, -0.47f);
    // The pair of values the first level changes to after its precise aiming: no wheel needed and
    // no waiting time on the arrows.
    _preciseWheelIsImportant = false;
    _minTimeOnArrowsDirection = 0.0f;
}

void TutorialGame_03::StartGame() {
    TutorialGameBase::StartGame();
    AnalyticsManager::Tutorial03Started();
}

void TutorialGame_03::OnAimingStarted() {
    DisposeActions();
    // Clears the panels as well as the subscriptions, so that if aiming starts again midway, the
    // chain begins from its first step.
    _tutorialGameUIManager->HideAllPanels();
    ShowPanel(TutorialPanel::Aiming);
    OnCueOverRightDirectionAction.Add(this, &TutorialGame_03::OnAimOnArrows);
}

// Stays subscribed: every frame on the arrows adds the next step once more.
void TutorialGame_03::OnAimOnArrows() {
    Once(aimingDone, AnalyticsManager::Tutorial03AimingDone);
    HidePanel(TutorialPanel::Aiming);
    ShowPanel(TutorialPanel::TiltMode);
    OnTiltModeOpenedAction.Add(this, &TutorialGame_03::OnTiltModeOpened);
}

// Also when the tilt leaves 45 degrees again.
void TutorialGame_03::OnTiltModeOpened() {
    // Drops the arrows subscription together with every repeated copy of this handler that
    // OnAimOnArrows has added. Done later in the method, it would also remove the two
    // subscriptions below.
    DisposeActions();
    HidePanel(TutorialPanel::TiltMode);
    ShowPanel(TutorialPanel::TiltToTargetAngle);
    HidePanel(TutorialPanel::TiltConfirm);
    Once(tiltModeOpened, AnalyticsManager::Tutorial03TiltModeOpened);
    OnTiltToTargetAngleSetAction.Add(this, &TutorialGame_03::OnTiltOnTarget);
    OnTiltModeConfirmedAction.Add(this, &TutorialGame_03::OnTiltConfirmed);
}

void TutorialGame_03::OnTiltOnTarget() {
    DisposeActions();
    Once(tiltSet, AnalyticsManager::Tutorial03TiltSet);
    HidePanel(TutorialPanel::TiltToTargetAngle);
    ShowPanel(TutorialPanel::TiltConfirm);
    HidePanel(TutorialPanel::TiltMode);
    OnTiltModeConfirmedAction.Add(this, &TutorialGame_03::OnTiltConfirmed);
    // Moving off the angle goes back to OnTiltModeOpened, which puts up the target panel again and
    // waits for the angle anew.
    OnTiltToTargetAngleMissedAction.Add(this, &TutorialGame_03::OnTiltModeOpened);
}

// Leaving the tilt mode counts, on the target or not.
void TutorialGame_03::OnTiltConfirmed() {
    Once(tiltModeConfirmed, AnalyticsManager::Tutorial03TiltConfirmed);
    HidePanel(TutorialPanel::TiltToTargetAngle);
    HidePanel(TutorialPanel::TiltConfirm);
    ShowPanel(TutorialPanel::OffsetMode);
    OnOffsetModeOpenedAction.Add(this, &TutorialGame_03::OnOffsetModeOpened);
}

// Also when the tip leaves the target again.
void TutorialGame_03::OnOffsetModeOpened() {
    Once(offsetModeOpened, AnalyticsManager::Tutorial03OffsetModeOpened);
    HidePanel(TutorialPanel::OffsetMode);
    ShowPanel(TutorialPanel::OffsetToTargetPoint);
    HidePanel(TutorialPanel::OffsetConfirm);
    DisposeActions();
    OnOffsetToCorrectPointSetAction.Add(this, &TutorialGame_03::OnOffsetOnTarget);
    // Both ways out are open from here: reaching the target point, or confirming without it.
    OnOffsetModeConfirmedAction.Add(this, &TutorialGame_03::OnOffsetConfirmed);
}

void TutorialGame_03::OnOffsetOnTarget() {
    Once(offsetSet, AnalyticsManager::Tutorial03OffsetSet);
    HidePanel(TutorialPanel::OffsetToTargetPoint);
    ShowPanel(TutorialPanel::OffsetConfirm);
    DisposeActions();
    OnOffsetModeConfirmedAction.Add(this, &TutorialGame_03::OnOffsetConfirmed);
    OnOffsetToCorrectPointMissedAction.Add(this, &TutorialGame_03::OnOffsetModeOpened);
}

void TutorialGame_03::OnOffsetConfirmed() {
    Once(offsetModeConfirmed, AnalyticsManager::Tutorial03OffsetConfirmed);
    HidePanel(TutorialPanel::OffsetToTargetPoint);
    HidePanel(TutorialPanel::OffsetConfirm);
    DisposeActions();
    ShowPanel(TutorialPanel::SetPower);
    OnPowerSetAction.Add(this, &TutorialGame_03::OnPowerSet);
}

void TutorialGame_03::Hit(float power) {
    AnalyticsManager::Tutorial03HitDone();
    TutorialGameBase::Hit(power);
    // After the strike no aiming step may answer any more, so whatever is still subscribed goes.
    DisposeActions();
}

bool TutorialGame_03::LayoutKept() const {
    // With no template there is nothing to compare with, and the layout counts as kept.
    if (!_ballsPositionsTemplate) return true;
    const Engine::Transform& layouts = _ballsPositionsTemplate->transform();
    const GameCore::Balls::BallsBase* set = balls();
    // Children 0 and 1 are passed over, as the cue ball and the ball to pot are meant to move.
    for (int i = 2; i < layouts.childCount(); ++i) {
        // A template child without a ball to match counts as a changed layout.
        if (!set || i >= set->count()) return false;
        // The template stands in scene units; dividing by the world scale brings it to the units
        // of the ball bodies.
        const glm::vec3 at = layouts.GetChild(i)->position() / GameCore::Core::KORVU_WORLD_SCALE;
        const glm::vec3 ball = set->ball(i).body().position();
        const float dx = ball.x - at.x, dz = ball.z - at.z;
        // Compares squared distances on the table plane, leaving height out. The limit of 1e-10 is
        // a distance of 0.00001: a ball pushed by 0.001 gives 0.000001 and fails the level.
        if (dx * dx + dz * dz > 1e-10f) return false;
    }
    return true;
}

void TutorialGame_03::Check() {
    Conclude(BallInPocket(1, LEFT_MIDDLE_POCKET) && LayoutKept(), AnalyticsManager::Tutorial03Completed,
             AnalyticsManager::Tutorial03Failed);
}

}  // namespace Korvu::Game::Tutorial
