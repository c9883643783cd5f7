/*
 * Assembles the match scene: it makes sure launch data exists, builds the shared stage, then
 * attaches a PVEGame and hands it arrows, cameras, sounds and interface. SetInterface has to be
 * called before Build for the interface to reach the game.
 */
#include "game/match/PVEGameScene.h"

#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneRegistry.h"
#include "game/LastGameInfo.h"
#include "game/base/GameSceneStage.h"
#include "game/match/PVEGame.h"

namespace Korvu::Game {
namespace {

using Engine::GameObject;

GameObject* MakeArrow(const char* name) {
    GameObject* arrow = GameObject::Create(name);
    // The graphic has to be the first child, as PVEGame::TopViewUpdated hides child 0.
    GameObject::Create(PVEGameScene::kArrowGraphic, arrow);
    // Hidden until a decision has placed the arrow.
    arrow->SetActive(false);
    return arrow;
}

}  // namespace

void PVEGameScene::Build(Engine::Scene&) {
    // Started straight from the command line: a match as the lobby would launch it.
    if (!LastGameInfo::launchData()) LastGameInfo::InitNewGame(std::make_shared<PVEGameLaunchData>(false));

    const GameSceneStage stage = BuildGameSceneStage(kName, kGameObject);
    if (!stage.gameObject) return;
    auto* game = stage.gameObject->AddComponent<PVEGame>();
    game->arrow1 = MakeArrow(kArrow1);
    game->arrow2 = MakeArrow(kArrow2);
    game->SetCameras(stage.mainCamera->gameObject(), stage.topCamera);
    game->SetGameSoundManager(stage.sounds);
    game->SetGameUIManager(s_interface);
}

void PVEGameScene::Register() { Engine::SceneRegistry::Add(kName, &Build); }

}  // namespace Korvu::Game
