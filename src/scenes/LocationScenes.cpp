/*
 * Registers the room's scene with a builder that calls BuildLocation each time the scene is built
 * and logs the reason if that fails.
 */
#include "scenes/LocationScenes.h"

#include <string>

#include "engine/Log.h"
#include "engine/SceneRegistry.h"
#include "game/location/LocationBuilder.h"

namespace Korvu::Game::Location {

void RegisterLocationScenes() {
    Engine::SceneRegistry::Add(kDefaultLocationScene, [](Engine::Scene&) {
        std::string error;
        if (!BuildLocation(error))
            Engine::Debug::LogError("DefaultLocation cannot be built: " + error);
    });
}

}  // namespace Korvu::Game::Location
