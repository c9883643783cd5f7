#pragma once
// What the player controller needs of the running game mode, of its in-game interface and, in a
// tutorial level, of the tutorial. The game sets them on the controller once it exists; until
// then the controller works with the defaults below.
#include <glm/glm.hpp>

namespace Korvu::Engine {
class Camera;
}

namespace Korvu::GameCore::Controllers {

// A tutorial level's checks, the values it snaps to, and the notifications the controller raises.
class ControllerTutorialView {
public:
    enum class Action {
        CueOverRightDirection,  // an orbit brought the aim onto the direction arrows
        AimingProcessed,        // a camera drag while aiming
        PreciseAimingProcessed, // a drag on the fine-aim wheel
        AroundProcessed,        // a camera drag in the overview
        ZoomProcessed,
        TiltToTargetAngleSet,
        TiltToTargetAngleMissed,
        OffsetToCorrectPointSet,
        OffsetToCorrectPointMissed,
    };

    virtual ~ControllerTutorialView() = default;
    virtual bool CheckCueMatchToDirectionArrows(float pan) = 0;
    virtual bool CheckTiltAngleToTargetValue(float tilt) = 0;
    virtual bool CheckOffsetToTargetPoint(glm::vec2 offset) = 0;
    virtual bool CheckPowerToTargetValue(float power) = 0;
    virtual float directionArrowsPan() const = 0;
    virtual float targetTilt() const = 0;
    virtual glm::vec2 targetOffsetPoint() const = 0;
    virtual float targetPower() const = 0;
    virtual void Raise(Action action) = 0;
};

// The running game mode.
class ControllerGameView {
public:
    virtual ~ControllerGameView() = default;
    virtual bool topViewIsActive() const { return false; }
    virtual Engine::Camera* cameraTop() const { return nullptr; }
    // The strike animation reached the ball.
    virtual void Hit(float /*power*/) {}
    // Non-null while the running game is a tutorial level.
    virtual ControllerTutorialView* tutorial() { return nullptr; }
};

// The in-game interface.
class ControllerInterfaceView {
public:
    virtual ~ControllerInterfaceView() = default;
    // The pointer is over an interface element: camera and cue input is ignored.
    virtual bool blockedOverlay() const { return false; }
    virtual void SetPrecieseWheelOffset(float /*dy*/) {}
    virtual void SetTiltAngle(float /*degrees*/) {}
    virtual void SetPowerValue(float /*power*/) {}
};

}  // namespace Korvu::GameCore::Controllers
