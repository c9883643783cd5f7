#pragma once
// The windows' view of a running game, shared by every mode: its play time, restart and exit,
// hint modes and the room and trail switches. A mode derives its own host (the running game's
// kind, its scores, its rewards) and installs it while the game runs.
#include <memory>

#include "engine/Object.h"
#include "ui/windows/WindowsHost.h"

namespace Korvu::Game {

class GameBase;

class GameWindowsHost : public UIControllers::WindowsHost {
public:
    explicit GameWindowsHost(GameBase* game);

    int playTime() const override;

    void RestartScene() override;
    void RestartLevel() override { RestartScene(); }
    void Exit() override;
    void LoadLobby() override { Exit(); }
    void NextLevel() override;
    int GetHintMode() const override;
    bool hintEnhanced() const override;
    void SetHintsMode(int mode) override;
    void SetInterfaceHintMode(int mode, bool silent) override;
    void SetLocationActive(bool visible) override;
    void SetTrailsVisible(bool visible) override;

    // Makes `host` the windows' host.
    static void Install(const std::shared_ptr<GameWindowsHost>& host);
    // Back to the default host, unless another game has installed its own since.
    static void Uninstall(const std::shared_ptr<GameWindowsHost>& host);

protected:
    // Null once the game's object is gone.
    GameBase* game() const { return _game.get(); }

private:
    Engine::ObjectRef<GameBase> _game;
};

}  // namespace Korvu::Game
