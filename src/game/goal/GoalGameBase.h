#pragma once
// The rule layer of every quest level (and, through their base, of the tutorial levels): the
// balls stand in a layout fixed by the level, the player always strikes ball 0, and the level is
// won when every other ball is potted before the lives run out. Counts lives, potted balls and
// time-backs, shows the first-shot guide while the aim line points at no ball, gives 1 to 3 stars
// for a win and records it in the progress.
//
// The level's scene objects (set by the scene before the game starts): the layout template with
// one child per table size (index = the settings' table size) holding one child per ball in ball
// order; optionally the cue orientation template, one child per table size whose first child
// gives the view's yaw; optionally the guide, one child per table size.
#include <memory>
#include <string>

#include "cue/HintGameEvents.h"
#include "engine/Event.h"
#include "game/base/GameBase.h"
#include "game/goal/GoalGameUIView.h"
#include "ui/windows/WindowsHost.h"

namespace Korvu::Game::GoalGames {

class GoalWindowsHost;

class GoalGameBase : public GameBase, public GameCore::Hints::HintGameEvents {
public:
    static constexpr int LIVES_TOTAL = 8;
    static constexpr int TIME_BACKS = 3;

    // Raised through the aiming hint: the aim line shows no ball / a target ball first.
    Engine::Event<> OnCueballMissedTargetBall;
    Engine::Event<> OnCueballHitsTargetBall;

    GoalGameBase();
    ~GoalGameBase() override;

    void SetLevelObjects(Engine::GameObject* ballsPositionsTemplate, Engine::GameObject* cueOrientationTemplate,
                         Engine::GameObject* goalObjects);
    // Number (1-based), name and goal of the level, handed to the interface at start-up.
    void SetLevelInfo(int number, std::string name, std::string goal);

    void InitGameBase() override;
    void InitCore() override;
    void StartGame() override;
    void NextShot() override;
    void Hit(float power) override;
    void Check() override;
    void Win() override;
    void Loose() override;
    // Whether ball `index` counts as a target for the guide: every ball here.
    virtual bool CheckBallIsTargetBall(int index);

    void AddScore(int value);
    // Lives never go below 0.
    void DecreaseLive(int value);
    void IncreaseLive();
    void RestoreTimebacks();
    // Rewinds the balls and the cue to the last strike; false, changing nothing, when none is left.
    bool TimeBack();
    // The time-back button: TimeBack(), or with none left the add-time-backs window.
    bool RequestTimeBack();
    void ShowGoalObjects();
    void HideGoalObjects();
    // Stops every tween and moves on to the next level.
    void NextLevel();

    // 3 without a life lost, 2 while more than half are left, else 1.
    static int StarsFor(int livesLeft, int livesTotal);

    // HintGameEvents
    void OnGhostBallShown(int ball) override;
    void OnNoBallInLine() override;

    int livesTotal() const { return _livesTotal; }
    int livesLeft() const { return _livesLeft; }
    int score() const { return _score; }
    int ballsTotal() const { return _ballsTotal; }
    int timeBacksLeft() const { return _timeBacksLeft; }
    // The guide of the current table size; null without one.
    Engine::GameObject* goalObjects() const { return _goalObjects; }
    const std::string& levelName() const { return _levelName; }
    const std::string& levelGoal() const { return _levelGoal; }
    // The windows' name for this game: a quest; each tutorial level names itself.
    virtual UIControllers::RunningGame runningGame() const { return UIControllers::RunningGame::Quest; }

protected:
    void OnDestroy() override;
    void PrepareEnvironment() override;
    Engine::Transform* ballsLayout() const override;
    Engine::Transform* cueOrientation() const override;
    // The tutorial levels answer true: no completion event, and the first one completes the tutorial.
    virtual bool IsTutorialGame() const { return false; }
    virtual bool CompletesTutorial() const { return false; }
    // Level and difficulty of the launch data (0 when it is not a quest launch).
    int launchLevel() const;
    int launchDifficulty() const;

    Engine::GameObject* _ballsPositionsTemplate = nullptr;
    Engine::GameObject* _cueOrientationTemplate = nullptr;
    Engine::GameObject* _goalObjects = nullptr;
    int _livesTotal = LIVES_TOTAL;
    int _score = 0;
    int _ballsTotal = 0;
    int _livesLeft = LIVES_TOTAL;
    int _timeBacksLeft = TIME_BACKS;
    GoalGameUIView* _goalGameUIManager = nullptr;

private:
    // Child `index` of `parent`, or null.
    static Engine::Transform* ChildAt(Engine::GameObject* parent, int index);
    int tableSize() const;

    GoalGameUIView _silentGoalUI;
    std::shared_ptr<GoalWindowsHost> _windowsHost;
    int _levelNumber = 0;
    std::string _levelName, _levelGoal;
};

}  // namespace Korvu::Game::GoalGames
