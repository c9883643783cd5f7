#include "ui/controls/FPSController.h"

#include "engine/Time.h"

namespace Korvu::UIControllers::Controllers {

void FPSController::SetActionFps(Engine::Tween sequence) {
    Engine::Time::setTargetFrameRate(GAME_FPS);
    if (_animationSequence.valid() && _animationSequence.isActive() && _animationSequence.hasOnComplete())
        _animationSequence.OnComplete(nullptr);
    _animationSequence = sequence;
    if (_animationSequence.valid()) _animationSequence.OnComplete([] { RestoreFramerate(); });
}

void FPSController::RestoreFramerate() { Engine::Time::setTargetFrameRate(GameRunning() ? GAME_FPS : LOBBY_FPS); }

int FPSController::GetAverageFPS() {
    const double seconds = Engine::Time::realtimeAsDouble();
    if (seconds <= 0.0) return 0;
    return static_cast<int>(Engine::Time::frameCount() / seconds);
}

void FPSController::SetGameRunningQuery(std::function<bool()> query) { s_gameRunning = std::move(query); }

bool FPSController::GameRunning() { return s_gameRunning && s_gameRunning(); }

void FPSController::Reset() {
    _animationSequence = {};
    s_gameRunning = nullptr;
}

}  // namespace Korvu::UIControllers::Controllers
