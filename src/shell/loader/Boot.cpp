/*
 * Loads the loader scene additively from a routine that starts with the object and yields frame by
 * frame. The completed callback activates the new scene and reports it, while the loop only logs
 * progress and waits. The done flag is set by the routine's last statement, so a scene outside the
 * build or a failed load leaves it false.
 */
#include "shell/loader/Boot.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "shell/AnalyticsManager.h"

namespace Korvu::Loader {

using Engine::Debug;
using Engine::SceneManager;

Boot* Boot::Create() { return Engine::GameObject::Create("Boot")->AddComponent<Boot>(); }

void Boot::Start() { StartRoutine(Run()); }

Engine::Routine Boot::Run() {
    co_await Engine::NextFrame{};
    Analytics::AnalyticsManager::BootStart();
    auto load = SceneManager::LoadSceneAsync(LOADER_SCENE, Engine::LoadSceneMode::Additive);
    if (!load) {
        Debug::LogError(fmt::format("Boot: the scene \"{}\" is not in the build", LOADER_SCENE));
        co_return;
    }
    // Active as soon as it is built, before its objects start: what they create goes into it.
    load->completed.Add([](Engine::AsyncOperation&) {
        Engine::Scene* scene = SceneManager::GetSceneByName(LOADER_SCENE);
        if (!scene) return;
        SceneManager::SetActiveScene(scene);
        Analytics::AnalyticsManager::LoaderLoaded();
    });
    while (!load->isDone()) {
        Debug::Log(fmt::format("{}", load->progress()));
        co_await Engine::NextFrame{};
    }
    // The callback returns silently when the scene is absent, so this is where a failed load gets
    // logged.
    if (load->failed() || !SceneManager::GetSceneByName(LOADER_SCENE)) {
        Debug::LogError(fmt::format("Boot: the scene \"{}\" failed to load", LOADER_SCENE));
        co_return;
    }
    _done = true;
}

}  // namespace Korvu::Loader
