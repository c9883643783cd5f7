/*
 * Holds the orbit as plain numbers in mm (camera, target and the pitch drx) and routes input to
 * one current state. Create adds the component and runs Init, which must come before any other use
 * because it builds the states and enters idle. Each frame Update passes to the current state, and
 * every state change goes through Enter. TweenCamera animates only the numbers; the scene camera
 * moves when UpdateCameraScenePosition and LookAtTarget are called.
 */
#include "controller/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "core/BallsBase.h"
#include "cue/CueBase.h"
#include "cue/CueTweener.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "physics/TableBase.h"
#include "utils/Assert.h"
#include "utils/Log.h"

namespace Korvu::GameCore::Controllers {

namespace {

constexpr float kScale = Core::KORVU_WORLD_SCALE;

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Moves the camera, target and pitch from where they are to `state`, eased in and out.
Engine::Routine CameraMove(PlayerController* controller, CameraState state, float delay, float duration,
                           OnTweenCompleteCallback onComplete) {
    Utils::Log::Push("BEGIN");
    co_await Engine::Seconds{delay};
    Utils::Log::Push("AFTER DELAY");
    // The start is read after the delay, so changes made to the orbit while waiting are kept as
    // the starting point.
    const glm::vec3 fromPosition = controller->cameraPositionInKorvuUnits();
    const glm::vec3 fromTarget = controller->targetPositionInKorvuUnits();
    const float fromDrx = controller->drx();
    double t = 0.0;
    while (true) {
        t += Engine::Time::deltaTime();
        // A zero duration skips the easing and lands on the target in the first pass.
        const float e = duration > 0.0f
                            ? Clamp01(static_cast<float>(Cue::CubicEasing::EaseInOut(t, 0.0, 1.0, duration)))
                            : 1.0f;
        controller->setCameraPositionInKorvuUnits(fromPosition + (state.cameraPosition - fromPosition) * e);
        controller->setTargetPositionInKorvuUnits(fromTarget + (state.cameraTargetPosition - fromTarget) * e);
        controller->setDrx(fromDrx + (state.drx - fromDrx) * e);
        co_await Engine::NextFrame{};
        // Tested after the frame: with a duration of 0.5 s and frames of 0.2 s, the passes run at
        // 0.2, 0.4 and 0.6, and the callback follows one frame after the last.
        if (t > duration) break;
    }
    if (onComplete) onComplete();
}

}  // namespace

// Without a core the default view answers as if there were no top view.
bool PlayerController::CoreGameView::topViewIsActive() const { return core && core->topViewActive(); }

Engine::Camera* PlayerController::CoreGameView::cameraTop() const {
    return core ? core->environment().topCamera : nullptr;
}

void PlayerController::CoreGameView::Hit(float power) {
    if (core) core->Hit(power);
}

PlayerController::PlayerController() = default;
PlayerController::~PlayerController() = default;

PlayerController* PlayerController::Create(Core& core, Engine::GameObject& cameraObject,
                                           Engine::Transform* cueOrientationTemplate) {
    auto* controller = cameraObject.AddComponent<PlayerController>();
    controller->Init(&core, cueOrientationTemplate);
    return controller;
}

void PlayerController::Install(CoreEnvironment& environment) {
    environment.createPlayerController = [](Core& core, Engine::GameObject& cameraObject,
                                            Engine::Transform* cueOrientationTemplate) -> PlayerControllerView* {
        return Create(core, cameraObject, cueOrientationTemplate);
    };
}

// Builds every state before entering idle, since the states are reached through this controller's
// pointers. A template with a child then replaces the default orbit.
void PlayerController::Init(Core* core, Engine::Transform* cueOrientationTemplate) {
    // The core makes its controller once its table, ball set and cue exist.
    KORVU_ASSERT(core && core->table() && core->balls() && core->cue());
    _core = core;
    _coreGame.core = core;
    _transform = &gameObject()->transform();
    _mainCamera = gameObject()->GetComponent<Engine::Camera>();
    if (!_mainCamera) _mainCamera = Engine::Camera::main();

    _lastView = ControllerSavedData{};
    _idleState = std::make_unique<ControllerIdleState>(this);
    _aroundState = std::make_unique<ControllerAroundState>(this);
    _aimingState = std::make_unique<ControllerAimingState>(this);
    _tiltState = std::make_unique<ControllerTiltState>(this);
    _offsetState = std::make_unique<ControllerOffsetState>(this);
    _cueDragState = std::make_unique<ControllerCueDragState>(this);
    _shootState = std::make_unique<ControllerShootState>(this);
    _timeStopState = std::make_unique<ControllerStopState>(this);
    _currentState = nullptr;

    const float r = core->balls()->radius();
    _cameraPositionInKorvuUnits = glm::vec3(0.0f, 400.0f, -3000.0f);
    _targetPositionInKorvuUnits = glm::vec3(0.0f);
    _cameraOnBallPositionInKorvuUnits = glm::vec3(0.0f, 400.0f - r, 2000.0f);
    ChangeState(IdleState());

    if (cueOrientationTemplate && cueOrientationTemplate->childCount() > 0) {
        const Engine::Transform* child = cueOrientationTemplate->GetChild(0);
        const float yaw = child->eulerAngles().y;
        const glm::quat q = glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f));
        // Turns the default offset about the vertical axis: a yaw of 90 degrees takes (0, 400,
        // -3000) to (-3000, 400, 0), which for a target at the origin becomes (-3300, 440, 0)
        // below.
        const glm::vec3 rotated = q * _cameraPositionInKorvuUnits;
        _targetPositionInKorvuUnits = child->position() / kScale;
        _cameraPositionInKorvuUnits = (_targetPositionInKorvuUnits + rotated) * 1.1f;
        _cameraOnBallPositionInKorvuUnits = glm::vec3(0.0f, 800.0f - r, 2000.0f);
    }
}

// Only the pointer is kept, so the view must stay alive until it is replaced or reset with null.
void PlayerController::SetGameView(ControllerGameView* game) { _game = game ? game : &_coreGame; }

void PlayerController::SetInterfaceView(ControllerInterfaceView* interfaceView) {
    _interface = interfaceView ? interfaceView : &_silentInterface;
}

// Leaves the old state before recording the new one. The callers run EnterState afterwards, so a
// state being entered already finds itself as the current one.
void PlayerController::Enter(ControllerBaseState* state) {
    KORVU_ASSERT(state);
    if (_currentState) _currentState->ExitState();
    _currentState = state;
}

void PlayerController::ChangeState(ControllerBaseState* state) {
    Enter(state);
    state->EnterState();
}

void PlayerController::ChangeState(ControllerBaseState* state, CallBackControllerStateEntered callBack) {
    // Asking for the state already running only calls back; it is not left and entered again. The
    // other overloads do restart it, which lets MoveToBall go from one ball to another while
    // aiming.
    if (state && state == _currentState) {
        if (callBack) callBack();
        return;
    }
    Enter(state);
    state->EnterState(std::move(callBack));
}

void PlayerController::ChangeState(ControllerBaseState* state, int ballIndex, CallBackControllerStateEntered callBack) {
    Enter(state);
    state->EnterState(ballIndex, std::move(callBack));
}

void PlayerController::Around(CallBackControllerStateEntered callBack) { ChangeState(AroundState(), std::move(callBack)); }

void PlayerController::MoveToBall(int index, CallBackControllerStateEntered callBack) {
    ChangeState(AimingState(), index, std::move(callBack));
}

// Create initialises the controller at once, so from then on it is always in one of its states.
ControllerBaseState& PlayerController::state() const {
    KORVU_ASSERT(_currentState);
    return *_currentState;
}

void PlayerController::Preciese() { state().PrecieseWheelOn(); }

void PlayerController::ResetToDefaults() { state().ResetToDefaults(); }

void PlayerController::Update() { state().Update(); }

float PlayerController::tableLength() const { return _core->table()->length(); }

// Angle in radians around the vertical axis, from the target to the camera: the default camera at
// (0, 400, -3000) gives -pi/2.
float PlayerController::pan() const {
    const glm::vec3 d = _cameraPositionInKorvuUnits - _targetPositionInKorvuUnits;
    return std::atan2(d.z, d.x);
}

float PlayerController::tilt() const {
    const glm::vec3 d = _cameraPositionInKorvuUnits - _targetPositionInKorvuUnits;
    const float distance = glm::length(d);
    // Camera and target at the same point have no direction; returning 0 avoids dividing by zero.
    if (!(distance > 0.0f)) return 0.0f;
    const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
    // Rounding can push the ratio just above 1, where acos would give NaN. For the default camera
    // it is 3000 / 3026.5, about 7.6 degrees.
    return std::acos(std::min(horizontal / distance, 1.0f));
}

float PlayerController::radius() const { return glm::length(_cameraPositionInKorvuUnits - _targetPositionInKorvuUnits); }

// Init has taken the camera object's transform.
bool PlayerController::UpdateCameraScenePosition() {
    KORVU_ASSERT(_transform);
    const glm::vec3 scenePosition = _cameraPositionInKorvuUnits * kScale;
    const glm::vec3 d = _transform->position() - scenePosition;
    // Squared distance, so a move under 0.00001 scene units counts as none. The field of view is
    // then left alone too, even if the target moved.
    if (glm::dot(d, d) < 1e-10f) return false;
    _transform->setPosition(scenePosition);
    if (_mainCamera) {
        const float far = 1.5f * tableLength() - 2000.0f;
        // The view widens from 28 to 34 degrees as the radius grows past 2000 mm. A 3000 mm table
        // gives a far value of 2500, so a radius of 3250 gives k = 0.5 and 31 degrees.
        const float k = far > 0.0f ? Clamp01(std::max(radius() - 2000.0f, 0.0f) / far) : 0.0f;
        _mainCamera->setFieldOfView(28.0f + 6.0f * k);
    }
    return true;
}

void PlayerController::LookAtTarget() {
    KORVU_ASSERT(_transform);
    _transform->LookAt(_targetPositionInKorvuUnits * kScale);
    // The pitch must follow LookAt, because it is added to the direction LookAt has just set.
    _transform->Rotate(glm::vec3(1.0f, 0.0f, 0.0f), _drx);
}

void PlayerController::SaveLastView() {
    _lastView.position = _cameraPositionInKorvuUnits;
    _lastView.target = _targetPositionInKorvuUnits;
    _lastView.drx = _drx;
}

// Changes the numbers only. A camera move still running writes over them on its next pass.
void PlayerController::RestoreLastView() {
    _cameraPositionInKorvuUnits = _lastView.position;
    _targetPositionInKorvuUnits = _lastView.target;
    _drx = _lastView.drx;
}

void PlayerController::TweenCamera(const CameraState& cameraTargetState, float delay, float duration,
                                   OnTweenCompleteCallback onComplete) {
    StopAllRoutines();
    // CameraMove takes the state by value, so its copy outlives the caller's reference while the
    // routine is suspended.
    StartRoutine(CameraMove(this, cameraTargetState, delay, duration, std::move(onComplete)));
}

}  // namespace Korvu::GameCore::Controllers
