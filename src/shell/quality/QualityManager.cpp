/*
 * Turns the player's quality into an engine level, announces the quality and then applies the
 * level.
 */
#include "shell/quality/QualityManager.h"

#include "engine/Application.h"
#include "game/GamePresence.h"

namespace Korvu::Managers {

int QualityManager::EngineLevel(int quality, bool gameRunning) {
    if (quality < 0 || quality > 2) return -1;
    return gameRunning ? quality + 3 : quality;
}

void QualityManager::SetQuality(int quality) {
    const int level = EngineLevel(quality, Game::GamePresence::exists());
    // Leaving before the event keeps a rejected value from reaching the listeners.
    if (level < 0) return;
    QualityChanged.Invoke(quality);
    Engine::Application::SetQualityLevel(level);
}

}  // namespace Korvu::Managers
