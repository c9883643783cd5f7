#pragma once
// The base of every game mode: a component on the mode's game object that builds the game core,
// owns the game state machine of a shot (place or choose the cue ball, aim, tilt, offset, strike,
// watch, judge, rewind, win or lose), routes keys and interface buttons to it and ends the scene.
#include <concepts>
#include <memory>
#include <string>

#include "controller/ControllerViews.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "game/GamePresence.h"
#include "game/base/GameBaseStates.h"
#include "game/base/GameUIView.h"

namespace Korvu::Engine {
class Camera;
class GameObject;
class Transform;
}  // namespace Korvu::Engine
namespace Korvu::GameCore {
class Core;
}
namespace Korvu::GameCore::Balls {
class BallsBase;
}
namespace Korvu::GameCore::Controllers {
class PlayerController;
}

namespace Korvu::Audio {
class GameSoundManager;
}  // namespace Korvu::Audio

namespace Korvu::Game {

class GameBase : public Engine::Behaviour,
                 public GameCore::Controllers::ControllerGameView {
public:
    static constexpr const char* CUE_CONTAINER = "CueContainer";
    static constexpr const char* LOBBY_SCENE = "LobbyScene";
    static constexpr int TARGET_FRAME_RATE = 60;

    GameBase();
    ~GameBase() override;

    // The running game; null when none.
    static GameBase* instance() { return dynamic_cast<GameBase*>(GamePresence::game()); }

    // Set by the scene before the game starts (all optional).
    void SetGameUIManager(GameUIView* ui) { _gameUIManager = ui ? ui : &_silentUI; }
    void SetGameSoundManager(Audio::GameSoundManager* sounds) { _gameSoundManager = sounds; }
    void SetCameras(Engine::GameObject* cameraMain, Engine::GameObject* cameraTop);

    virtual void InitGameBase();
    virtual void InitCore();
    virtual void StartGame() {}
    virtual void NextShot() {}
    void Hit(float power) override;
    virtual void Watch() {}
    virtual void Check() {}
    virtual void OnAimingStarted() {}
    virtual void Win() {}
    virtual void Loose() {}
    virtual void OnTiltModeKeyboard();
    virtual bool OnOffsetModeKeyboard();
    virtual void TopViewUpdated(bool value);
    // The cue is ready over the computer's shot; the turn-based game plays it.
    virtual void StartSpectacle() {}

    void OnPhysicStopped() { Check(); }
    void OnCoreReady() { StartGame(); }
    void BreakPyramid() { PlaceCueball(true); }
    void PlaceCueball(bool atHome);
    void PlaceCueball() { PlaceCueball(false); }
    void OnCueballPlaced(int index) { StartAiming(index); }
    void StartAiming(int index);
    void StartAiming(int index, CallBackGameStateEntered callBack);
    void OnCuebalPlaced();
    void OnResetCueballPosition();
    void OnTimeIsBack();
    void SelectCueball();
    void Spectate();
    // The interface's tilt and offset buttons; the tutorials raise their notifications around them.
    virtual void OnTiltModeToggle();
    void OnTiltReset();
    virtual bool OnOffsetModeToggle();
    virtual void OnOffsetReset();
    void PrepareTable();
    // Back to the lobby. False, with an error logged, when the lobby is not in the build.
    bool Exit();
    // Reloads the current scene. False when there is none to reload.
    bool RestartScene();
    void OnChalkUsed();

    // Each form does nothing when the game never started (its core could not be built).
    void ChangeState(GameBaseState* state);
    template <class B>
        requires std::same_as<B, bool>
    void ChangeState(GameBaseState* state, B flag) {
        if (Enter(state)) state->EnterState(static_cast<bool>(flag));
    }
    void ChangeState(GameBaseState* state, CallBackGameStateEntered callBack);
    void ChangeState(GameBaseState* state, CallBackDragComplete callBack, bool atHome);
    void ChangeState(GameBaseState* state, CallbackSelectCueballComplete callBack);
    void ChangeState(GameBaseState* state, int ballIndex);
    void ChangeState(GameBaseState* state, int ballIndex, CallBackGameStateEntered callBack);

    // ControllerGameView
    bool topViewIsActive() const override;
    Engine::Camera* cameraTop() const override;
    // The core's ball set; null before the core exists.
    GameCore::Balls::BallsBase* balls() const;
    // The ball set of the started game: the shot cycle runs only once the core has built it.
    GameCore::Balls::BallsBase& startedBalls() const;

    bool topViewGameDenied() const { return false; }
    void setTopViewIsActive(bool value);
    GameUIView* gameUIManageer() const { return _gameUIManager; }
    Audio::GameSoundManager* gameSoundManager() const { return _gameSoundManager; }
    GameCore::Core* core() const { return _core; }
    GameCore::Controllers::PlayerController* playerController() const;
    bool cueballChangeAvailable() const { return _cueballChangeAvailable; }
    void setCueballChangeAvailable(bool v) { _cueballChangeAvailable = v; }
    Engine::GameObject* cueContainer() const { return _cueContainer; }
    int playTime() const;
    float startTime() const { return _startTime; }
    GameBaseState* currentState() const { return _currentState; }
    Engine::GameObject* cameraMain() const { return _cameraMain.get(); }
    Engine::GameObject* cameraTopObject() const { return _cameraTop.get(); }
    int hitCounter() const { return _hitCounter; }
    // False when the core could not be built; the game does not start then.
    bool started() const { return _started; }

    // The label the current state last reported ("None" between states).
    const std::string& stateLabel() const { return _stateLabel; }
    void ReportStateLabel(const char* label) { _stateLabel = label; }

    GameBaseState* IdleState() const { return _idleState.get(); }
    GameBaseState* AroundState() const { return _aroundState.get(); }
    GameBaseState* DragState() const { return _dragState.get(); }
    GameBaseState* SelectCueballState() const { return _selectCueballState.get(); }
    GameBaseState* AimingState() const { return _aimingState.get(); }
    GameBaseState* TiltState() const { return _tiltState.get(); }
    GameBaseState* OffsetState() const { return _offsetState.get(); }
    GameBaseState* TimebackState() const { return _timebackState.get(); }
    GameBaseState* EditBallsState() const { return _editBallsState.get(); }
    GameBaseState* SpectateState() const { return _spectateState.get(); }
    GameBaseState* TakeBallState() const { return _takeBallState.get(); }
    GameBaseState* FoulState() const { return _foulState.get(); }
    GameBaseState* WinState() const { return _winState.get(); }
    GameBaseState* LoseState() const { return _loseState.get(); }

protected:
    // Loads `scene` in the game's place: behind the loading screen when the start-up sequence
    // runs, directly for a scene started on its own. A scene not in the build is logged as
    // "<refusal>: the scene "<scene>" is not in the build<remark>" and the game stays (false).
    static bool SwitchScene(const char* scene, const char* refusal, const char* remark);
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Fills the core's environment before it is built; modes add their flags.
    virtual void PrepareEnvironment();
    // The ball layout and the cue's start orientation handed to the core (quest levels); none: the
    // rack of the ball description and the default view.
    virtual Engine::Transform* ballsLayout() const { return nullptr; }
    virtual Engine::Transform* cueOrientation() const { return nullptr; }

    GameUIView* _gameUIManager = nullptr;
    Audio::GameSoundManager* _gameSoundManager = nullptr;
    // Scene objects: a scene freed as a whole may free them before this game.
    Engine::ObjectRef<Engine::GameObject> _cameraMain;
    Engine::ObjectRef<Engine::GameObject> _cameraTop;
    Engine::GameObject* _cueContainer = nullptr;
    std::unique_ptr<GameIdleState> _idleState;
    std::unique_ptr<GameAroundState> _aroundState;
    std::unique_ptr<GameDragState> _dragState;
    std::unique_ptr<GameSelectCueballState> _selectCueballState;
    std::unique_ptr<GameAimingState> _aimingState;
    std::unique_ptr<GameTiltState> _tiltState;
    std::unique_ptr<GameOffsetModeState> _offsetState;
    std::unique_ptr<GameTimeBackState> _timebackState;
    std::unique_ptr<GameEditBallsState> _editBallsState;
    std::unique_ptr<GameSpectateState> _spectateState;
    std::unique_ptr<GameTakeBallState> _takeBallState;
    std::unique_ptr<GameFoulState> _foulState;
    std::unique_ptr<GameWinState> _winState;
    std::unique_ptr<GameLoseState> _loseState;
    GameBaseState* _currentState = nullptr;
    int _hitCounter = 0;
    bool _cueballChangeAvailable = false;
    GameCore::Core* _core = nullptr;
    float _startTime = 0.0f;
    bool _started = false;

private:
    // Exits the current state and makes `state` current; false (nothing changed) when the game
    // never started.
    bool Enter(GameBaseState* state);

    GameUIView _silentUI;
    // The core and the controller may go before this component when the scene is unloaded.
    Engine::ObjectRef<GameCore::Core> _coreRef;
    Engine::ObjectRef<GameCore::Controllers::PlayerController> _controllerRef;
    std::string _stateLabel = "None";
};

}  // namespace Korvu::Game
