/*
 * Turns pointer input into an eased orbit of the camera, or into changes of the cue, one
 * controller state at a time. Drags and zooms only move the target pan, tilt and radius;
 * UpdateCamera brings the current values after them and places the camera. The around state, and
 * aiming at a given ball, first fly the camera to its place and take no input until it arrives,
 * when the orbit is read back from the controller. A cue drag ends in aiming or in a shot, and the
 * shot gets its power from the distance the drag left.
 */
#include "controller/ControllerStates.h"

#include <algorithm>
#include <cmath>

#include "controller/PlayerController.h"
#include "controller/PointerDrag.h"
#include "core/BallsBase.h"
#include "cue/CueBase.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "utils/Assert.h"
#include "utils/Log.h"

namespace Korvu::GameCore::Controllers {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kAimingMaxTilt = 0.69813174f;  // 40 degrees
constexpr float kAroundMaxTilt = 0.40142575f;  // 23 degrees
// How far a drag tilts the cue or moves its tip, in degrees per pixel of touch and per unit of
// the mouse axes (the tip offset takes the radians as fractions of the ball's radius).
constexpr float kCueTouchDegrees = 0.1f;
constexpr float kCueMouseDegrees = 6.0f;

using Engine::Input;

// Unlike std::clamp, defined when lo > hi: below lo gives lo, otherwise above hi gives hi.
float Clamp(float v, float lo, float hi) {
    // The radius limits start at 700 and 0, so until a state sets the upper one the bounds are
    // crossed: 500 then gives 700 and 800 gives 0.
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

bool ShiftHeld() { return Input::IsKeyHeld(Engine::Key::LeftShift); }

// The top view turns the cue with a drag round the cue ball: the side of the ball the pointer is
// on decides the direction. `speed` is degrees per unit of the drag.
float TopViewTurn(const PointerDrag& drag, glm::vec2 ball, float speed) {
    // Touch gives the horizontal part of the drag full weight and the vertical part half; the
    // mouse swaps the two. For a touch at larger x and y than the ball, a drag of (4, 2) at speed
    // 0.1 turns 0.4 - 0.1 = 0.3 degrees. A pointer level with the ball counts as the lower x or y
    // side.
    const float above = drag.position.y > ball.y ? 1.0f : -1.0f;
    const float right = drag.position.x > ball.x ? -1.0f : 1.0f;
    if (drag.touch()) return above * speed * drag.delta.x + right * speed * drag.delta.y * 0.5f;
    return right * speed * drag.delta.y + above * speed * drag.delta.x * 0.5f;
}

// A controller is made by a core that has built its ball set and its cue.
Core& CoreOf(const PlayerController* controller) {
    Core* core = controller->core();
    KORVU_ASSERT(core && core->balls() && core->cue());
    return *core;
}
Balls::BallsBase& BallsOf(const PlayerController* controller) { return *CoreOf(controller).balls(); }
Cue::CueBase& CueOf(const PlayerController* controller) { return *CoreOf(controller).cue(); }

// The cue ball on the screen of the top camera; the screen centre without one.
glm::vec2 CueballOnTopScreen(const PlayerController& controller) {
    Engine::Camera* top = controller.game().cameraTop();
    if (!top)
        return glm::vec2(static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())) * 0.5f;
    return glm::vec2(top->WorldToScreenPoint(BallsOf(&controller).cueballPosition()));
}

}  // namespace

// --- base -----------------------------------------------------------------------------------

void ControllerBaseState::Label(const char* label) { _controller->ReportStateLabel(label); }

void ControllerBaseState::LeaveState() {
    Label("None");
    _stateEntered = false;
}

void ControllerBaseState::TakePresentGeometry() {
    // Targets and current values are made equal, so UpdateCamera has nothing to do until input
    // arrives. A stale target would pull the camera back to an earlier orbit.
    _targetPan = _currentPan = _controller->pan();
    _targetTilt = _currentTilt = _controller->tilt();
    _targetRadius = _currentRadius = _controller->radius();
}

void ControllerBaseState::ProcessMouseEvents() {
    // Returning here also skips UpdateCamera, so an unfinished easing pauses under the overlay and
    // goes on afterwards.
    if (_controller->interfaceView().blockedOverlay()) return;
    const float s = ShiftHeld() ? PRECIESE_SPEED_COEF : 1.0f;
    const float k = _addSensetiveCoef;
    const bool topView = _controller->topView();
    const bool mobile = Input::isMobilePlatform();

    if (mobile && Input::touchCount() >= 2) {
        // Two fingers pinch the zoom.
        if (!topView) {
            const Engine::Touch& a = Input::touch(0);
            const Engine::Touch& b = Input::touch(1);
            const float now = glm::length(a.position - b.position);
            // Taking each finger's last movement away gives the gap of the previous frame. Fingers
            // going from 200 to 250 pixels apart pass 50 * 0.002 = 0.1, which shortens the radius
            // by a twentieth of the table length.
            const float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
            ZoomCamera((now - before) * 0.002f);
        }
    } else if (!mobile || Input::touchCount() == 1) {
        if (const PointerDrag drag = PointerDrag::ThisFrame(); drag.held()) {
            // When the drag's speed is TOUCH_SPEED this is 0.1 * 1.25 = 0.125 degrees per pixel,
            // or 0.00375 with Shift held.
            const float speed = s * k * drag.Speed(TOUCH_SPEED, MOUSE_SPEED);
            if (topView)
                OrbitCamera(TopViewTurn(drag, CueballOnTopScreen(*_controller), speed), 0.0f);
            else
                OrbitCamera(speed * drag.delta.x, speed * drag.delta.y * 0.5f);
        }
        if (!mobile && !topView) ZoomCamera(Input::GetAxis("Mouse ScrollWheel"));
    }
    // Needed in frames without input too, so that the easing runs on after the pointer is
    // released. A frame with a drag eases twice, since OrbitCamera makes the same call.
    UpdateCamera();
}

void ControllerBaseState::ProcessWheelPrecieseMovement() {
    if (_controller->interfaceView().blockedOverlay()) return;
    // A second finger pauses the wheel.
    if (Input::isMobilePlatform() && Input::touchCount() > 1) return;
    // Letting go ends it; on a mobile platform only the finger counts.
    const PointerDrag drag = PointerDrag::ThisFrame();
    if (!drag.held() || (Input::isMobilePlatform() && !drag.touch())) {
        _precieseWheelMode = false;
        return;
    }
    // Only vertical movement counts. At a speed of 0.1, a delta.y of 10 gives a = -1: the pan
    // target grows by 0.03 degrees and the wheel is given an offset of -0.12.
    const float a = -drag.Speed(TOUCH_SPEED, MOUSE_SPEED) * drag.delta.y;
    if (!std::isfinite(a)) return;
    OrbitCamera(a * 0.03f, 0.0f);
    _controller->interfaceView().SetPrecieseWheelOffset(a * 0.03f * 4.0f);
}

void ControllerBaseState::OrbitCamera(float dx, float dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    ControllerTutorialView* tutorial = _controller->tutorial();
    // The pan is not wrapped to one turn. Wrapping the target alone would make UpdateCamera ease
    // almost a full circle the other way.
    _targetPan += -dx * kDegToRad;
    // Close enough to the tutorial's arrows, the target snaps to their exact pan before the camera
    // is moved.
    if (tutorial && tutorial->CheckCueMatchToDirectionArrows(_targetPan)) {
        _targetPan = tutorial->directionArrowsPan();
        tutorial->Raise(ControllerTutorialView::Action::CueOverRightDirection);
    }
    _targetTilt = Clamp(_targetTilt - dy * kDegToRad, _minTilt, _maxTilt);
    UpdateCamera();
    // A held pointer that does not move still gets here with zeros; the threshold, in degrees,
    // keeps that from counting as a tutorial step.
    if (tutorial && std::sqrt(dx * dx + dy * dy) > 0.01f) {
        if (this == _controller->AimingState())
            tutorial->Raise(_precieseWheelMode ? ControllerTutorialView::Action::PreciseAimingProcessed
                                               : ControllerTutorialView::Action::AimingProcessed);
        else if (this == _controller->AroundState())
            tutorial->Raise(ControllerTutorialView::Action::AroundProcessed);
    }
}

void ControllerBaseState::ZoomCamera(float delta) {
    if (delta == 0.0f || !std::isfinite(delta)) return;
    // A positive delta brings the camera nearer: with a table length of 3000, a delta of 0.1 takes
    // 150 off the radius. Only the target changes here, and the camera follows at the next
    // UpdateCamera.
    _targetRadius = Clamp(_targetRadius - 0.5f * _controller->tableLength() * delta, _minRadius, _maxRadius);
    if (ControllerTutorialView* tutorial = _controller->tutorial())
        tutorial->Raise(ControllerTutorialView::Action::ZoomProcessed);
}

void ControllerBaseState::UpdateCamera() {
    if (_targetRadius == _currentRadius && _targetPan == _currentPan && _targetTilt == _currentTilt) return;
    // Each call closes a fifth of the gap, so a gap of 1 becomes 0.8, then 0.64. The rate goes by
    // calls, not by elapsed time.
    _currentRadius += (_targetRadius - _currentRadius) * _factor;
    _currentPan += (_targetPan - _currentPan) * _factor;
    _currentTilt += (_targetTilt - _currentTilt) * _factor;
    // Easing by a fraction only creeps toward the target. Once all three gaps are under 0.001 the
    // values are made equal, which lets the exact comparison at the top stop the work.
    if (std::abs(_targetRadius - _currentRadius) < 0.001f && std::abs(_targetPan - _currentPan) < 0.001f &&
        std::abs(_targetTilt - _currentTilt) < 0.001f) {
        _currentRadius = _targetRadius;
        _currentPan = _targetPan;
        _currentTilt = _targetTilt;
    }
    // A unit vector from the target to the camera: pan runs from +x toward +z, and tilt lifts it
    // toward +y. Its length stays 1, so _currentRadius is the true distance.
    const glm::vec3 orbit(std::cos(_currentPan) * std::cos(_currentTilt), std::sin(_currentTilt),
                          std::sin(_currentPan) * std::cos(_currentTilt));
    _controller->setCameraPositionInKorvuUnits(_controller->targetPositionInKorvuUnits() + _currentRadius * orbit);
    CueOf(_controller).UpdateCueOrientation();
}

// --- idle -----------------------------------------------------------------------------------

void ControllerIdleState::EnterState() {
    Label("Idle");
    _stateEntered = true;
}

void ControllerIdleState::ExitState() { LeaveState(); }

// --- around ---------------------------------------------------------------------------------

void ControllerAroundState::EnterState(CallBackControllerStateEntered callBack) {
    Label("To Around");
    _stateEntered = false;
    _callBackControllerStateEntered = std::move(callBack);

    const float length = _controller->tableLength();
    glm::vec3 back(0.0f, 0.0f, -1.0f);  // looking straight down: the near end
    // The reverse of the view direction, flattened to the floor and scaled to length 1, keeps the
    // camera on the side it looks from. Looking along +x and down gives (-1, 0, 0), so the move
    // ends 1.25 table lengths out on the -x side. Straight down leaves no horizontal part to
    // divide by, hence the default.
    const glm::vec3 f = -_controller->gameObject()->transform().forward();
    const float h = std::sqrt(f.x * f.x + f.z * f.z);
    if (h > 0.00001f) back = glm::vec3(f.x / h, 0.0f, f.z / h);
    _targetCameraState.cameraPosition = glm::vec3(back.x * 1.25f * length, 1000.0f, back.z * 1.25f * length);
    _targetCameraState.cameraTargetPosition = glm::vec3(0.0f);
    _targetCameraState.drx = 0.0f;

    const bool topView = _controller->topView();
    Cue::CueBase& cue = CueOf(_controller);
    // With no cue in sight, or in the top view, there is no hiding to watch, so the camera move is
    // not held back for it.
    const bool immediate = !cue.visible() || topView;
    cue.Hide(immediate, nullptr);
    BallsOf(_controller).Idle();
    _controller->TweenCamera(_targetCameraState, immediate ? 0.0f : 0.5f, topView ? 0.0f : 1.9f,
                             [this] { OnCameraArrived(); });
}

void ControllerAroundState::OnCameraArrived() {
    Label("Around");
    // Has to wait for the arrival: the orbit is taken from where the camera stands now, and input
    // then continues from there without a jump.
    TakePresentGeometry();
    _maxTilt = kAroundMaxTilt;
    _maxRadius = 1.5f * _controller->tableLength();
    _stateEntered = true;
    // Called through a copy because the callback may change the state, and ExitState clears the
    // member while the function would still be running. The entered flag is set first, so a
    // callback that leaves the state has the last word on it.
    if (auto callBack = _callBackControllerStateEntered) callBack();
}

void ControllerAroundState::Update() {
    const bool dragOver = BallsOf(_controller).dragMouseOver();
    if (_stateEntered && !dragOver) ProcessMouseEvents();
    // Position and direction are refreshed whether or not the state has been entered, so the view
    // stays on the target during the flight as well.
    _controller->UpdateCameraScenePosition();
    _controller->LookAtTarget();
    CueOf(_controller).Cut(false);
}

void ControllerAroundState::ExitState() {
    LeaveState();
    _callBackControllerStateEntered = nullptr;
}

// --- aiming ---------------------------------------------------------------------------------

void ControllerAimingState::SetLimits() {
    // Aiming allows a steeper view than the around state, 40 degrees against 23, but a shorter
    // reach, 1.1 table lengths against 1.5. The lower limits stay those of the base.
    _maxTilt = kAimingMaxTilt;
    _maxRadius = 1.1f * _controller->tableLength();
}

void ControllerAimingState::EnterState() {
    Label("Aiming");
    // Starts from the camera's present place, with no flight, no showing of the cue and no
    // callback, so input counts from the next Update.
    TakePresentGeometry();
    SetLimits();
    _stateEntered = true;
}

void ControllerAimingState::EnterState(int ballIndex, CallBackControllerStateEntered callBack) {
    Label("To Aiming");
    _stateEntered = false;
    _callBackControllerStateEntered = std::move(callBack);

    const float pan = _controller->pan();
    // The height and horizontal distance last used on a ball are kept and only swung to the
    // present pan. An offset of (300, 200, 400) has r = 500, so at pan 0 the camera goes to the
    // ball's position plus (500, 200, 0).
    const glm::vec3 onBall = _controller->cameraOnBallPositionInKorvuUnits();
    const float r = std::sqrt(onBall.x * onBall.x + onBall.z * onBall.z);
    const glm::vec3 b = BallsOf(_controller).ball(ballIndex).body().position();
    CameraState state;
    state.cameraPosition = glm::vec3(b.x + std::cos(pan) * r, b.y + onBall.y, b.z + std::sin(pan) * r);
    state.cameraTargetPosition = b;
    state.drx = -6.0f;
    // At least 0.6, plus a share for the distance that stops growing at 1200: a move of 600 takes
    // 0.4 + 0.6 = 1.0, and one of 3000 takes 1.4.
    const float duration = _controller->topView()
                               ? 0.0f
                               : std::min(glm::length(_controller->cameraPositionInKorvuUnits() - state.cameraPosition) / 1500.0f,
                                          0.8f) + 0.6f;
    _controller->TweenCamera(state, 0.0f, duration, [this] { OnCameraArrived(); });
}

void ControllerAimingState::OnCameraArrived() {
    TakePresentGeometry();
    SetLimits();
    // Input opens here, before the cue has appeared; the label and the callback wait for
    // OnCueShown.
    _stateEntered = true;
    CueOf(_controller).Show(false, [this] { OnCueShown(); });
}

void ControllerAimingState::OnCueShown() {
    Label("Aiming");
    CoreOf(_controller).ClearTrails();
    _stateEntered = true;
    if (auto callBack = _callBackControllerStateEntered) callBack();
}

void ControllerAimingState::PrecieseWheelOn() { _precieseWheelMode = true; }

void ControllerAimingState::Update() {
    if (_stateEntered) {
        if (_precieseWheelMode)
            ProcessWheelPrecieseMovement();
        else
            ProcessMouseEvents();
    }
    if (!_controller->UpdateCameraScenePosition()) return;
    CueOf(_controller).Cut(true);
    _controller->LookAtTarget();
    // Stored for the next entry with a ball index, which rebuilds the same height and distance
    // from it. When the scene position is not updated, the return above keeps the earlier offset.
    _controller->setCameraOnBallPositionInKorvuUnits(_controller->cameraPositionInKorvuUnits() -
                                                     _controller->targetPositionInKorvuUnits());
}

void ControllerAimingState::ExitState() {
    LeaveState();
    _callBackControllerStateEntered = nullptr;
}

// --- tilt -----------------------------------------------------------------------------------

void ControllerTiltState::EnterState() {
    Label("Tilt");
    _controller->interfaceView().SetTiltAngle(CueOf(_controller).tiltAngle());
    _stateEntered = true;
}

void ControllerTiltState::ResetToDefaults() {
    Cue::CueBase& cue = CueOf(_controller);
    cue.setTilt(0.0f);
    _controller->interfaceView().SetTiltAngle(cue.tiltAngle());
    // Run at once so that the tutorial judges the reset value in the same frame; a drag still held
    // is added on top of it.
    Update();
}

void ControllerTiltState::Update() {
    Cue::CueBase* cue = &CueOf(_controller);
    // The angle is kept in radians: 10 pixels at 0.1 degrees each add 1 degree, about 0.0175.
    if (const PointerDrag drag = PointerDrag::ThisFrame(); drag.held())
        cue->setTilt(cue->tilt() + drag.delta.y * drag.Speed(kCueTouchDegrees, kCueMouseDegrees) / 180.0f * kPi);
    if (ControllerTutorialView* tutorial = _controller->tutorial()) {
        if (tutorial->CheckTiltAngleToTargetValue(cue->tilt())) {
            cue->setTilt(tutorial->targetTilt());
            tutorial->Raise(ControllerTutorialView::Action::TiltToTargetAngleSet);
        } else {
            tutorial->Raise(ControllerTutorialView::Action::TiltToTargetAngleMissed);
        }
    }
    _controller->interfaceView().SetTiltAngle(cue->tiltAngle());
}

void ControllerTiltState::ExitState() { LeaveState(); }

// --- offset ---------------------------------------------------------------------------------

void ControllerOffsetState::EnterState() {
    Label("Offset");
    // Update writes the offset to the cue in every frame, so without this the first one would
    // replace the cue's present offset with old values.
    _dx = CueOf(_controller).offset().x;
    _dy = CueOf(_controller).offset().y;
    _stateEntered = true;
}

void ControllerOffsetState::ResetToDefaults() {
    _dx = 0.0f;
    _dy = 0.0f;
    Update();
}

void ControllerOffsetState::Update() {
    if (const PointerDrag drag = PointerDrag::ThisFrame(); drag.held()) {
        const float speed = drag.Speed(kCueTouchDegrees, kCueMouseDegrees);
        _dx += drag.delta.x * speed / 180.0f * kPi;
        _dy += drag.delta.y * speed / 180.0f * kPi;
    }
    _dx = Clamp(_dx, -1.0f, 1.0f);
    _dy = Clamp(_dy, -1.0f, 1.0f);
    glm::vec2 offset(_dx, _dy);
    if (ControllerTutorialView* tutorial = _controller->tutorial()) {
        if (tutorial->CheckOffsetToTargetPoint(offset)) {
            // The snap goes into the local value only. _dx and _dy keep the dragged position, so
            // small movements add up and can carry the tip away from the target again.
            offset = tutorial->targetOffsetPoint();
            tutorial->Raise(ControllerTutorialView::Action::OffsetToCorrectPointSet);
        } else {
            tutorial->Raise(ControllerTutorialView::Action::OffsetToCorrectPointMissed);
        }
    }
    CueOf(_controller).Offset(offset);
}

void ControllerOffsetState::ExitState() { LeaveState(); }

// --- cue drag -------------------------------------------------------------------------------

void ControllerCueDragState::EnterState() {
    Label("Cue Drag");
    _stateEntered = true;
}

void ControllerCueDragState::Update() {
    if (!_stateEntered) return;
    Cue::CueBase* cue = &CueOf(_controller);
    if (Input::IsMouseButtonHeld(0)) {
        const PointerDrag drag = PointerDrag::ThisFrame();
        const float a = drag.delta.y * drag.Speed(TOUCH_SPEED, MOUSE_SPEED);
        // A drag with negative delta.y pulls the cue back: -10 at a speed of 0.1 gives a = -1 and
        // adds 10 to the distance.
        cue->setDistance(Clamp(cue->distance() - 10.0f * a, Cue::CueBase::MIN_DISTANCE, Cue::CueBase::MAX_DISTANCE));
        cue->Cut(true);
        float power = Cue::CueBase::PowerAtDistance(cue->distance());
        if (ControllerTutorialView* tutorial = _controller->tutorial();
            tutorial && tutorial->CheckPowerToTargetValue(power))
            power = tutorial->targetPower();
        _controller->interfaceView().SetPowerValue(power);
        return;
    }
    Utils::Log::Push("DIST", cue->distance());
    // Letting go within 20 of the rest distance cancels the stroke: the cue goes back to rest and
    // the power display to zero.
    if (cue->distance() <= Cue::CueBase::MIN_DISTANCE + 20.0f) {
        _controller->ChangeState(_controller->AimingState());
        cue->setDistance(Cue::CueBase::MIN_DISTANCE);
        _controller->interfaceView().SetPowerValue(0.0f);
    } else {
        // The distance is left alone here because the shoot state works out its power from it on
        // entry.
        _controller->ChangeState(_controller->ShootState());
    }
}

void ControllerCueDragState::ExitState() { LeaveState(); }

// --- shoot ----------------------------------------------------------------------------------

void ControllerShootState::EnterState() {
    Label("To Shoot");
    _cue = &CueOf(_controller);
    // Read before the animation starts, so that nothing the stroke does to the cue's distance can
    // change the power passed to Hit.
    _power = Cue::CueBase::PowerAtDistance(_cue->distance());
    _cue->AnimatedShoot([this] { OnStruck(); });
}

void ControllerShootState::OnStruck() {
    Label("Shoot");
    // The hit waits for the cue's callback instead of happening on entry, and stateEntered turns
    // true only once it has been made.
    _controller->game().Hit(_power);
    _stateEntered = true;
}

void ControllerShootState::ExitState() { LeaveState(); }

// --- stop -----------------------------------------------------------------------------------

void ControllerStopState::EnterState() {
    Label("Stop");
    _stateEntered = true;
    _controller->StopCameraMoves();
}

void ControllerStopState::ExitState() { LeaveState(); }

}  // namespace Korvu::GameCore::Controllers
