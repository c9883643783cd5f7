#pragma once
// A clean engine for a game scene loaded headless: a desktop player at 1280x720 in the 3D view
// who lets the game choose the next cue ball, the table templates registered, no scenes known.
#include "core/CorePrefabs.h"
#include "cue/CuePrefabs.h"
#include "cue/HintPrefabs.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneRegistry.h"
#include "shell/Settings.h"

namespace KorvuTest {

inline void ResetForHeadlessGame(unsigned long long seed) {
    using namespace Korvu;
    Engine::Engine::ResetForTests(seed);
    Engine::Debug::SetConsoleEnabled(false);
    Engine::Debug::ClearCaptured();
    Engine::Input::Reset();
    Engine::Application::SetMobilePlatform(false);
    Engine::Screen::SetSize(1280, 720);
    Managers::Settings::ResetToDefaults();
    Managers::Settings::setTopViewActive(false);
    Managers::Settings::setCueballAutoSelect(true);
    GameCore::Balls::CorePrefabs::Register();
    GameCore::Cue::CuePrefabs::Register();
    GameCore::Hints::HintPrefabs::Register();
    Engine::EventSystem::Install();
    Engine::SceneRegistry::Clear();
}

}  // namespace KorvuTest
