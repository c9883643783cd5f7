/*
 * Sets out one base class with empty entry, update and exit steps, and the states that override
 * those they need. The base also carries the shared orbit: input moves the target values, and the
 * current ones are eased after them. Only the around and aiming states drive that orbit from
 * Update; the tilt, offset and cue drag states work on the cue instead. The states hold a plain
 * pointer to their controller, which has to outlive them.
 */
#pragma once
// The player controller's states: each owns its orbit (pan, tilt, radius with their limits) and
// turns the frame's touch or mouse input into camera motion, cue elevation, tip offset or the
// pull-back of the cue.
#include <functional>

#include <glm/glm.hpp>

namespace Korvu::GameCore::Cue {
class CueBase;
}

namespace Korvu::GameCore::Controllers {

class PlayerController;

using CallBackControllerStateEntered = std::function<void()>;
using OnTweenCompleteCallback = std::function<void()>;

// The view saved at a strike, for the rewind.
struct ControllerSavedData {
    glm::vec3 position{0.0f};
    glm::vec3 target{0.0f};
    float drx = 0.0f;
};

// Where a camera move ends.
struct CameraState {
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraTargetPosition{0.0f};
    float drx = 0.0f;
};

class ControllerBaseState {
public:
    static constexpr float TOUCH_SPEED = 0.1f;
    static constexpr float MOUSE_SPEED = 3.0f;
    // Slows drags in ProcessMouseEvents to 3 percent while Shift is held; pinch and scroll zoom
    // are not affected.
    static constexpr float PRECIESE_SPEED_COEF = 0.03f;

    explicit ControllerBaseState(PlayerController* controller) : _controller(controller) {}
    virtual ~ControllerBaseState() = default;
    // Camera and cue callbacks capture the state's address, so a state must stay in place, and
    // alive, until they have run.
    ControllerBaseState(const ControllerBaseState&) = delete;
    ControllerBaseState& operator=(const ControllerBaseState&) = delete;

    // The caller has to pick the overload the state implements, as the others do nothing: the
    // around state, for one, reacts only to the form with a callback alone. An override also hides
    // its sibling overloads by name, so call them through the base type.
    virtual void EnterState() {}
    virtual void EnterState(CallBackControllerStateEntered /*callBack*/) {}
    virtual void EnterState(int /*ballIndex*/, CallBackControllerStateEntered /*callBack*/) {}
    virtual void EnterState(bool /*immidiate*/) {}
    virtual void ResetToDefaults() {}
    virtual void PrecieseWheelOn() {}
    virtual void Update() {}
    virtual void ExitState() {}

    void ProcessMouseEvents();
    void ProcessWheelPrecieseMovement();
    // dx, dy in degrees: dx turns the orbit, dy lowers it.
    void OrbitCamera(float dx, float dy);
    void ZoomCamera(float delta);
    void UpdateCamera();

    bool precieseWheelMode() const { return _precieseWheelMode; }
    bool stateEntered() const { return _stateEntered; }
    float minTilt() const { return _minTilt; }
    float maxTilt() const { return _maxTilt; }
    float minRadius() const { return _minRadius; }
    float maxRadius() const { return _maxRadius; }
    float targetRadius() const { return _targetRadius; }
    float targetPan() const { return _targetPan; }
    float targetTilt() const { return _targetTilt; }

protected:
    // Targets and current values of the orbit := the controller's present camera geometry.
    void TakePresentGeometry();
    // Reports the label to the debug overlay.
    void Label(const char* label);
    // The common exit: "None" to the overlay, not entered.
    void LeaveState();

    // False during a camera flight or a stroke still under way; the around, aiming and cue drag
    // states ignore input while it is.
    bool _stateEntered = false;
    CallBackControllerStateEntered _callBackControllerStateEntered;
    PlayerController* _controller;
    // Share of the remaining gap that one UpdateCamera call closes.
    float _factor = 0.2f;
    float _minTilt = 0.052359883f;  // 3 degrees
    float _maxTilt = 0.40142575f;   // 23 degrees
    float _minRadius = 700.0f;
    // Depends on the table length, so it stays 0 until the around or aiming state sets it.
    float _maxRadius = 0.0f;
    float _targetRadius = 0.0f;
    float _currentRadius = 0.0f;
    float _targetPan = 0.0f;
    float _currentPan = 0.0f;
    float _targetTilt = 0.0f;
    float _currentTilt = 0.0f;
    // Switched on by PrecieseWheelOn and off by ProcessWheelPrecieseMovement when the pointer is
    // let go; leaving the state does not clear it.
    bool _precieseWheelMode = false;
    float _addSensetiveCoef = 1.25f;
};

// Has no Update, so pointer input is ignored and the orbit rests.
class ControllerIdleState : public ControllerBaseState {
public:
    using ControllerBaseState::ControllerBaseState;
    void EnterState() override;
    void ExitState() override;
};

class ControllerAroundState : public ControllerBaseState {
public:
    using ControllerBaseState::ControllerBaseState;
    void EnterState(CallBackControllerStateEntered callBack) override;
    void Update() override;
    void ExitState() override;
    const CameraState& targetCameraState() const { return _targetCameraState; }

private:
    void OnCameraArrived();

    CameraState _targetCameraState;
};

class ControllerAimingState : public ControllerBaseState {
public:
    using ControllerBaseState::ControllerBaseState;
    void EnterState() override;
    void EnterState(int ballIndex, CallBackControllerStateEntered callBack) override;
    void PrecieseWheelOn() override;
    void Update() override;
    void ExitState() override;

private:
    void SetLimits();
    void OnCameraArrived();
    void OnCueShown();
};

class ControllerTiltState : public ControllerBaseState {
public:
    using ControllerBaseState::ControllerBaseState;
    void EnterState() override;
    void ResetToDefaults() override;
    void Update() override;
    void ExitState() override;
};

class ControllerOffsetState : public ControllerBaseState {
public:
    using ControllerBaseState::ControllerBaseState;
    void EnterState() override;
    void ResetToDefaults() override;
    void Update() override;
    void ExitState() override;
    glm::vec2 editedOffset() const { return {_dx, _dy}; }

private:
    float _dx = 0.0f;
    float _dy = 0.0f;
};

class ControllerCueDragState : public ControllerBaseState {
public:
    using ControllerBaseState::ControllerBaseState;
    void EnterState() override;
    void Update() override;
    void ExitState() override;
};

class ControllerShootState : public ControllerBaseState {
public:
    using ControllerBaseState::ControllerBaseState;
    void EnterState() override;
    void ExitState() override;
    // Zero before the first shot; afterwards it keeps the last shot's value, since leaving the
    // state does not reset it.
    float power() const { return _power; }

private:
    void OnStruck();

    float _power = 0.0f;
    Cue::CueBase* _cue = nullptr;
};

// Like the idle state it takes no input, but entering it also calls StopCameraMoves on the
// controller.
class ControllerStopState : public ControllerBaseState {
public:
    using ControllerBaseState::ControllerBaseState;
    void EnterState() override;
    void ExitState() override;
};

}  // namespace Korvu::GameCore::Controllers
