#pragma once
// What the windows (pause, success, fail) ask of a running match: its scores and time for their
// reports, and the restart and home buttons. Installed by the match while it runs.
#include "engine/Object.h"
#include "ui/windows/WindowsHost.h"

namespace Korvu::Game {

class TurnBasedGame;

class MatchWindowsHost : public UIControllers::WindowsHost {
public:
    explicit MatchWindowsHost(TurnBasedGame* game);

    UIControllers::RunningGame runningGame() const override { return UIControllers::RunningGame::Match; }
    int playerScore() const override;
    int AIScore() const override;
    int playTime() const override;
    int AISuccessPercent() const override;

    void RestartScene() override;
    void RestartLevel() override { RestartScene(); }
    void Exit() override;
    void LoadLobby() override { Exit(); }

private:
    Engine::ObjectRef<TurnBasedGame> _game;
};

}  // namespace Korvu::Game
