#include "scenes/GameSceneStage.h"

#include <string>

#include "controller/OrthoCamController.h"
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "game/location/LocationBuilder.h"
#include "game/location/LocationController.h"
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

}  // namespace

GameSceneStage BuildGameSceneStage(const char* sceneName, const char* gameObjectName) {
    GameSceneStage stage;
    const std::string prefix = std::string(sceneName) + ": ";
    LocationController* location = LocationController::instance();
    if (!location) {
        std::string error;
        if (!Location::BuildLocation(error)) {
            Engine::Debug::LogError(prefix + "the room cannot be built: " + error);
            return stage;
        }
        location = LocationController::instance();
    }
    GameObject* roomCameraObject = location ? location->gameObject()->FindChild(Location::kMainCamera) : nullptr;
    Camera* roomCamera = roomCameraObject ? roomCameraObject->GetComponent<Camera>() : nullptr;

    stage.mainCamera = MakeCamera(kGameMainCamera, false, roomCamera);
    stage.mainCamera->gameObject()->setTag(Camera::kMainCameraTag);
    if (roomCamera) roomCamera->setEnabled(false);

    Camera* topCamera = MakeCamera(kGameTopCamera, true, roomCamera);
    topCamera->setDepth(1.0f);
    GameObject* top = topCamera->gameObject();
    top->transform().setPosition({0.0f, kTopHeight, 0.0f});
    // The table's length across the landscape screen: the near end on the left.
    top->transform().LookAt(glm::vec3(0.0f), glm::vec3(-1.0f, 0.0f, 0.0f));
    // Framed round the table and the interface once the game knows both.
    top->AddComponent<UIControllers::OrthoCamController>();
    // Off until the interface switches the top view on (it does at start when the settings say so).
    top->SetActive(false);
    stage.topCamera = top;

    stage.gameObject = GameObject::Create(gameObjectName);
    stage.gameObject->AddComponent<RoomCameraHandback>()->roomCamera = roomCamera;
    std::string error;
    // Interface sounds and music come from the start-up scene; a scene started on its own makes them.
    if (!Managers::SoundManager::instance() && !Audio::CreateAudioManagers(stage.gameObject, error))
        Engine::Debug::LogError(prefix + error);
    stage.sounds = Audio::GameSoundManager::Create(stage.gameObject, error);
    if (!stage.sounds) Engine::Debug::LogError(prefix + error);
    return stage;
}

}  // namespace Korvu::Game
