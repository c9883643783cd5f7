/*
 * Sets the game frame rate for the length of an animation, then returns to the rate that suits the
 * lobby or a running game. A single tracked animation serves all callers, so the latest one
 * decides when that happens.
 */
#include "ui/controls/FPSController.h"

#include "engine/Time.h"
#include "game/GamePresence.h"

namespace Korvu::UIControllers::Controllers {

void FPSController::SetActionFps(Engine::Tween sequence) {
    Engine::Time::setTargetFrameRate(GAME_FPS);
    // An earlier animation still running loses its callback; otherwise its end would restore the
    // rate while the new one plays.
    if (_animationSequence.valid() && _animationSequence.isActive() && _animationSequence.hasOnComplete())
        _animationSequence.OnComplete(nullptr);
    _animationSequence = sequence;
    if (_animationSequence.valid()) _animationSequence.OnComplete([] { RestoreFramerate(); });
}

void FPSController::RestoreFramerate() {
    Engine::Time::setTargetFrameRate(Game::GamePresence::exists() ? GAME_FPS : LOBBY_FPS);
}

int FPSController::GetAverageFPS() {
    const double seconds = Engine::Time::realtimeAsDouble();
    if (seconds <= 0.0) return 0;
    return static_cast<int>(Engine::Time::frameCount() / seconds);
}

void FPSController::Reset() { _animationSequence = {}; }

}  // namespace Korvu::UIControllers::Controllers
