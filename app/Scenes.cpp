/*
 * Fills the engine's registries with the game's templates and scenes, and answers questions about
 * scene names for the start-up code.
 */
#include "Scenes.h"

#include "core/CorePrefabs.h"
#include "cue/CuePrefabs.h"
#include "cue/HintPrefabs.h"
#include "engine/SceneRegistry.h"
#include "scenes/AimCheckScene.h"
#include "scenes/EngineCheckScene.h"
#include "scenes/GoalGameScene.h"
#include "scenes/LoaderScene.h"
#include "scenes/LobbyScene.h"
#include "scenes/LocationScenes.h"
#include "scenes/PVEGameScene.h"
#include "scenes/ReplayScene.h"
#include "scenes/TrainingGameScene.h"
#include "scenes/TutorialGameScene.h"

namespace Korvu::App {

void RegisterTemplates() {
    GameCore::Balls::CorePrefabs::Register();
    GameCore::Cue::CuePrefabs::Register();
    GameCore::Hints::HintPrefabs::Register();
}

void RegisterScenes() {
    LoaderScene::Register();
    Engine::SceneRegistry::Add(EngineCheckScene::kName, &EngineCheckScene::Build);
    Game::Location::RegisterLocationScenes();
    AimCheckScene::Register();
    Game::TrainingGameScene::Register();
    Game::PVEGameScene::Register();
    GameLobby::LobbyScene::Register();
    Replay::ReplayScene::Register();
}

void RegisterLevelScenes() {
    Game::GoalGames::GoalGameScene::Register();
    Game::Tutorial::TutorialGameScene::Register();
}

// Compares whole names, case included. Any name not in the list, a misspelt one too, gives true,
// so the caller checks that the scene exists. The loader's own two names are listed because they
// already are the start-up sequence.
bool StartsThroughLoader(const std::string& scene) {
    // The check scenes and the room build their own stage and need no windows, ads or music.
    for (const char* direct : {EngineCheckScene::kName, AimCheckScene::kName, AimCheckScene::kTopName,
                               Game::Location::kDefaultLocationScene, LoaderScene::kBootName, LoaderScene::kName})
        if (scene == direct) return false;
    return true;
}

// Reads the registry as it stands at the call, in its index order: before RegisterLevelScenes has
// run, the levels it adds are absent. An empty registry gives an empty string.
std::string SceneNamesInBuild() {
    std::string names;
    for (int i = 0; i < Engine::SceneRegistry::count(); ++i) {
        if (!names.empty()) names += ", ";
        names += Engine::SceneRegistry::NameAt(i);
    }
    return names;
}

}  // namespace Korvu::App
