#pragma once
// Frame-rate policy: 30 fps in the lobby, 60 in a game, and 60 while an interface animation runs.
#include "engine/Tween.h"

namespace Korvu::UIControllers::Controllers {

class FPSController {
public:
    static constexpr int GAME_FPS = 60;
    static constexpr int LOBBY_FPS = 30;

    // Raises the target to 60 until `sequence` completes; only the last sequence restores it.
    static void SetActionFps(Engine::Tween sequence);
    // 60 while a game object exists, 30 otherwise.
    static void RestoreFramerate();
    // Rendered frames per second since start-up, truncated.
    static int GetAverageFPS();

    static void Reset();

private:
    static inline Engine::Tween _animationSequence;
};

}  // namespace Korvu::UIControllers::Controllers
