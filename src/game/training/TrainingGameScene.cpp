#include "game/training/TrainingGameScene.h"

#include <memory>
#include <string>

#include "controller/OrthoCamController.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SceneRegistry.h"
#include "game/LastGameInfo.h"
#include "shell/audio/AudioSetup.h"
#include "shell/audio/GameSoundManager.h"
#include "shell/audio/SoundManager.h"
#include "game/location/LocationBuilder.h"
#include "game/location/LocationController.h"
#include "game/training/TrainingGame.h"
#include "ui/game/GameUIManagers.h"

namespace Korvu::Game {
namespace {

using Engine::Camera;
using Engine::GameObject;

// The top camera hangs under the lamp shades, so it sees the table and not the lamps.
constexpr float kTopHeight = 0.9f;
// Half the visible width of the top view in metres, before the table-size factor (0.98 for the
// 12-foot table): its outer half-length of 1.95 m with 3% room.
constexpr float kTopHalfWidth = 2.05f;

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

}  // namespace

void TrainingGameScene::Build(Engine::Scene&) {
    // Started straight from the command line: training as the lobby would launch it.
    if (!LastGameInfo::launchData()) LastGameInfo::InitNewGame(std::make_shared<TrainingGameLaunchData>(true));

    LocationController* location = LocationController::instance();
    if (!location) {
        std::string error;
        if (!Location::BuildLocation(error)) {
            Engine::Debug::LogError("TrainingGameScene: the room cannot be built: " + error);
            return;
        }
        location = LocationController::instance();
    }
    GameObject* roomCameraObject = location ? location->gameObject()->FindChild(Location::kMainCamera) : nullptr;
    Camera* roomCamera = roomCameraObject ? roomCameraObject->GetComponent<Camera>() : nullptr;

    // The player controller goes on the main camera: the room's gives way while the game runs.
    Camera* mainCamera = MakeCamera(kMainCamera, false, roomCamera);
    mainCamera->gameObject()->setTag(Camera::kMainCameraTag);
    if (roomCamera) roomCamera->setEnabled(false);

    Camera* topCamera = MakeCamera(kTopCamera, true, roomCamera);
    topCamera->setDepth(1.0f);
    GameObject* top = topCamera->gameObject();
    top->transform().setPosition({0.0f, kTopHeight, 0.0f});
    // The table's length across the landscape screen: the near end on the left.
    top->transform().LookAt(glm::vec3(0.0f), glm::vec3(-1.0f, 0.0f, 0.0f));
    // The sizing keeps the visible width fixed: the 12-foot table's outer length with a little
    // room (the 10-foot table's smaller factor keeps the same share for it).
    top->AddComponent<UIControllers::OrthoCamController>()->size = kTopHalfWidth;
    // Off until the interface switches the top view on (it does at start when the settings say so).
    top->SetActive(false);

    GameObject* gameObject = GameObject::Create(kGameObject);
    auto* handback = gameObject->AddComponent<RoomCameraHandback>();
    handback->roomCamera = roomCamera;
    std::string error;
    // Interface sounds and music come from the start-up scene; a scene started on its own makes them.
    if (!Managers::SoundManager::instance() && !Audio::CreateAudioManagers(gameObject, error))
        Engine::Debug::LogError("TrainingGameScene: " + error);
    Audio::GameSoundManager* sounds = Audio::GameSoundManager::Create(gameObject, error);
    if (!sounds) Engine::Debug::LogError("TrainingGameScene: " + error);
    auto* game = gameObject->AddComponent<TrainingGame>();
    game->SetCameras(mainCamera->gameObject(), top);
    game->SetGameSoundManager(sounds);
    // The scene's own interface unless one was handed in.
    GameUIView* ui = s_interface;
    if (!ui) ui = UI::TrainingGameUIManager::Create(gameObject);
    game->SetGameUIManager(ui);
}

void TrainingGameScene::Register() { Engine::SceneRegistry::Add(kName, &Build); }

}  // namespace Korvu::Game
