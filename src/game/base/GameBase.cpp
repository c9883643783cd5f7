/*
 * Runs a game from scene start to scene change: it builds the core, connects it to the interface
 * and controller, and moves the shot from state to state. Start sets up the states and the core
 * component, then the core itself, and calls StartGame only if the core was built. A strike enters
 * the around state, and the core's physics-stopped event leads to the mode's Check. Every state
 * change passes through Enter before the new state's EnterState runs. Cameras, interface and
 * sounds have to be set before Start, because setup uses them once.
 */
#include "game/base/GameBase.h"

#include <cmath>
#include <vector>

#include "controller/PlayerController.h"
#include "core/BallsBase.h"
#include "core/Core.h"
#include "cue/CueBase.h"
#include "cue/CueFactory.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "game/LastGameInfo.h"
#include "game/base/TopViewFrame.h"
#include "shell/audio/GameSoundManager.h"
#include "game/location/LocationController.h"
#include "replay/InstantReplay.h"
#include "shell/Settings.h"
#include "shell/loader/SceneLoader.h"
#include "shell/quality/QualityManager.h"
#include "utils/Assert.h"
#include "utils/Log.h"

namespace Korvu::Game {

using GameCore::Controllers::PlayerController;
using Managers::Settings;

// Starting on the silent view, which SetGameUIManager also substitutes for null, lets the rest of
// the class call the interface without a null check.
GameBase::GameBase() : _gameUIManager(&_silentUI) {}

// Covers a game freed without OnDestroy; after OnDestroy it changes nothing, since Unmark clears
// only this game's own mark.
GameBase::~GameBase() { GamePresence::Unmark(this); }

// Takes this game's handlers and views off a core and controller that may outlive it, so neither
// calls into a destroyed object. Both are reached through their refs because the raw _core pointer
// would not show that the core is already gone.
void GameBase::OnDestroy() {
    if (GameCore::Core* core = _coreRef.get()) core->OnPhysicStoppedAction.RemoveAllOf(this);
    if (PlayerController* controller = _controllerRef.get()) {
        controller->SetGameView(nullptr);
        controller->SetInterfaceView(nullptr);
    }
    GamePresence::Unmark(this);
    _core = nullptr;
}

// The clock is read before setup, so playTime includes the setup itself. _started becomes true
// only inside InitCore; without it StartGame is skipped and Enter refuses every state.
void GameBase::Start() {
    _startTime = Engine::Time::time();
    InitGameBase();
    InitCore();
    if (!_started) return;
    StartGame();
}

void GameBase::Update() {
    if (_currentState) _currentState->Update();
}

void GameBase::InitGameBase() {
    // From here the room hides its lobby balls, the quality levels are the game's and the
    // frame rate stays at the game's after an interface animation.
    GamePresence::Mark(this);
    Engine::Time::setTargetFrameRate(TARGET_FRAME_RATE);
    Managers::QualityManager::SetQuality(Settings::graphicsQuality());
    if (LocationController* location = LocationController::instance())
        location->SetLocationActive(Settings::locationVisible());
    // The engine has no physics of its own to step or sync: the table's world drives the balls.
    _core = gameObject()->GetComponent<GameCore::Core>();
    // A core already placed on the game object is reused, so the object does not get a second one.
    if (!_core) _core = gameObject()->AddComponent<GameCore::Core>();
    _coreRef = _core;
    _core->OnPhysicStoppedAction.Add(this, &GameBase::OnPhysicStopped);
    _cueContainer = Engine::GameObject::Create(CUE_CONTAINER, gameObject());

    // The states are made once and reused for the whole game, so comparing _currentState with an
    // accessor such as TiltState() is enough to tell which one is active.
    _idleState = std::make_unique<GameIdleState>(this);
    _aroundState = std::make_unique<GameAroundState>(this);
    _dragState = std::make_unique<GameDragState>(this);
    _selectCueballState = std::make_unique<GameSelectCueballState>(this);
    _aimingState = std::make_unique<GameAimingState>(this);
    _tiltState = std::make_unique<GameTiltState>(this);
    _offsetState = std::make_unique<GameOffsetModeState>(this);
    _timebackState = std::make_unique<GameTimeBackState>(this);
    _editBallsState = std::make_unique<GameEditBallsState>(this);
    _spectateState = std::make_unique<GameSpectateState>(this);
    _takeBallState = std::make_unique<GameTakeBallState>(this);
    _foulState = std::make_unique<GameFoulState>(this);
    _winState = std::make_unique<GameWinState>(this);
    _loseState = std::make_unique<GameLoseState>(this);

    _gameUIManager->Init();
    if (_gameSoundManager) {
        _gameSoundManager->Init();
        _gameSoundManager->PlayShuffleSound();
    }
}

// Must run after InitGameBase, which makes the core and the cue container, and before the core's
// Init. The table size and top camera are read once here, while the lambdas read the setting, the
// camera state and the interface pointer at each call. An override that adds flags should keep the
// base's values.
void GameBase::PrepareEnvironment() {
    GameCore::CoreEnvironment& env = _core->environment();
    env.cueContainer = _cueContainer;
    env.tableSize = Settings::TableSize();
    env.trailsAutoClear = [] { return Settings::trailsAutoClear(); };
    env.topViewActive = [this] { return topViewIsActive(); };
    env.topCamera = cameraTop();
    env.setOffsetPosition = [this](glm::vec2 offset) { _gameUIManager->SetOffsetPosition(offset); };
    env.setTiltAngle = [this](float degrees) { _gameUIManager->SetTiltAngle(degrees); };
    env.updateRackUI = [this] { _gameUIManager->UpdateRack(); };
    GameCore::Cue::InstallCue(env);
    PlayerController::Install(env);
}

void GameBase::InitCore() {
    // InitGameBase has made or found the core.
    KORVU_ASSERT(_core);
    PrepareEnvironment();
    std::string error;
    if (!_core->Init(GameType::PYRAMID, ballsLayout(), cueOrientation(), &error)) {
        Engine::Debug::LogError("GameBase: the game cannot start: " + error);
        return;
    }
    // Set before the rest of the wiring, so a state change requested from here on is accepted.
    _started = true;
    gameObject()->AddComponent<Replay::InstantReplay>()->Attach(*_core);
    FrameTopView(*this);
    // A controller of another type gives null here; it gets no views, and playerController() then
    // returns null.
    _controllerRef = dynamic_cast<PlayerController*>(_core->playerController());
    if (PlayerController* controller = _controllerRef.get()) {
        controller->SetGameView(this);
        controller->SetInterfaceView(_gameUIManager);
    }
    // Launch data is null when no game was launched through LastGameInfo; the hints are then left
    // out.
    const auto& launch = LastGameInfo::launchData();
    if (launch && launch->aimingHintsAvailable) _core->CreateHints();
    if (LocationController* location = LocationController::instance()) location->SetTableLampActive(false);
    if (Settings::topViewActive()) _gameUIManager->ForceTopView();
}

// The core strikes before the around state is entered, and the mode's Watch goes along as that
// state's callback.
void GameBase::Hit(float power) {
    KORVU_ASSERT(_core);
    _core->Hit(power);
    ChangeState(AroundState(), CallBackGameStateEntered([this] { Watch(); }));
}

// The drag state reports the placed ball's index, which OnCueballPlaced passes to StartAiming: a
// report of 3 enters aiming with ball 3.
void GameBase::PlaceCueball(bool atHome) {
    ChangeState(DragState(), CallBackDragComplete([this](int index) { OnCueballPlaced(index); }), atHome);
}

void GameBase::StartAiming(int index) { ChangeState(AimingState(), index); }

void GameBase::StartAiming(int index, CallBackGameStateEntered callBack) {
    ChangeState(AimingState(), index, std::move(callBack));
}

// Unlike OnCueballPlaced, this gets no index and asks the ball set for the current cue ball;
// without a ball set it does nothing.
void GameBase::OnCuebalPlaced() {
    if (_core && _core->balls()) ChangeState(AimingState(), _core->balls()->cueballIndex());
}

void GameBase::OnResetCueballPosition() {
    if (_core && _core->balls()) _core->balls()->RestoreBallsToBeforeEditState();
}

void GameBase::OnTimeIsBack() { ChangeState(AimingState()); }

void GameBase::SelectCueball() {
    ChangeState(SelectCueballState(), CallbackSelectCueballComplete([this](int index) { StartAiming(index); }));
}

void GameBase::Spectate() { ChangeState(SpectateState()); }

// A second press while tilting returns to aiming; from any other state the press enters tilt.
void GameBase::OnTiltModeToggle() {
    if (_currentState == TiltState())
        ChangeState(AimingState());
    else
        ChangeState(TiltState());
}

void GameBase::OnTiltModeKeyboard() {
    if (_currentState == TiltState())
        ChangeState(AimingState());
    else
        ChangeState(TiltState(), false);
}

void GameBase::OnTiltReset() {
    if (PlayerController* controller = playerController()) controller->ResetToDefaults();
    ChangeState(AimingState());
}

// Returns whether offset mode is on after the press. The state is compared again instead of
// returning true, because Enter refuses the change in a game that never started.
bool GameBase::OnOffsetModeToggle() {
    if (_currentState == OffsetState()) {
        ChangeState(AimingState());
        return false;
    }
    ChangeState(OffsetState());
    return _currentState == OffsetState();
}

bool GameBase::OnOffsetModeKeyboard() {
    if (_currentState == OffsetState()) {
        ChangeState(AimingState());
        return false;
    }
    ChangeState(OffsetState(), false);
    return _currentState == OffsetState();
}

void GameBase::OnOffsetReset() {
    if (PlayerController* controller = playerController()) controller->ResetToDefaults();
    ChangeState(AimingState());
}

// Both lists are copied before the loops. With balls 4 and 9 pocketed, removing 4 from a list
// being walked could move 9 into its place and skip it. The second list is read after racking, so
// it includes whatever racking changed.
void GameBase::PrepareTable() {
    // A game that could not start has no ball set (Check is public).
    GameCore::Balls::BallsBase* set = balls();
    if (!set) return;
    // Racking and putting back change the lists being walked.
    const std::vector<int> pocketed = set->ballsPocket();
    for (int index : pocketed) set->RackBall(index, 0);
    const std::vector<int> out = set->ballsOut();
    for (int index : out) set->PutonBall(index);
}

// The build check comes first, so a refusal leaves the current scene untouched. For Exit the log
// reads: GameBase: cannot exit: the scene "LobbyScene" is not in the build; the game stays.
bool GameBase::SwitchScene(const char* scene, const char* refusal, const char* remark) {
    if (!Engine::SceneManager::IsSceneInBuild(scene)) {
        Engine::Debug::LogError(std::string(refusal) + ": the scene \"" + scene + "\" is not in the build" + remark);
        return false;
    }
    if (Loader::SceneLoader::instance())
        Loader::SceneLoader::LoadScene(scene, Engine::LoadSceneMode::Single);
    else
        Engine::SceneManager::LoadScene(scene, Engine::LoadSceneMode::Single);
    return true;
}

bool GameBase::Exit() { return SwitchScene(LOBBY_SCENE, "GameBase: cannot exit", "; the game stays"); }

bool GameBase::RestartScene() {
    // Running tweens are stopped before the reload so they do not go on driving objects of the
    // scene being replaced. This happens even if the restart is then refused.
    Engine::Tweens::KillAll();
    if (Loader::SceneLoader::instance() && !Loader::SceneLoader::currentScene().empty()) {
        Loader::SceneLoader::RestartLevel();
        return true;
    }
    Engine::Scene* active = Engine::SceneManager::GetActiveScene();
    if (!active || !Engine::SceneManager::IsSceneInBuild(active->name())) {
        Engine::Debug::LogError("GameBase: cannot restart: the active scene is not in the build");
        return false;
    }
    // The name is copied so that it does not depend on the scene object being replaced.
    const std::string name = active->name();
    Engine::SceneManager::LoadScene(name, Engine::LoadSceneMode::Single);
    return true;
}

void GameBase::OnChalkUsed() {
    if (_gameSoundManager) _gameSoundManager->PlayChalkSound();
}

void GameBase::TopViewUpdated(bool) {
    if (!Settings::viewOnceChanged()) _gameUIManager->ShowViewModeHint();
}

// The old state exits while it is still current, and the new one becomes current before its
// EnterState runs. A state that switches again while entering is therefore exited properly.
// Entering the current state again exits and re-enters it.
bool GameBase::Enter(GameBaseState* state) {
    // A game whose core could not be built has no shot cycle to run.
    if (!_started || !state) return false;
    if (_currentState) _currentState->ExitState();
    _currentState = state;
    return true;
}

void GameBase::ChangeState(GameBaseState* state) {
    if (!Enter(state)) return;
    state->EnterState();
}

void GameBase::ChangeState(GameBaseState* state, CallBackGameStateEntered callBack) {
    if (!Enter(state)) return;
    state->EnterState(std::move(callBack));
}

void GameBase::ChangeState(GameBaseState* state, CallBackDragComplete callBack, bool atHome) {
    if (!Enter(state)) return;
    state->EnterState(std::move(callBack), atHome);
}

void GameBase::ChangeState(GameBaseState* state, CallbackSelectCueballComplete callBack) {
    if (!Enter(state)) return;
    state->EnterState(std::move(callBack));
}

void GameBase::ChangeState(GameBaseState* state, int ballIndex) {
    if (!Enter(state)) return;
    state->EnterState(ballIndex);
}

void GameBase::ChangeState(GameBaseState* state, int ballIndex, CallBackGameStateEntered callBack) {
    if (!Enter(state)) return;
    state->EnterState(ballIndex, std::move(callBack));
}

// Call this before Start: PrepareEnvironment takes the top camera only once, so a later change
// would not reach the core's environment.
void GameBase::SetCameras(Engine::GameObject* cameraMain, Engine::GameObject* cameraTop) {
    _cameraMain = cameraMain;
    _cameraTop = cameraTop;
}

bool GameBase::topViewIsActive() const { return _cameraTop && _cameraTop->activeSelf(); }

Engine::Camera* GameBase::cameraTop() const {
    return _cameraTop ? _cameraTop->GetComponent<Engine::Camera>() : nullptr;
}

GameCore::Balls::BallsBase* GameBase::balls() const { return _core ? _core->balls() : nullptr; }

// For code inside the shot cycle, where a missing ball set is a programming error; balls() is the
// form that may return null.
GameCore::Balls::BallsBase& GameBase::startedBalls() const {
    KORVU_ASSERT(_started && _core && _core->balls());
    return *_core->balls();
}

PlayerController* GameBase::playerController() const { return _controllerRef.get(); }

// The camera is switched first because topViewIsActive reads it, and the core's environment asks
// that same question. The choice is stored even without a top camera, though topViewIsActive then
// stays false. TopViewUpdated comes last, so overrides see the finished switch.
void GameBase::setTopViewIsActive(bool value) {
    if (_cameraTop) _cameraTop->SetActive(value);
    Settings::setTopViewActive(value);
    if (_core) {
        _core->UpdateHints();
        if (_core->balls()) _core->balls()->SetBallsColliderRadiusToTopView(value);
    }
    TopViewUpdated(value);
}

// Drops the fraction: a start at 12.5 read at 75.25 gives 62.75, returned as 62.
int GameBase::playTime() const { return static_cast<int>(std::trunc(Engine::Time::time() - _startTime)); }

}  // namespace Korvu::Game
