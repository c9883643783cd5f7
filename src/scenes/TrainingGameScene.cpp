#include "scenes/TrainingGameScene.h"

#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneRegistry.h"
#include "game/LastGameInfo.h"
#include "game/training/TrainingGame.h"
#include "gameui/TrainingGameUIManager.h"
#include "scenes/GameSceneStage.h"

namespace Korvu::Game {

void TrainingGameScene::Build(Engine::Scene&) {
    // Started straight from the command line: training as the lobby would launch it.
    if (!LastGameInfo::launchData()) LastGameInfo::InitNewGame(std::make_shared<TrainingGameLaunchData>(true));

    const GameSceneStage stage = BuildGameSceneStage(kName, kGameObject);
    if (!stage.gameObject) return;
    auto* game = stage.gameObject->AddComponent<TrainingGame>();
    game->SetCameras(stage.mainCamera->gameObject(), stage.topCamera);
    game->SetGameSoundManager(stage.sounds);
    // The scene's own interface unless one was handed in.
    GameUIView* ui = s_interface;
    if (!ui) ui = UI::TrainingGameUIManager::Create(stage.gameObject);
    game->SetGameUIManager(ui);
}

void TrainingGameScene::Register() { Engine::SceneRegistry::Add(kName, &Build); }

}  // namespace Korvu::Game
