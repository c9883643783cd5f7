#pragma once
// What the windows ask of a running quest level: its kind, the tutorial-complete window's start
// of play, one more life and the refilled time-backs. Installed by the level while it runs.
#include "game/base/GameWindowsHost.h"

namespace Korvu::Game::GoalGames {

class GoalGameBase;

class GoalWindowsHost : public GameWindowsHost {
public:
    explicit GoalWindowsHost(GoalGameBase* game);

    UIControllers::RunningGame runningGame() const override { return UIControllers::RunningGame::Quest; }
    bool launchIsGoalGame() const override { return true; }
    void GameReady() override;
    void IncreaseLive() override;
    void RestoreTimebacks() override;

private:
    Engine::ObjectRef<GoalGameBase> _goal;
};

}  // namespace Korvu::Game::GoalGames
