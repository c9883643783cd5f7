#include "game/match/PVEGameScene.h"

#include <memory>
#include <string>

#include "controller/OrthoCamController.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SceneRegistry.h"
#include "game/LastGameInfo.h"
#include "game/location/LocationBuilder.h"
#include "game/location/LocationController.h"
#include "game/match/PVEGame.h"
#include "shell/audio/AudioSetup.h"
#include "shell/audio/GameSoundManager.h"
#include "shell/audio/SoundManager.h"

namespace Korvu::Game {
namespace {

using Engine::Camera;
using Engine::GameObject;

// The top camera hangs under the lamp shades, so it sees the table and not the lamps.
constexpr float kTopHeight = 0.9f;

// Gives the room's own camera back when the game scene goes.
class RoomCameraHandback : public Engine::Behaviour {
public:
    Engine::ObjectRef<Camera> roomCamera;

protected:
    void OnDestroy() override {
        if (Camera* camera = roomCamera.get()) camera->setEnabled(true);
    }
};

Camera* MakeCamera(const char* name, bool orthographic, const Camera* room) {
    GameObject* obj = GameObject::Create(name);
    auto* camera = obj->AddComponent<Camera>();
    camera->setOrthographic(orthographic);
    camera->setNearClipPlane(0.05f);
    camera->setFarClipPlane(orthographic ? 5.0f : 40.0f);
    camera->setFieldOfView(44.0f);
    if (room) {
        camera->setClearFlags(room->clearFlags());
        camera->setBackgroundColor(room->backgroundColor());
    }
    return camera;
}

GameObject* MakeArrow(const char* name) {
    GameObject* arrow = GameObject::Create(name);
    GameObject::Create(PVEGameScene::kArrowGraphic, arrow);
    arrow->SetActive(false);
    return arrow;
}

}  // namespace

void PVEGameScene::Build(Engine::Scene&) {
    // Started straight from the command line: a match as the lobby would launch it.
    if (!LastGameInfo::launchData()) LastGameInfo::InitNewGame(std::make_shared<PVEGameLaunchData>(false));

    LocationController* location = LocationController::instance();
    if (!location) {
        std::string error;
        if (!Location::BuildLocation(error)) {
            Engine::Debug::LogError("PVEGameScene: the room cannot be built: " + error);
            return;
        }
        location = LocationController::instance();
    }
    GameObject* roomCameraObject = location ? location->gameObject()->FindChild(Location::kMainCamera) : nullptr;
    Camera* roomCamera = roomCameraObject ? roomCameraObject->GetComponent<Camera>() : nullptr;

    Camera* mainCamera = MakeCamera(kMainCamera, false, roomCamera);
    mainCamera->gameObject()->setTag(Camera::kMainCameraTag);
    if (roomCamera) roomCamera->setEnabled(false);

    Camera* topCamera = MakeCamera(kTopCamera, true, roomCamera);
    topCamera->setDepth(1.0f);
    GameObject* top = topCamera->gameObject();
    top->transform().setPosition({0.0f, kTopHeight, 0.0f});
    top->transform().LookAt(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    top->AddComponent<UIControllers::OrthoCamController>();
    top->SetActive(false);

    GameObject* gameObject = GameObject::Create(kGameObject);
    auto* handback = gameObject->AddComponent<RoomCameraHandback>();
    handback->roomCamera = roomCamera;
    std::string error;
    if (!Managers::SoundManager::instance() && !Audio::CreateAudioManagers(gameObject, error))
        Engine::Debug::LogError("PVEGameScene: " + error);
    Audio::GameSoundManager* sounds = Audio::GameSoundManager::Create(gameObject, error);
    if (!sounds) Engine::Debug::LogError("PVEGameScene: " + error);
    auto* game = gameObject->AddComponent<PVEGame>();
    game->arrow1 = MakeArrow(kArrow1);
    game->arrow2 = MakeArrow(kArrow2);
    game->SetCameras(mainCamera->gameObject(), top);
    game->SetGameSoundManager(sounds);
    game->SetGameUIManager(s_interface);
}

void PVEGameScene::Register() { Engine::SceneRegistry::Add(kName, &Build); }

}  // namespace Korvu::Game
