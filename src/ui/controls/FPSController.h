#pragma once
// Frame-rate policy: 30 fps in the lobby, 60 in a game, and 60 while an interface animation runs.
#include <functional>

#include "engine/Tween.h"

namespace Korvu::UIControllers::Controllers {

class FPSController {
public:
    static constexpr int GAME_FPS = 60;
    static constexpr int LOBBY_FPS = 30;

    // Raises the target to 60 until `sequence` completes; only the last sequence restores it.
    static void SetActionFps(Engine::Tween sequence);
    // 60 while a game runs, 30 otherwise.
    static void RestoreFramerate();
    // Rendered frames per second since start-up, truncated.
    static int GetAverageFPS();

    // Answers whether a game object exists; the game base installs it.
    static void SetGameRunningQuery(std::function<bool()> query);
    static bool GameRunning();
    static void Reset();

private:
    static inline Engine::Tween _animationSequence;
    static inline std::function<bool()> s_gameRunning;
};

}  // namespace Korvu::UIControllers::Controllers
