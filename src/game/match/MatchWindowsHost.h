#pragma once
// What the windows (pause, success, fail) ask of a running match: its kind and scores for their
// reports; time, restart, home, hints and ads as every game has them. Installed by the match
// while it runs.
#include "game/base/GameWindowsHost.h"

namespace Korvu::Game {

class TurnBasedGame;

class MatchWindowsHost : public GameWindowsHost {
public:
    explicit MatchWindowsHost(TurnBasedGame* game);

    UIControllers::RunningGame runningGame() const override { return UIControllers::RunningGame::Match; }
    int playerScore() const override;
    int AIScore() const override;
    int AISuccessPercent() const override;

private:
    Engine::ObjectRef<TurnBasedGame> _game;
};

}  // namespace Korvu::Game
