/*
 * Boots the game headless and checks what a start brings about: which scenes end up loaded, which
 * of them is active, what the loading screen shows and which analytics events come out in which
 * order. StartUpTest gives the boot a small scene of its own to end in, while GameStartTest leaves
 * the choice to the game and varies the stored tutorial flag and the registered scenes. Both
 * prepare registry, preferences or assets first, then boot, run frames, and inspect the
 * singletons, the scene manager and the captured log.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "scenes/LoaderScene.h"
#include "support/StartUpFixture.h"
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
#include "scenes/LocationScenes.h"
#include "shell/AnalyticsManager.h"
#include "shell/FireBaseController.h"
#include "shell/LocalBackend.h"
#include "shell/Settings.h"
#include "shell/ads/AdsController.h"
#include "shell/ads/LocalAdProvider.h"
#include "shell/audio/MusicManager.h"
#include "shell/audio/SoundManager.h"
#include "shell/loader/SceneLoader.h"
#include "shell/lobby/Lobby.h"
#include "scenes/LobbyScene.h"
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
    // Create() is given no scene, so the object lands wherever the engine puts new objects at that
    // moment, which is what the boot test looks at.
    void Start() override { KE::GameObject::Create("MadeAtStart"); }
};

constexpr const char* kFirstScene = "FirstScene";

// A first scene of the test's own.
class StartUpTest : public StartUpFixture {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        KE::SceneRegistry::Add(kFirstScene, [](KE::Scene&) {
            KE::GameObject::Create("FirstRoot")->AddComponent<MakesAnObjectAtStart>();
        });
    }

    void Launch() { Boot(kFirstScene); }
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
    // An alpha below 1 on an object that is still active catches the fade under way; 100 frames
    // later the object has to be switched off.
    EXPECT_LT(matte->color().a, 1.0f);
    backend.RunFrames(100);
    EXPECT_FALSE(matte->gameObject()->activeSelf());

    // A rewarded video is ready from the local service a second after start.
    EXPECT_TRUE(Korvu::Ads::AdsController::rewardedAdsReady());

    // The start-up reports in their order, the quit with the time spent.
    std::vector<std::string> startUp;
    // CAS_INITED is kept out of the ordered comparison, so it may fall anywhere among the others;
    // its log line is checked on its own below.
    for (const std::string& e : SinkEvents())
        if (e != "CAS_INITED") startUp.push_back(e);
    EXPECT_EQ(startUp, (std::vector<std::string>{"BOOT_START", "LOADER_LOADED", "APP_STARTED", "ADS_INITED",
                                                 "INIT_COMPLETE", "LOCATION_SHOWN"}));
    EXPECT_TRUE(KE::Debug::HasLineContaining("CAS_INITED"));
    KE::Engine::Shutdown();
    // Read again after Shutdown(), since the quit event is reported during it and the list
    // compared above was filled earlier.
    const std::vector<std::string> events = SinkEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "APP_QUIT");
}

// The loading screen with its preloader: three dots growing and shrinking in turn, hidden with it.
TEST_F(StartUpTest, ThePreloadersDotsPulseInTurnWhileItShows) {
    Launch();
    ASSERT_TRUE(backend.RunUntil([] { return SceneLoader::currentScene() == kFirstScene; }, 60));
    KE::GameObject* preloader = SceneLoader::instance()->preloader();
    ASSERT_NE(preloader, nullptr);
    ASSERT_EQ(preloader->childCount(), 3);
    EXPECT_FALSE(preloader->activeInHierarchy());
    SceneLoader::ShowLoadingScreen(true);
    EXPECT_TRUE(preloader->activeInHierarchy());
    auto scale = [&](int dot) { return preloader->GetChild(dot)->transform().localScale().x; };
    backend.RunSeconds(0.45f);  // the first has grown, the second is growing, the third waits
    // Resting dots are compared closely, while the growing one only has to lie between 0.1 and 1,
    // so the test does not depend on the exact shape of the growth.
    EXPECT_NEAR(scale(0), 1.0f, 1e-3f);
    EXPECT_GT(scale(1), 0.1f);
    EXPECT_LT(scale(1), 1.0f);
    EXPECT_NEAR(scale(2), 0.0f, 1e-3f);
    // Together with the 0.45 s above, this looks at the pulse 1.05 s after the screen was shown.
    backend.RunSeconds(0.6f);  // all grown, the first shrinking
    EXPECT_LT(scale(0), 1.0f);
    EXPECT_NEAR(scale(2), 1.0f, 1e-3f);
    // No frame runs between this call and the check, so hiding has to take effect at once.
    SceneLoader::HideLoadingScreen();
    EXPECT_FALSE(preloader->activeInHierarchy());
}

TEST_F(StartUpTest, AMissingClipStopsTheStartNamingTheFile) {
    const fs::path assets = dir / "assets";
    // The parent has to exist first: a recursive copy creates the target folder itself but not the
    // folders above it.
    fs::create_directories(assets);
    fs::copy(fs::path(KORVU_ASSETS_DIR) / "Audio", assets / "Audio", fs::copy_options::recursive);
    // remove() returns false when there was nothing to delete, so a renamed clip fails here rather
    // than leaving a complete asset folder behind.
    ASSERT_TRUE(fs::remove(assets / "Audio" / "UI" / "star.wav"));
    KE::Application::SetAssetsPath(assets.string());

    Launch();
    // A fixed number of frames, since the scene the other tests wait for must not become current
    // here.
    backend.RunFrames(20);
    EXPECT_NE(LoaderScene::startUpError().find("Audio/UI/star.wav"), std::string::npos) << LoaderScene::startUpError();
    EXPECT_TRUE(KE::Debug::HasLineContaining("Audio/UI/star.wav"));
    EXPECT_TRUE(KE::Application::quitRequested());
    // The start has to stop before the shell's singletons exist and before the room or the first
    // scene is loaded.
    EXPECT_EQ(SceneLoader::instance(), nullptr);
    EXPECT_EQ(Korvu::Managers::SoundManager::instance(), nullptr);
    EXPECT_FALSE(Loaded("DefaultLocation"));
    EXPECT_FALSE(Loaded(kFirstScene));
}

// The game's own start: the lobby once the tutorial is done, else the first tutorial level, or
// the lobby again (said once in the log) while the build has no tutorial.
struct GameStart {
    const char* name;
    bool tutorialComplete;
    bool tutorialInBuild;
    const char* firstScene;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GameStart; failures then show the case's name instead of raw bytes.
void PrintTo(const GameStart& start, std::ostream* os) { *os << start.name; }

class GameStartTest : public StartUpFixture, public ::testing::WithParamInterface<GameStart> {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        Korvu::GameLobby::LobbyScene::Register();
        // Left out of the registry, the scene counts as not being in the build, which is how the
        // third case gets its fallback to the lobby.
        if (GetParam().tutorialInBuild)
            KE::SceneRegistry::Add(SceneLoader::FIRST_TUTORIAL_SCENE, [](KE::Scene&) { KE::GameObject::Create("TutorialRoot"); });
        KE::Preferences::SetInt(Korvu::Managers::Settings::KEY_TUTORIAL_COMPLETE, GetParam().tutorialComplete ? 1 : 0);
    }
};

TEST_P(GameStartTest, EndsInTheLobbyOrTheFirstTutorialLevel) {
    const GameStart& c = GetParam();
    const std::string first = c.firstScene;
    // With no scene named, the game picks its first scene from the preference and the registry set
    // up above.
    Boot();
    ASSERT_TRUE(backend.RunUntil([&] { return SceneLoader::currentScene() == first; }, 60));
    backend.RunFrames(2);
    for (const char* name : {LoaderScene::kName, "DefaultLocation", c.firstScene}) EXPECT_TRUE(Loaded(name)) << name;
    EXPECT_EQ(SceneManager::sceneCount(), 4);  // boot, loader, room, the first scene
    EXPECT_EQ(SceneManager::GetActiveScene(), SceneManager::GetSceneByName(first));
    ASSERT_NE(Korvu::Audio::MusicManager::instance(), nullptr);
    EXPECT_TRUE(Korvu::Audio::MusicManager::instance()->isPlaying);

    const bool lobby = first == SceneLoader::LOBBY_SCENE;
    std::vector<std::string> startUp;
    for (const std::string& e : SinkEvents())
        if (e != "CAS_INITED") startUp.push_back(e);
    std::vector<std::string> expected{"BOOT_START", "LOADER_LOADED", "APP_STARTED", "ADS_INITED", "INIT_COMPLETE",
                                      "LOCATION_SHOWN"};
    if (lobby) expected.push_back("LOBBY_ON_START_SHOWN");
    EXPECT_EQ(startUp, expected);

    EXPECT_EQ(Korvu::GameLobby::Lobby::instance() != nullptr, lobby);
    int started = 0, notices = 0;
    for (const KE::LogLine& l : KE::Debug::CapturedLines()) {
        started += l.text.find(", Lobby started") != std::string::npos;
        notices += l.text.find("is not in this build; the first start opens the lobby") != std::string::npos;
    }
    EXPECT_EQ(started, lobby ? 1 : 0);
    // The condition reads as (tutorialInBuild || tutorialComplete) ? 0 : 1, so only
    // FirstStartWithoutTutorial, with false and false, expects the notice, and exactly once.
    EXPECT_EQ(notices, c.tutorialInBuild || c.tutorialComplete ? 0 : 1);

    // The cast gives null both for no launch data and for data of another kind, so the lobby
    // branch tests the uncast pointer.
    const auto tutorial = std::dynamic_pointer_cast<Korvu::Game::TutorialGameLaunchData>(Korvu::Game::LastGameInfo::launchData());
    if (lobby) {
        EXPECT_EQ(Korvu::Game::LastGameInfo::launchData(), nullptr);
    } else {
        ASSERT_NE(tutorial, nullptr);
        EXPECT_EQ(tutorial->level, 0);
        EXPECT_EQ(tutorial->difficulty, 0);
        EXPECT_TRUE(tutorial->aimingHintsAvailable);
    }
}

// The lambda makes the case name the test's suffix, as in
// Starts/GameStartTest.EndsInTheLobbyOrTheFirstTutorialLevel/FirstStart; names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Starts, GameStartTest,
                         ::testing::Values(GameStart{"TutorialDone", true, true, SceneLoader::LOBBY_SCENE},
                                           GameStart{"FirstStart", false, true, SceneLoader::FIRST_TUTORIAL_SCENE},
                                           GameStart{"FirstStartWithoutTutorial", false, false, SceneLoader::LOBBY_SCENE}),
                         [](const ::testing::TestParamInfo<GameStart>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace KorvuTest
