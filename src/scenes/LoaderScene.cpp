/*
 * Registers and builds the two start-up scenes. BuildLoader makes the audio managers first and
 * goes on to the windows, the service objects and the scene loader only if that worked. On failure
 * the reason stays in a static string, which can still be read after the scene is gone, and the
 * application is asked to quit.
 */
#include "scenes/LoaderScene.h"

#include <string>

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
#include "ui/controls/MotionAnimations.h"
#include "ui/controls/UILook.h"
#include "ui/windows/WindowManager.h"

namespace Korvu::App {

using Engine::Debug;

void LoaderScene::BuildBoot(Engine::Scene&) { Loader::Boot::Create(); }

void LoaderScene::BuildLoader(Engine::Scene&) {
    std::string error;
    // Goes first so that a failure returns before any window, service or scene loader exists.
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
    // The preloader: three dots that grow and shrink in turn while it shows.
    if (Engine::GameObject* preloader = Loader::SceneLoader::Create()->preloader()) {
        namespace Look = UIControllers::Look;
        // The dots are 30 wide and sit 50 apart, at 25, 75 and 125 from the preloader's left edge,
        // which leaves gaps of 20.
        for (int i = 0; i < 3; ++i)
            Look::Fill(Look::Widget("Dot" + std::to_string(i + 1), preloader, {0.0f, 0.5f},
                                    {25.0f + 50.0f * static_cast<float>(i), 0.0f}, {30.0f, 30.0f}),
                       Look::kCream, Look::kCircle);
        preloader->AddComponent<UIControllers::Controllers::WaitingDotsAnimationController>();
    }
}

void LoaderScene::Register() {
    Engine::SceneRegistry::Add(kBootName, &BuildBoot);
    Engine::SceneRegistry::Add(kName, &BuildLoader);
}

}  // namespace Korvu::App
