#pragma once
// The player controller: a component on the main camera's object that owns the orbit camera (a
// camera position and a target point, in mm), moves it between the table overview and the view
// behind a ball, and runs the input states: idle, around, aiming, tilt, offset, cue drag, shoot
// and stop. The game mode picks the state; the cue follows the camera while the player aims, and
// the strike goes back to the game when the cue animation reaches the ball.
#include <concepts>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "controller/ControllerStates.h"
#include "controller/ControllerViews.h"
#include "core/Core.h"
#include "engine/Behaviour.h"
#include "engine/Event.h"

namespace Korvu::Engine {
class Camera;
class GameObject;
class Transform;
}  // namespace Korvu::Engine

namespace Korvu::GameCore::Controllers {

class PlayerController : public Engine::Behaviour, public PlayerControllerView {
public:
    PlayerController();
    ~PlayerController() override;

    // The core's controller factory: adds a controller to `cameraObject` and initialises it.
    static PlayerController* Create(Core& core, Engine::GameObject& cameraObject,
                                    Engine::Transform* cueOrientationTemplate);
    // Makes the core create this controller.
    static void Install(CoreEnvironment& environment);

    Engine::Event<> OnCameraMovedAction;
    Engine::Event<> OnCameraPreciseMovedAction;

    // `cueOrientationTemplate` (optional, quest levels): its first child gives the view's yaw and
    // target.
    void Init(Core* core, Engine::Transform* cueOrientationTemplate);

    // The game and its interface; null restores the defaults (top view and strike through the
    // core, a silent interface).
    void SetGameView(ControllerGameView* game);
    void SetInterfaceView(ControllerInterfaceView* interfaceView);
    ControllerGameView& game() const { return *_game; }
    ControllerInterfaceView& interfaceView() const { return *_interface; }

    void ChangeState(ControllerBaseState* state);
    void ChangeState(ControllerBaseState* state, CallBackControllerStateEntered callBack);
    void ChangeState(ControllerBaseState* state, int ballIndex, CallBackControllerStateEntered callBack);
    // Only a real bool picks this one (a lambda would convert to bool as well).
    template <class B>
        requires std::same_as<B, bool>
    void ChangeState(ControllerBaseState* state, B immidiate) {
        Enter(state);
        if (state) state->EnterState(static_cast<bool>(immidiate));
    }

    void Idle() { ChangeState(IdleState()); }
    void Tilt() { ChangeState(TiltState()); }
    void Offset() { ChangeState(OffsetState()); }
    void CueDrag() { ChangeState(CueDragState()); }
    void Shoot() { ChangeState(ShootState()); }
    void Stop() { ChangeState(TimeStopState()); }
    void Around(CallBackControllerStateEntered callBack);
    void MoveToBall(int index, CallBackControllerStateEntered callBack);
    void Aiming(bool /*immidiate*/) { ChangeState(AimingState()); }
    void Preciese();
    void ResetToDefaults();

    // Puts the scene camera where the orbit says, with the field of view for its radius. False
    // when it is there already (nothing is touched then).
    bool UpdateCameraScenePosition();
    // Turns the scene camera to the target, then pitches it by drx degrees.
    void LookAtTarget();

    void SaveLastView() override;
    void RestoreLastView();
    void TimeBack() { RestoreLastView(); }
    void ToCueDragState() override { CueDrag(); }

    // Moves camera, target and drx to `cameraTargetState` (ease in-out) after `delay` seconds.
    // Abandons a move under way: its callback is never called.
    void TweenCamera(const CameraState& cameraTargetState, float delay, float duration,
                     OnTweenCompleteCallback onComplete);
    void StopCameraMoves() { StopAllRoutines(); }

    Core* core() const { return _core; }
    glm::vec3 cameraPositionInKorvuUnits() const override { return _cameraPositionInKorvuUnits; }
    void setCameraPositionInKorvuUnits(const glm::vec3& p) { _cameraPositionInKorvuUnits = p; }
    glm::vec3 targetPositionInKorvuUnits() const { return _targetPositionInKorvuUnits; }
    void setTargetPositionInKorvuUnits(const glm::vec3& p) { _targetPositionInKorvuUnits = p; }
    glm::vec3 cameraTargetInKorvuUnits() const override { return _targetPositionInKorvuUnits; }
    glm::vec3 cameraOnBallPositionInKorvuUnits() const { return _cameraOnBallPositionInKorvuUnits; }
    void setCameraOnBallPositionInKorvuUnits(const glm::vec3& p) { _cameraOnBallPositionInKorvuUnits = p; }
    float pan() const;
    float tilt() const;
    float radius() const override;
    float drx() const { return _drx; }
    void setDrx(float drx) { _drx = drx; }
    bool precieseWheelMode() const { return _currentState && _currentState->precieseWheelMode(); }
    const ControllerSavedData& lastView() const { return _lastView; }
    // Table length in mm (the orbit limits scale with it).
    float tableLength() const;
    // The game says the top view is on.
    bool topView() const { return _game->topViewIsActive(); }
    ControllerTutorialView* tutorial() const { return _game->tutorial(); }

    ControllerBaseState* currentState() const { return _currentState; }
    ControllerBaseState* IdleState() const { return _idleState.get(); }
    ControllerBaseState* AroundState() const { return _aroundState.get(); }
    ControllerBaseState* AimingState() const { return _aimingState.get(); }
    ControllerBaseState* TiltState() const { return _tiltState.get(); }
    ControllerBaseState* OffsetState() const { return _offsetState.get(); }
    ControllerBaseState* CueDragState() const { return _cueDragState.get(); }
    ControllerBaseState* ShootState() const { return _shootState.get(); }
    ControllerBaseState* TimeStopState() const { return _timeStopState.get(); }

    // The label the current state last reported to the debug overlay ("None" between states).
    const std::string& stateLabel() const { return _stateLabel; }
    void ReportStateLabel(const char* label) { _stateLabel = label; }

protected:
    void Update() override;

private:
    // The game's default: the core's top-view switch and top camera, the strike through the core.
    class CoreGameView : public ControllerGameView {
    public:
        Core* core = nullptr;
        bool topViewIsActive() const override;
        Engine::Camera* cameraTop() const override;
        void Hit(float power) override;
    };

    void Enter(ControllerBaseState* state);
    ControllerBaseState& state() const;

    Core* _core = nullptr;
    ControllerBaseState* _currentState = nullptr;
    std::unique_ptr<ControllerIdleState> _idleState;
    std::unique_ptr<ControllerAroundState> _aroundState;
    std::unique_ptr<ControllerAimingState> _aimingState;
    std::unique_ptr<ControllerTiltState> _tiltState;
    std::unique_ptr<ControllerOffsetState> _offsetState;
    std::unique_ptr<ControllerCueDragState> _cueDragState;
    std::unique_ptr<ControllerShootState> _shootState;
    std::unique_ptr<ControllerStopState> _timeStopState;
    glm::vec3 _cameraPositionInKorvuUnits{0.0f};
    glm::vec3 _targetPositionInKorvuUnits{0.0f};
    glm::vec3 _cameraOnBallPositionInKorvuUnits{0.0f};
    float _drx = 0.0f;
    ControllerSavedData _lastView;
    Engine::Camera* _mainCamera = nullptr;
    Engine::Transform* _transform = nullptr;

    CoreGameView _coreGame;
    ControllerInterfaceView _silentInterface;
    ControllerGameView* _game = &_coreGame;
    ControllerInterfaceView* _interface = &_silentInterface;
    std::string _stateLabel = "None";
};

}  // namespace Korvu::GameCore::Controllers
