#include "scenes/LoaderScene.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneRegistry.h"
#include "shell/FireBaseController.h"
#include "shell/audio/AudioSetup.h"
#include "shell/loader/Boot.h"
#include "shell/loader/SceneLoader.h"
#include "shell/platform/ReviewController.h"
#include "shell/platform/UpdateManager.h"
#include "ui/windows/WindowManager.h"

namespace Korvu::App {

using Engine::Debug;

void LoaderScene::BuildBoot(Engine::Scene&) { Loader::Boot::Create(); }

void LoaderScene::BuildLoader(Engine::Scene&) {
    std::string error;
    if (!Audio::CreateAudioManagers(nullptr, error)) {
        s_startUpError = "cannot start: " + error;
        Debug::LogError(s_startUpError);
        Engine::Application::Quit();
        return;
    }
    // "Loader" is never unloaded, so the windows need no persistent scene of their own.
    Managers::WindowManager::Create(false);
    Engine::GameObject::Create("FireBaseController")->AddComponent<FirebaseControllers::FireBaseController>();
    Engine::GameObject::Create("ReviewController")->AddComponent<Review::ReviewController>();
    Engine::GameObject::Create("UpdateManager")->AddComponent<Managers::UpdateManager>();
    Loader::SceneLoader::Create();
}

void LoaderScene::Register() {
    Engine::SceneRegistry::Add(kBootName, &BuildBoot);
    Engine::SceneRegistry::Add(kName, &BuildLoader);
}

}  // namespace Korvu::App
