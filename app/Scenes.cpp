#include "Scenes.h"

#include "EngineCheckScene.h"
#include "engine/SceneRegistry.h"
#include "game/location/LocationScenes.h"

namespace Korvu::App {

void RegisterScenes() {
    Engine::SceneRegistry::Add(EngineCheckScene::kName, &EngineCheckScene::Build);
    Game::Location::RegisterLocationScenes();
}

const char* DefaultStartScene() { return EngineCheckScene::kName; }

std::string SceneNamesInBuild() {
    std::string names;
    for (int i = 0; i < Engine::SceneRegistry::count(); ++i) {
        if (!names.empty()) names += ", ";
        names += Engine::SceneRegistry::NameAt(i);
    }
    return names;
}

}  // namespace Korvu::App
