/*
 * Runs solo practice as a loop without judging: Check prepares the table and goes straight to
 * NextShot, which picks a ball or lets one be picked. A time-back takes one from the counter and
 * moves to the time-back state, while the windows can refill the counter through the installed
 * host. Each change of the counter is pushed to the interface at once, so the two agree.
 * InitGameBase has to come first, because the other methods use the interface pointer it copies.
 */
#include "game/training/TrainingGame.h"

#include "core/BallsBase.h"
#include "core/Core.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "game/training/TrainingWindowsHost.h"
#include "shell/AnalyticsManager.h"
#include "shell/PlayerProgress.h"
#include "shell/Settings.h"
#include "shell/audio/SoundManager.h"
#include "ui/windows/WindowManager.h"
#include "utils/Log.h"

namespace Korvu::Game {

using Managers::Settings;

void TrainingGame::InitGameBase() {
    GameBase::InitGameBase();
    _trainingGameUIManager = _gameUIManager;
    _timeBacksLimit = _timeBacksLeft = TIME_BACKS_LIMIT;
    _cueballChangeAvailable = true;
    _trainingGameUIManager->SetTimeBacksCount(_timeBacksLeft);
    // There is no strike to undo yet; Hit turns the button on.
    _trainingGameUIManager->SetTimeBackEnabled(false);
    _windowsHost = std::make_shared<TrainingWindowsHost>(this);
    GameWindowsHost::Install(_windowsHost);
}

void TrainingGame::OnDestroy() {
    // The host is uninstalled by the same pointer that installed it, so the reset must come
    // second.
    GameWindowsHost::Uninstall(_windowsHost);
    _windowsHost.reset();
    GameBase::OnDestroy();
}

void TrainingGame::PrepareEnvironment() {
    GameBase::PrepareEnvironment();
    _core->environment().trainingGame = true;
}

void TrainingGame::StartGame() {
    Analytics::AnalyticsManager::TrainingGameStarted(Player::PlayerProgress::maxLevel(), Settings::TableSize());
    Utils::Log::Push("TrainingGame: OnCoreReady");
    ChangeState(AroundState(), CallBackGameStateEntered([this] { BreakPyramid(); }));
}

void TrainingGame::Update() {
    GameBase::Update();
    if (Engine::Input::WasKeyPressed(Engine::Key::B)) RequestTimeBack();
}

void TrainingGame::Hit(float power) {
    GameBase::Hit(power);
    ++_hitCounter;
    _trainingGameUIManager->SetTimeBackEnabled(true);
}

void TrainingGame::Check() {
    PrepareTable();
    GameCore::Balls::BallsBase* set = balls();
    // Play goes on after the last ball is potted.
    if (set && set->ballsOnTable().empty()) set->PutonBall(0);
    NextShot();
}

void TrainingGame::NextShot() {
    if (!Settings::cueballAutoSelect()) {
        SelectCueball();
        return;
    }
    if (GameCore::Balls::BallsBase* set = balls()) StartAiming(set->GetNearestBall());
}

bool TrainingGame::TimeBack() {
    // With a limit of 3, three calls succeed and the fourth returns false with the state and
    // counter untouched.
    if (!_started || _timeBacksLeft <= 0) return false;
    --_timeBacksLeft;
    _trainingGameUIManager->SetTimeBacksCount(_timeBacksLeft);
    ChangeState(TimebackState());
    return true;
}

void TrainingGame::RequestTimeBack() {
    if (TimeBack()) {
        Managers::SoundManager::TimeBack();
        return;
    }
    Engine::Debug::Log("Отмены закончились");
    if (Managers::WindowManager::instance()) Managers::WindowManager::ShowAddTimebacksWindow();
}

void TrainingGame::RestoreTimebacks() {
    // Sets the full limit instead of adding to what is left: with 1 left and a limit of 3, the
    // result is 3.
    _timeBacksLeft = _timeBacksLimit;
    _trainingGameUIManager->SetTimeBacksCount(_timeBacksLeft);
}

void TrainingGame::EditBalls() {
    if (_currentState == EditBallsState())
        EditBallsDone();
    else
        ChangeState(EditBallsState());
}

void TrainingGame::EditBallsDone() {
    if (_core) _core->setFirstHitInGame(false);
    NextShot();
}

void TrainingGame::EditBallsCancel() {
    // Only the balls go back here; the game state is not changed.
    if (GameCore::Balls::BallsBase* set = balls()) set->RestoreBallsToBeforeEditState();
}

bool TrainingGame::Rerack() { return SwitchScene(SCENE_NAME, "TrainingGame: cannot rerack", ""); }

}  // namespace Korvu::Game
