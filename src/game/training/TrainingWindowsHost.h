#pragma once
// What the windows ask of a running training: its kind and time for the pause and exit reports,
// and the rewarded refill of the time-backs. Installed by the training while it runs.
#include "game/base/GameWindowsHost.h"

namespace Korvu::Game {

class TrainingGame;

class TrainingWindowsHost : public GameWindowsHost {
public:
    explicit TrainingWindowsHost(TrainingGame* game);

    UIControllers::RunningGame runningGame() const override { return UIControllers::RunningGame::Training; }
    void RestoreTimebacks() override;

private:
    Engine::ObjectRef<TrainingGame> _training;
};

}  // namespace Korvu::Game
