#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "LoaderScene.h"
#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/Widgets.h"
#include "game/location/LocationController.h"
#include "game/location/LocationScenes.h"
#include "shell/AnalyticsManager.h"
#include "shell/FireBaseController.h"
#include "shell/LocalBackend.h"
#include "shell/Settings.h"
#include "shell/ads/AdsController.h"
#include "shell/ads/LocalAdProvider.h"
#include "shell/audio/MusicManager.h"
#include "shell/audio/SoundManager.h"
#include "shell/loader/SceneLoader.h"
#include "ui/windows/WindowManager.h"

namespace KorvuTest {
namespace {

namespace fs = std::filesystem;
namespace KE = Korvu::Engine;
using Korvu::App::LoaderScene;
using Korvu::Loader::SceneLoader;
using KE::SceneManager;

// Makes an object of its own once it starts, as a game makes its balls.
class MakesAnObjectAtStart : public KE::Behaviour {
protected:
    void Start() override { KE::GameObject::Create("MadeAtStart"); }
};

constexpr const char* kFirstScene = "FirstScene";

// The game's start-up scenes and room, a first scene of the test's own and a fresh data folder.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/korvu-startup-test-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        ASSERT_NE(made, nullptr);
        dir = made;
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
        SceneLoader::setCurrentScene("");
        LoaderScene::ClearStartUpError();
        KE::SceneRegistry::Clear();
        LoaderScene::Register();
        Korvu::Game::Location::RegisterLocationScenes();
        KE::SceneRegistry::Add(kFirstScene, [](KE::Scene&) {
            KE::GameObject::Create("FirstRoot")->AddComponent<MakesAnObjectAtStart>();
        });
    }

    void TearDown() override {
        KE::Engine::ResetForTests();
        Korvu::Ads::AdsController::Reset();
        KE::SceneRegistry::Clear();
        KE::AudioClips::Clear();
        KE::Application::SetAssetsPath(KORVU_ASSETS_DIR);
        KE::Application::ResetQuit();
        SceneLoader::SetStartUpScene("");
        SceneLoader::setCurrentScene("");
        LoaderScene::ClearStartUpError();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Starts the run as the game does: the boot scene alone, the first scene named.
    void Launch() {
        SceneLoader::SetStartUpScene(kFirstScene);
        ASSERT_NE(SceneManager::LoadScene(LoaderScene::kBootName), nullptr);
    }

    static bool Loaded(const char* name) { return SceneManager::GetSceneByName(name) != nullptr; }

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

    fs::path dir;
    KE::HeadlessBackend backend;
    KE::HeadlessAudio audio;
};

TEST_F(StartUpTest, BootBringsInTheLoaderTheRoomAndTheFirstSceneBehindTheMatte) {
    Launch();
    ASSERT_TRUE(backend.RunUntil([] { return SceneLoader::currentScene() == kFirstScene; }, 60));
    EXPECT_TRUE(LoaderScene::startUpError().empty());
    for (const char* name : {LoaderScene::kBootName, LoaderScene::kName, "DefaultLocation", kFirstScene})
        EXPECT_TRUE(Loaded(name)) << name;
    // The first scene is the active one before its objects start, so what they make is swapped
    // out with it.
    EXPECT_EQ(SceneManager::GetActiveScene(), SceneManager::GetSceneByName(kFirstScene));
    backend.RunFrames(1);
    KE::GameObject* made = KE::GameObject::Find("MadeAtStart");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->scene(), SceneManager::GetSceneByName(kFirstScene));

    // What lives for the whole run is in "Loader".
    const KE::Scene* loader = SceneManager::GetSceneByName(LoaderScene::kName);
    ASSERT_NE(SceneLoader::instance(), nullptr);
    EXPECT_EQ(SceneLoader::instance()->gameObject()->scene(), loader);
    ASSERT_NE(Korvu::Managers::WindowManager::instance(), nullptr);
    ASSERT_NE(Korvu::Managers::SoundManager::instance(), nullptr);
    EXPECT_EQ(Korvu::Managers::SoundManager::instance()->gameObject()->scene(), loader);
    ASSERT_NE(Korvu::Game::LocationController::instance(), nullptr);

    // The music plays from the start.
    ASSERT_NE(Korvu::Audio::MusicManager::instance(), nullptr);
    EXPECT_TRUE(Korvu::Audio::MusicManager::instance()->isPlaying);
    bool music = false;
    for (const KE::PlayedSound& p : audio.played()) music = music || p.source == "MusicManager";
    EXPECT_TRUE(music);

    // The matte covered the start and fades out.
    KE::Image* matte = SceneLoader::instance()->blackMatte();
    EXPECT_TRUE(matte->gameObject()->activeSelf());
    EXPECT_LT(matte->color().a, 1.0f);
    backend.RunFrames(100);
    EXPECT_FALSE(matte->gameObject()->activeSelf());

    // A rewarded video is ready from the local service a second after start.
    EXPECT_TRUE(Korvu::Ads::AdsController::rewardedAdsReady());

    // The start-up reports in their order, the quit with the time spent.
    std::vector<std::string> startUp;
    for (const std::string& e : SinkEvents())
        if (e != "CAS_INITED") startUp.push_back(e);
    EXPECT_EQ(startUp, (std::vector<std::string>{"BOOT_START", "LOADER_LOADED", "APP_STARTED", "ADS_INITED",
                                                 "INIT_COMPLETE", "LOCATION_SHOWN"}));
    EXPECT_TRUE(KE::Debug::HasLineContaining("CAS_INITED"));
    KE::Engine::Shutdown();
    const std::vector<std::string> events = SinkEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "APP_QUIT");
}

TEST_F(StartUpTest, AMissingClipStopsTheStartNamingTheFile) {
    const fs::path assets = dir / "assets";
    fs::create_directories(assets);
    fs::copy(fs::path(KORVU_ASSETS_DIR) / "Audio", assets / "Audio", fs::copy_options::recursive);
    ASSERT_TRUE(fs::remove(assets / "Audio" / "UI" / "star.wav"));
    KE::Application::SetAssetsPath(assets.string());

    Launch();
    backend.RunFrames(20);
    EXPECT_NE(LoaderScene::startUpError().find("Audio/UI/star.wav"), std::string::npos) << LoaderScene::startUpError();
    EXPECT_TRUE(KE::Debug::HasLineContaining("Audio/UI/star.wav"));
    EXPECT_TRUE(KE::Application::quitRequested());
    EXPECT_EQ(SceneLoader::instance(), nullptr);
    EXPECT_EQ(Korvu::Managers::SoundManager::instance(), nullptr);
    EXPECT_FALSE(Loaded("DefaultLocation"));
    EXPECT_FALSE(Loaded(kFirstScene));
}

}  // namespace
}  // namespace KorvuTest
