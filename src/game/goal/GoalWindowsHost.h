#pragma once
// What the windows ask of a running quest or tutorial level: which game it is and the level and
// difficulty for their reports, the rewarded extra life and time-backs, the tutorial-complete
// window's start of play and the step to the next level (the game's own, which first stops the
// interface's animations). Installed by the level while it runs.
#include "game/base/GameWindowsHost.h"

namespace Korvu::Game::GoalGames {

class GoalGameBase;

class GoalWindowsHost : public GameWindowsHost {
public:
    explicit GoalWindowsHost(GoalGameBase* game);

    UIControllers::RunningGame runningGame() const override;
    int questLevel() const override;
    int questDifficulty() const override;
    bool launchIsGoalGame() const override;
    void IncreaseLive() override;
    void RestoreTimebacks() override;
    void GameReady() override;
    void NextLevel() override;

private:
    Engine::ObjectRef<GoalGameBase> _goal;
};

}  // namespace Korvu::Game::GoalGames
