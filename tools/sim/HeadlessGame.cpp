/*
 * Prepares the engine's global state for one game scene, waits for the game to start, hooks
 * callbacks round its rest handler and clears the state afterwards. The reset empties the scene
 * registry, so scenes must be added after it. Hooking needs a running game with a core, so it
 * belongs after a successful wait.
 */
#include "HeadlessGame.h"

#include <utility>

#include "core/Core.h"
#include "core/CorePrefabs.h"
#include "cue/CuePrefabs.h"
#include "cue/HintPrefabs.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/base/GameBase.h"
#include "shell/AnalyticsManager.h"
#include "shell/Settings.h"

namespace Korvu::Sim {

namespace {

constexpr int START_FRAMES = 600;

}  // namespace

void ResetHeadlessGame(uint64_t seed, int tableSize) {
    Engine::Engine::ResetForTests(seed);
    Engine::Debug::ClearCaptured();
    Engine::Input::Reset();
    Engine::Application::SetMobilePlatform(false);
    Engine::Screen::SetSize(1280, 720);
    Managers::Settings::ResetToDefaults();
    Analytics::AnalyticsManager::ResetAdapters();
    Managers::Settings::setTopViewActive(false);
    Managers::Settings::setTableSize(tableSize);
    GameCore::Balls::CorePrefabs::Register();
    GameCore::Cue::CuePrefabs::Register();
    GameCore::Hints::HintPrefabs::Register();
    Engine::EventSystem::Install();
    Engine::SceneRegistry::Clear();
}

bool WaitForGameStart(Engine::HeadlessBackend& backend, const std::string& failure, std::string& error) {
    const auto started = [] { return Game::GameBase::instance() && Game::GameBase::instance()->started(); };
    if (backend.RunUntil(started, START_FRAMES)) return true;
    // Only the first captured error is appended, giving "failure: logged line"; with none
    // captured, the plain failure text stands.
    error = failure;
    for (const auto& line : Engine::Debug::CapturedLines())
        if (line.level == Engine::LogLevel::Error) {
            error += ": " + line.text;
            break;
        }
    return false;
}

void WrapJudge(Game::GameBase& game, std::function<void()> before, std::function<void()> after) {
    GameCore::Core& core = *game.core();
    // The game's handler is taken off and added again between the two callbacks, because the order
    // of these additions is what places it in the middle. Removal first also keeps it from being
    // registered twice.
    core.OnPhysicStoppedAction.Remove(&game, &Game::GameBase::OnPhysicStopped);
    core.OnPhysicStoppedAction.Add(std::move(before));
    core.OnPhysicStoppedAction.Add(&game, &Game::GameBase::OnPhysicStopped);
    core.OnPhysicStoppedAction.Add(std::move(after));
}

void ShutDownHeadlessGame() {
    // The scene is dropped before the engine state is reset beneath it.
    Engine::SceneManager::Reset();
    Engine::Engine::ResetForTests();
    Engine::SceneRegistry::Clear();
    Engine::Input::Reset();
}

}  // namespace Korvu::Sim
