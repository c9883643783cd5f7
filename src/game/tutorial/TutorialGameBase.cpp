/*
 * Guides a tutorial strike: the player's pan, tilt, tip offset and power are compared with the
 * level's targets, and close values are replaced by the exact ones in Hit just before the base
 * game strikes. Meanwhile events tell the level's steps what the player did, coming from the
 * controller through Raise, from the mode toggles, and from a relay placed between the controller
 * and the interface. InitGameBase picks the arrows and clears the targets, so a level must set its
 * own targets after calling it. A target of zero means that the value is not checked.
 */
#include "game/tutorial/TutorialGameBase.h"

#include <cmath>

#include "controller/PlayerController.h"
#include "core/BallBase.h"
#include "core/BallsBase.h"
#include "core/Core.h"
#include "cue/CueBase.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "shell/Settings.h"

namespace Korvu::Game::Tutorial {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
// Equal to a length of 0.00001, so an offset target this close to the centre counts as none.
constexpr float kNoOffsetTarget = 1e-10f;  // squared length

// `radians` moved by whole turns into (-pi, pi].
float WrapPan(float radians) {
    // The remainder rounds to the nearest whole turn: -210 degrees becomes 150. Its range includes
    // both ends, so the next line turns -pi into pi and each direction has one value.
    float r = std::remainder(radians, 2.0f * kPi);
    if (r <= -kPi) r += 2.0f * kPi;
    return r;
}

}  // namespace

// Starts on the silent view so that the pointer is never null, even before InitGameBase looks for
// a real interface. Only the address is taken here, as the view itself is constructed later.
TutorialGameBase::TutorialGameBase() : _tutorialGameUIManager(&_silentTutorialUI) {}

void TutorialGameBase::InitGameBase() {
    GoalGameBase::InitGameBase();
    // The pointer comes in as the parent of the arrows and leaves as one child: index 0 for table
    // size 0, index 1 for any other size. A second run would therefore search the child instead of
    // the parent. If the chosen child does not exist the pointer becomes null, and the direction
    // check then fails.
    if (_directionArrows) {
        Engine::Transform& arrows = _directionArrows->transform();
        for (int i = 0; i < 2 && i < arrows.childCount(); ++i) arrows.GetChild(i)->gameObject()->SetActive(false);
        const int size = Managers::Settings::TableSize() != 0 ? 1 : 0;
        _directionArrows = size < arrows.childCount() ? arrows.GetChild(size)->gameObject() : nullptr;
        if (_directionArrows) _directionArrows->SetActive(true);
    }
    // The two view classes are separate bases of one interface object, so only a dynamic cast can
    // cross between them. An interface without the tutorial part falls back to the silent view.
    auto* ui = dynamic_cast<TutorialGameUIView*>(_gameUIManager);
    _tutorialGameUIManager = ui ? ui : &_silentTutorialUI;
    _targetPower = 0.0f;
    _targetTiltAngle = 0.0f;
    _targetOffsetPoint = glm::vec2(0.0f);
    _minTimeOnArrowsDirection = 1.0f;
}

void TutorialGameBase::InitCore() {
    GoalGameBase::InitCore();
    // From here on the controller's displays go through the relay, which is how a power change
    // reaches the level's steps. The relay is a member and lives as long as the game.
    if (GameCore::Controllers::PlayerController* controller = playerController())
        controller->SetInterfaceView(&_interfaceRelay);
}

// Straight into aiming at ball 0, with neither the overview nor the cue-ball placement first.
void TutorialGameBase::StartGame() {
    ChangeState(AimingState(), 0, CallBackGameStateEntered([this] { OnAimingStarted(); }));
}

void TutorialGameBase::Hit(float power) {
    // Snapping has to precede the base Hit, which takes the power as its argument. With a target
    // of 0.8, a pull of 0.6 is 0.2 away and strikes at 0.8; a pull of 0.4 stays as it is.
    if (CheckPowerToTargetValue(power)) power = _targetPower;
    if (GameCore::Cue::CueBase* cue = _core ? _core->cue() : nullptr) {
        // Being close is not enough for the pan: the aim must also have rested on the arrows for
        // the minimum time. The checks are virtual, so a level that overrides one also changes
        // what snaps here.
        if (CheckCueMatchToDirectionArrows(cue->pan())) cue->setPan(directionArrowsPan());
        if (CheckTiltAngleToTargetValue(cue->tilt())) cue->setTilt(targetTilt());
        if (CheckOffsetToTargetPoint(cue->offset())) cue->Offset(_targetOffsetPoint);
    }
    if (_directionArrows) _directionArrows->SetActive(false);
    GoalGameBase::Hit(power);
    _tutorialGameUIManager->HideAllPanels();
}

// Only the callback for the outcome is called, without a null test, so both must be given. They
// are plain function pointers and cannot carry any state.
void TutorialGameBase::Conclude(bool won, void (*completed)(), void (*failed)()) {
    _tutorialGameUIManager->HideAllPanels();
    if (won) {
        Win();
        completed();
    } else {
        Loose();
        failed();
    }
}

void TutorialGameBase::OnPowerSet() {
    _tutorialGameUIManager->SetPowerAnimationPanelFingerActive(false);
    // The relay raises the power event on every power display, so without this the last step would
    // run again as the bar moves.
    DisposeActions();
}

bool TutorialGameBase::OnOffsetModeKeyboard() {
    _tutorialGameUIManager->ToggleAnimationPanelsRoot();
    // Confirmed goes before opened. A handler of opened may subscribe the next step to confirmed,
    // and in the reverse order the same key press would complete that step too.
    OnOffsetModeConfirmedAction.Invoke();
    OnOffsetModeOpenedAction.Invoke();
    return GoalGameBase::OnOffsetModeKeyboard();
}

void TutorialGameBase::OnTiltModeKeyboard() {
    _tutorialGameUIManager->ToggleAnimationPanelsRoot();
    OnTiltModeConfirmedAction.Invoke();
    OnTiltModeOpenedAction.Invoke();
    GoalGameBase::OnTiltModeKeyboard();
}

bool TutorialGameBase::OnOffsetModeToggle() {
    _tutorialGameUIManager->ToggleAnimationPanelsRoot();
    // The buttons switch the mode before the events, unlike the keys, so handlers here see the new
    // mode. The result is kept for the return.
    const bool entered = GoalGameBase::OnOffsetModeToggle();
    OnOffsetModeConfirmedAction.Invoke();
    OnOffsetModeOpenedAction.Invoke();
    return entered;
}

void TutorialGameBase::OnTiltModeToggle() {
    _tutorialGameUIManager->ToggleAnimationPanelsRoot();
    GoalGameBase::OnTiltModeToggle();
    OnTiltModeConfirmedAction.Invoke();
    OnTiltModeOpenedAction.Invoke();
}

void TutorialGameBase::OnOffsetReset() {
    GoalGameBase::OnOffsetReset();
    // A reset counts as confirming the offset, but opens nothing and leaves the panels' root
    // alone.
    OnOffsetModeConfirmedAction.Invoke();
}

void TutorialGameBase::OnGhostBallShown(int ball) {
    GoalGameBase::OnGhostBallShown(ball);
    OnGhostBallShownAction.Invoke();
}

float TutorialGameBase::directionArrowsPan() const {
    // Zero is also a real direction, so this value alone does not tell whether arrows exist;
    // ArrowsMatch tests that first. With arrows, a yaw of 0 gives 90 degrees and a yaw of 90 gives
    // 0.
    if (!_directionArrows) return 0.0f;
    return WrapPan((90.0f - _directionArrows->transform().eulerAngles().y) * kDegToRad);
}

float TutorialGameBase::targetTilt() const { return _targetTiltAngle * kDegToRad; }

bool TutorialGameBase::precieseWheelMode() const {
    const GameCore::Controllers::PlayerController* controller = playerController();
    return controller && controller->precieseWheelMode();
}

bool TutorialGameBase::ArrowsMatch(float cuePan) {
    if (!_directionArrows || _currentState == AroundState()) return false;
    if (std::fabs(directionArrowsPan() - cuePan) <= DIRECTION_TOLERANCE) {
        // Each matching call adds one frame's time, so this is a check with a side effect, meant
        // to be asked once a frame. One call outside the tolerance starts the wait again: 0.9
        // seconds on target, then a miss, counts for nothing.
        _timeOnArrowsDirection += Engine::Time::deltaTime();
        return _timeOnArrowsDirection > _minTimeOnArrowsDirection;
    }
    _timeOnArrowsDirection = 0.0f;
    return false;
}

bool TutorialGameBase::ArrowsMatchWithWheel(float cuePan) {
    // While the wheel is required but off, ArrowsMatch is not reached, so the timer neither grows
    // nor resets.
    return (precieseWheelMode() || !_preciseWheelIsImportant) && ArrowsMatch(cuePan);
}

bool TutorialGameBase::CheckCueMatchToDirectionArrows(float cuePan) { return ArrowsMatch(cuePan); }

bool TutorialGameBase::CheckTiltAngleToTargetValue(float cueTilt) {
    if (_targetTiltAngle == 0.0f) return false;
    // A target of 30 degrees is about 0.524 rad and accepts tilts from about 0.474 to 0.574.
    return std::fabs(targetTilt() - cueTilt) <= TILT_TOLERANCE;
}

bool TutorialGameBase::CheckOffsetToTargetPoint(glm::vec2 offsetPoint) {
    const glm::vec2 target = _targetOffsetPoint;
    if (target.x * target.x + target.y * target.y < kNoOffsetTarget) return false;
    const glm::vec2 d = offsetPoint - target;
    // The tolerance is a circle: a tip 0.15 off on both axes is about 0.212 away and misses,
    // though each axis alone would pass.
    return std::sqrt(d.x * d.x + d.y * d.y) <= OFFSET_TOLERANCE;
}

bool TutorialGameBase::CheckPowerToTargetValue(float power) {
    if (_targetPower == 0.0f) return false;
    return std::fabs(_targetPower - power) <= POWER_TOLERANCE;
}

void TutorialGameBase::Raise(Action action) {
    switch (action) {
        case Action::CueOverRightDirection: OnCueOverRightDirectionAction.Invoke(); break;
        case Action::AimingProcessed: OnAimingProcessedAction.Invoke(); break;
        case Action::PreciseAimingProcessed: OnPreciseAimingProcessedAction.Invoke(); break;
        case Action::AroundProcessed: OnAroundProcessedAction.Invoke(); break;
        case Action::ZoomProcessed: OnZoomProcessedAction.Invoke(); break;
        case Action::TiltToTargetAngleSet: OnTiltToTargetAngleSetAction.Invoke(); break;
        case Action::TiltToTargetAngleMissed: OnTiltToTargetAngleMissedAction.Invoke(); break;
        case Action::OffsetToCorrectPointSet: OnOffsetToCorrectPointSetAction.Invoke(); break;
        case Action::OffsetToCorrectPointMissed: OnOffsetToCorrectPointMissedAction.Invoke(); break;
    }
}

void TutorialGameBase::DisposeActions() {
    // The list is kept by hand. An event added to the class must be added here too, or its
    // handlers outlive the last step.
    for (Engine::Event<>* e :
         {&OnAimingProcessedAction, &OnPreciseAimingProcessedAction, &OnPowerSetAction, &OnAroundProcessedAction,
          &OnZoomProcessedAction, &OnGhostBallShownAction, &OnGhostBallSetToCenterAction, &OnOffsetModeOpenedAction,
          &OnOffsetModeConfirmedAction, &OnTiltModeOpenedAction, &OnTiltModeConfirmedAction,
          &OnOffsetToCorrectPointSetAction, &OnOffsetToCorrectPointMissedAction, &OnTiltToTargetAngleSetAction,
          &OnTiltToTargetAngleMissedAction, &OnCueOverRightDirectionAction})
        e->Clear();
}

bool TutorialGameBase::BallInPocket(int index, int pocket) const {
    const GameCore::Balls::BallsBase* set = balls();
    // An index outside the set, or no set at all, counts as not pocketed.
    if (!set || index < 0 || index >= set->count()) return false;
    const GameCore::Balls::BallBase& ball = set->ball(index);
    return ball.state() == GameCore::Balls::BallBase::POCKET && ball.pocketNumber() == pocket;
}

int TutorialGameBase::PocketedCount() const {
    const GameCore::Balls::BallsBase* set = balls();
    return set ? static_cast<int>(set->ballsPocket().size()) : 0;
}

// The relay asks the game for its interface on each call and keeps no pointer of its own, so it
// follows a changed interface.
bool TutorialGameBase::InterfaceRelay::blockedOverlay() const { return _game.gameUIManageer()->blockedOverlay(); }

void TutorialGameBase::InterfaceRelay::SetPrecieseWheelOffset(float dy) {
    _game.gameUIManageer()->SetPrecieseWheelOffset(dy);
}

void TutorialGameBase::InterfaceRelay::SetTiltAngle(float degrees) { _game.gameUIManageer()->SetTiltAngle(degrees); }

void TutorialGameBase::InterfaceRelay::SetPowerValue(float power) {
    _game.gameUIManageer()->SetPowerValue(power);
    // Raised after the display is updated, and on every call, even when the power is the same as
    // before.
    _game.OnPowerSetAction.Invoke();
}

}  // namespace Korvu::Game::Tutorial
