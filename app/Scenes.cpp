#include "Scenes.h"

#include "AimCheckScene.h"
#include "EngineCheckScene.h"
#include "core/CorePrefabs.h"
#include "cue/CuePrefabs.h"
#include "cue/HintPrefabs.h"
#include "engine/SceneRegistry.h"
#include "game/location/LocationScenes.h"
#include "game/match/PVEGameScene.h"
#include "game/training/TrainingGameScene.h"

namespace Korvu::App {

void RegisterTemplates() {
    GameCore::Balls::CorePrefabs::Register();
    GameCore::Cue::CuePrefabs::Register();
    GameCore::Hints::HintPrefabs::Register();
}

void RegisterScenes() {
    Engine::SceneRegistry::Add(EngineCheckScene::kName, &EngineCheckScene::Build);
    Game::Location::RegisterLocationScenes();
    AimCheckScene::Register();
    Game::TrainingGameScene::Register();
    Game::PVEGameScene::Register();
}

const char* DefaultStartScene() { return Game::TrainingGameScene::kName; }

std::string SceneNamesInBuild() {
    std::string names;
    for (int i = 0; i < Engine::SceneRegistry::count(); ++i) {
        if (!names.empty()) names += ", ";
        names += Engine::SceneRegistry::NameAt(i);
    }
    return names;
}

}  // namespace Korvu::App
