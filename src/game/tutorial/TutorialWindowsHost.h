#pragma once
// What the windows ask of a running tutorial level: which level it is, for the tutorial's own
// pause, restart, result and home reports. Installed by the level while it runs.
#include "game/base/GameWindowsHost.h"

namespace Korvu::Game::Tutorial {

class TutorialWindowsHost : public GameWindowsHost {
public:
    TutorialWindowsHost(GameBase* game, UIControllers::RunningGame level) : GameWindowsHost(game), _level(level) {}

    UIControllers::RunningGame runningGame() const override { return _level; }
    bool launchIsGoalGame() const override { return true; }

private:
    UIControllers::RunningGame _level;
};

}  // namespace Korvu::Game::Tutorial
