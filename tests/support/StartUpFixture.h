#pragma once
// The game's own start-up scenes ("Boot", "Loader") and room over a headless engine with a fresh
// data folder; a test adds the scenes it starts into and launches the run as the game does.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "scenes/LoaderScene.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "game/LastGameInfo.h"
#include "scenes/LocationScenes.h"
#include "shell/AnalyticsManager.h"
#include "shell/FireBaseController.h"
#include "shell/LocalBackend.h"
#include "shell/Settings.h"
#include "shell/ads/AdsController.h"
#include "shell/ads/LocalAdProvider.h"
#include "shell/loader/SceneLoader.h"

namespace KorvuTest {

class StartUpFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/korvu-startup-test-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        ASSERT_NE(made, nullptr);
        dir = made;
        namespace KE = Korvu::Engine;
        KE::Debug::SetConsoleEnabled(false);
        KE::Engine::ResetForTests(5);
        KE::Debug::ClearCaptured();
        KE::Application::InitDataPath(dir.string());
        KE::Preferences::Open((dir / "prefs.json").string());
        KE::AudioClips::Clear();
        Korvu::Managers::Settings::ResetToDefaults();
        Korvu::Analytics::AnalyticsManager::ResetAdapters();
        Korvu::Backend::LocalBackend::Reset();
        Korvu::FirebaseControllers::FireBaseController::ResetReady();
        Korvu::Ads::AdsController::Reset();
        Korvu::Ads::LocalAdProvider::ResetSwitches();
        Korvu::Game::LastGameInfo::InitNewGame(nullptr);
        Korvu::Loader::SceneLoader::setCurrentScene("");
        Korvu::App::LoaderScene::ClearStartUpError();
        KE::SceneRegistry::Clear();
        Korvu::App::LoaderScene::Register();
        Korvu::Game::Location::RegisterLocationScenes();
    }

    void TearDown() override {
        namespace KE = Korvu::Engine;
        KE::Engine::ResetForTests();
        Korvu::Ads::AdsController::Reset();
        KE::SceneRegistry::Clear();
        KE::AudioClips::Clear();
        KE::Application::SetAssetsPath(KORVU_ASSETS_DIR);
        KE::Application::ResetQuit();
        Korvu::Loader::SceneLoader::SetStartUpScene("");
        Korvu::Loader::SceneLoader::setCurrentScene("");
        Korvu::Game::LastGameInfo::InitNewGame(nullptr);
        Korvu::App::LoaderScene::ClearStartUpError();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The run as the game starts it: the boot scene alone, ending in `scene` or, with none, in the
    // lobby or the first tutorial level.
    void Boot(const std::string& scene = {}) {
        if (scene.empty())
            Korvu::Loader::SceneLoader::ArmGameStart();
        else
            Korvu::Loader::SceneLoader::SetStartUpScene(scene);
        ASSERT_NE(Korvu::Engine::SceneManager::LoadScene(Korvu::App::LoaderScene::kBootName), nullptr);
    }

    // A mouse press and release at the middle of the widget at `path` ("Canvas/Child/...").
    void Tap(const std::string& path) {
        namespace KE = Korvu::Engine;
        KE::GameObject* widget = KE::Canvas::FindWidget(path);
        ASSERT_NE(widget, nullptr) << path;
        ASSERT_TRUE(widget->activeInHierarchy()) << path;
        const glm::vec2 at = widget->GetComponent<KE::RectTransform>()->screenRect().center();
        KE::Input::Submit(KE::InputEvent::MouseMove(at));
        KE::Input::Submit(KE::InputEvent::MouseDown(0));
        backend.RunFrames(1);
        KE::Input::Submit(KE::InputEvent::MouseUp(0));
        backend.RunFrames(1);
    }

    static bool Loaded(const char* name) { return Korvu::Engine::SceneManager::GetSceneByName(name) != nullptr; }

    // The events the local analytics sink received, in order.
    std::vector<std::string> SinkEvents() const {
        std::vector<std::string> out;
        std::ifstream in(dir / "analytics" / "mobile.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded()) out.push_back(j.value("event", ""));
        }
        return out;
    }

    std::filesystem::path dir;
    Korvu::Engine::HeadlessBackend backend;
    Korvu::Engine::HeadlessAudio audio;
};

}  // namespace KorvuTest
