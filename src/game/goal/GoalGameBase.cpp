/*
 * Runs a quest level from its setup through the shot loop to a win or a loss. InitGameBase picks
 * the interface, installs the windows host and prepares the scene objects, InitCore fills the
 * counters, and StartGame opens the first aiming state. Check then scores a shot, takes lives and
 * either ends the level or goes on through NextShot or PlaceCueball. The guide hangs on two events
 * whose handlers swap between ShowGoalObjects and HideGoalObjects until Hit clears both. Ball 0 is
 * the cue ball throughout, so the totals are ball counts less one.
 */
#include "game/goal/GoalGameBase.h"

#include <algorithm>
#include <utility>

#include "core/BallBase.h"
#include "core/BallsBase.h"
#include "core/Core.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "game/LastGameInfo.h"
#include "game/goal/GoalWindowsHost.h"
#include "shell/AnalyticsManager.h"
#include "shell/PlayerProgress.h"
#include "shell/Settings.h"
#include "shell/loader/SceneLoader.h"
#include "utils/Log.h"

namespace Korvu::Game::GoalGames {

using Analytics::AnalyticsManager;
using GameCore::Balls::BallBase;
using Managers::Settings;

// Points at the silent default from the start, so the counters can be called before InitGameBase
// has looked for a real interface.
GoalGameBase::GoalGameBase() : _goalGameUIManager(&_silentGoalUI) {}

GoalGameBase::~GoalGameBase() = default;

void GoalGameBase::OnDestroy() {
    GameWindowsHost::Uninstall(_windowsHost);
    _windowsHost.reset();
    GameBase::OnDestroy();
}

void GoalGameBase::SetLevelObjects(Engine::GameObject* ballsPositionsTemplate,
                                   Engine::GameObject* cueOrientationTemplate, Engine::GameObject* goalObjects) {
    // Must be set before InitGameBase, which reads all three; each may be null, and its use is
    // then skipped.
    _ballsPositionsTemplate = ballsPositionsTemplate;
    _cueOrientationTemplate = cueOrientationTemplate;
    _goalObjects = goalObjects;
}

void GoalGameBase::SetLevelInfo(int number, std::string name, std::string goal) {
    _levelNumber = number;
    _levelName = std::move(name);
    _levelGoal = std::move(goal);
}

// Folds any non-zero setting to 1, so the result is always a valid index into the two children per
// template.
int GoalGameBase::tableSize() const { return Settings::TableSize() != 0 ? 1 : 0; }

Engine::Transform* GoalGameBase::ChildAt(Engine::GameObject* parent, int index) {
    if (!parent || index < 0 || index >= parent->transform().childCount()) return nullptr;
    return parent->transform().GetChild(index);
}

void GoalGameBase::InitGameBase() {
    GameBase::InitGameBase();
    _timeBacksLeft = TIME_BACKS;
    auto* goalUI = dynamic_cast<GoalGameUIView*>(_gameUIManager);
    // The cast fails for an interface without the quest part; the silent default then keeps this
    // pointer non-null, so no caller has to test it.
    _goalGameUIManager = goalUI ? goalUI : &_silentGoalUI;
    _goalGameUIManager->SetLevelInfo(_levelNumber, _levelName, _levelGoal);
    _windowsHost = std::make_shared<GoalWindowsHost>(this);
    GameWindowsHost::Install(_windowsHost);

    if (_ballsPositionsTemplate) {
        _ballsPositionsTemplate->SetActive(false);
        const Engine::Transform* layout = ChildAt(_ballsPositionsTemplate, tableSize());
        // One child per ball with the cue ball among them: 16 children give 15 balls to pot, and
        // an empty layout is held at 0 instead of -1.
        _ballsTotal = layout ? std::max(0, layout->childCount() - 1) : 0;
    }
    if (_cueOrientationTemplate) _cueOrientationTemplate->SetActive(false);
    if (_goalObjects) {
        // Both sizes are hidden first because only one guide is shown again; from here on
        // _goalObjects means that one child, not the parent.
        for (int i = 0; i < 2; ++i)
            if (Engine::Transform* child = ChildAt(_goalObjects, i)) child->gameObject()->SetActive(false);
        Engine::Transform* current = ChildAt(_goalObjects, tableSize());
        _goalObjects = current ? current->gameObject() : nullptr;
        ShowGoalObjects();
    }
}

void GoalGameBase::PrepareEnvironment() {
    GameBase::PrepareEnvironment();
    _core->environment().goalGame = true;
}

Engine::Transform* GoalGameBase::ballsLayout() const { return ChildAt(_ballsPositionsTemplate, tableSize()); }

Engine::Transform* GoalGameBase::cueOrientation() const { return ChildAt(_cueOrientationTemplate, tableSize()); }

void GoalGameBase::InitCore() {
    GameBase::InitCore();
    // balls() can be null when the game did not start, and it is dereferenced below.
    if (!_started) return;
    _livesLeft = _livesTotal;
    _goalGameUIManager->SetLivesCount(_livesLeft);
    _goalGameUIManager->SetBallsLeft(0, balls()->count() - 1);
}

void GoalGameBase::StartGame() {
    AnalyticsManager::GoalGameStarted(launchLevel(), launchDifficulty());
    NextShot();
}

void GoalGameBase::NextShot() {
    ChangeState(AimingState(), 0, CallBackGameStateEntered([this] { OnAimingStarted(); }));
}

void GoalGameBase::ShowGoalObjects() {
    if (_goalObjects) _goalObjects->SetActive(true);
    // This runs from inside the event it removes itself from, and HideGoalObjects does the same
    // with the other event. Only the opposite handler stays subscribed, so repeated reports of the
    // same aim do no further work.
    OnCueballMissedTargetBall.Remove(this, &GoalGameBase::ShowGoalObjects);
    if (!OnCueballHitsTargetBall.Contains(this, &GoalGameBase::HideGoalObjects))
        OnCueballHitsTargetBall.Add(this, &GoalGameBase::HideGoalObjects);
}

void GoalGameBase::HideGoalObjects() {
    if (_goalObjects) _goalObjects->SetActive(false);
    if (!OnCueballMissedTargetBall.Contains(this, &GoalGameBase::ShowGoalObjects))
        OnCueballMissedTargetBall.Add(this, &GoalGameBase::ShowGoalObjects);
    OnCueballHitsTargetBall.Remove(this, &GoalGameBase::HideGoalObjects);
}

bool GoalGameBase::CheckBallIsTargetBall(int) { return true; }

void GoalGameBase::OnGhostBallShown(int ball) {
    // A ball that is not a target raises neither event, which leaves the guide as it was.
    if (CheckBallIsTargetBall(ball)) OnCueballHitsTargetBall.Invoke();
}

void GoalGameBase::OnNoBallInLine() { OnCueballMissedTargetBall.Invoke(); }

void GoalGameBase::Hit(float power) {
    GameBase::Hit(power);
    // The guide is for the first shot only.
    OnCueballMissedTargetBall.Clear();
    OnCueballHitsTargetBall.Clear();
    // Hidden directly, since HideGoalObjects would subscribe ShowGoalObjects again and bring the
    // guide back on a later shot.
    if (_goalObjects) _goalObjects->SetActive(false);
    ++_hitCounter;
    _goalGameUIManager->SetTimeBackButtonEnabled(true);
    _goalGameUIManager->HideTimeBackInfoPanel();
}

void GoalGameBase::AddScore(int value) {
    _score += value;
    _goalGameUIManager->SetBallsLeft(_score, startedBalls().count() - 1);
}

void GoalGameBase::DecreaseLive(int value) {
    // The clamp matters to Check, which tests for exactly 0: losing 2 with 1 life left must end at
    // 0, not -1.
    _livesLeft = std::max(0, _livesLeft - value);
    _goalGameUIManager->SetLivesCount(_livesLeft);
}

void GoalGameBase::IncreaseLive() {
    ++_livesLeft;
    _goalGameUIManager->SetLivesCount(_livesLeft);
}

void GoalGameBase::RestoreTimebacks() {
    _timeBacksLeft = TIME_BACKS;
    _goalGameUIManager->SetTimeBacksLeft(_timeBacksLeft);
}

bool GoalGameBase::TimeBack() {
    if (!_started || _timeBacksLeft <= 0) return false;
    --_timeBacksLeft;
    _goalGameUIManager->SetTimeBacksLeft(_timeBacksLeft);
    ChangeState(TimebackState());
    return true;
}

bool GoalGameBase::RequestTimeBack() {
    if (TimeBack()) return true;
    Utils::Log::Push("Отмены закончились");
    _goalGameUIManager->ShowAddTimebacksWindow();
    return false;
}

void GoalGameBase::Check() {
    // A game that could not start has no ball set (Check is public).
    GameCore::Balls::BallsBase* set = balls();
    if (!set) return;
    const int pocketed = static_cast<int>(set->ballsPocket().size());
    const BallBase::State cueball = set->ball(0).state();
    // A potted cue ball is in the pocket list too but earns nothing: one object ball and the cue
    // ball give 2 - 1 = 1. The score is a running sum, so the list must hold the balls of this
    // shot alone.
    AddScore(cueball == BallBase::POCKET ? pocketed - 1 : pocketed);
    const bool cueballLost = cueball == BallBase::POCKET || cueball == BallBase::OUT;
    if (cueballLost) {
        set->PutonBall(0);
        // Losing the cue ball costs 2 even when another ball was potted, and it replaces the 1 for
        // an empty shot instead of adding to it: 8 lives become 6, not 5.
        DecreaseLive(2);
    } else if (pocketed == 0) {
        DecreaseLive(1);
    }
    PrepareTable();
    // The loss is tested before the win, so potting the last ball while losing the last life still
    // fails the level. One ball on the table means only the cue ball is left.
    if (_livesLeft == 0)
        Loose();
    else if (set->ballsOnTable().size() <= 1)
        Win();
    else if (cueballLost)
        PlaceCueball();
    else
        NextShot();
}

int GoalGameBase::StarsFor(int livesLeft, int livesTotal) {
    // With 8 lives in total, 8 left give 3 stars, 5 to 7 give 2, and 4 or fewer give 1.
    if (livesLeft == livesTotal) return 3;
    if (livesLeft > livesTotal / 2 && livesLeft < livesTotal) return 2;
    return 1;
}

void GoalGameBase::Win() {
    Utils::Log::Push("SUCCESS!");
    const int stars = StarsFor(_livesLeft, _livesTotal);
    // Saved only for a quest launch, because without launch data both numbers would be 0. The
    // difficulty comes first here, while the analytics calls take the level first.
    if (LastGameInfo::goalLaunchData()) Player::PlayerProgress::SaveLevelData(launchDifficulty(), launchLevel(), stars);
    if (CompletesTutorial()) Settings::setTutorialComplete(true);
    if (!IsTutorialGame()) AnalyticsManager::GoalGameCompleted(launchLevel(), launchDifficulty(), _livesLeft);
    ChangeState(WinState(), stars);
}

void GoalGameBase::Loose() {
    AnalyticsManager::GoalGameFailed(launchLevel(), launchDifficulty());
    Utils::Log::Push("Fail!");
    ChangeState(LoseState());
}

void GoalGameBase::NextLevel() {
    // Done before the scene changes, so that no tween runs on against objects of the level being
    // left.
    Engine::Tweens::KillAll();
    Loader::SceneLoader::NextLevel();
}

int GoalGameBase::launchLevel() const {
    const auto launch = LastGameInfo::goalLaunchData();
    return launch ? launch->level : 0;
}

int GoalGameBase::launchDifficulty() const {
    const auto launch = LastGameInfo::goalLaunchData();
    return launch ? launch->difficulty : 0;
}

}  // namespace Korvu::Game::GoalGames
