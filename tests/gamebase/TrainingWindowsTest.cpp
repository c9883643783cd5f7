// Training as the game starts it (boot, loader, room, training scene) with its own interface, the
// window manager and the local rewarded-video service: nothing here is a stand-in.
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "scenes/LoaderScene.h"
#include "Scenes.h"
#include "TrainingFixture.h"
#include "engine/Preferences.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Widgets.h"
#include "engine/Time.h"
#include "game/location/LocationBuilder.h"
#include "game/location/LocationController.h"
#include "shell/AnalyticsManager.h"
#include "shell/FireBaseController.h"
#include "shell/LocalBackend.h"
#include "shell/ads/AdsController.h"
#include "support/ButtonPress.h"
#include "shell/ads/CASController.h"
#include "shell/ads/LocalAdProvider.h"
#include "shell/loader/SceneLoader.h"
#include "shell/lobby/Lobby.h"
#include "gameui/TrainingGameUIManager.h"
#include "support/AnalyticsSink.h"
#include "support/TempFolder.h"
#include "ui/windows/WindowManager.h"
#include "ui/windows/WindowsHost.h"

namespace KorvuTest {
namespace {

namespace fs = std::filesystem;
using Ads::LocalAdProvider;
using Loader::SceneLoader;
using Managers::WindowManager;

class TrainingWindowsTest : public TrainingFixture {
protected:
    void SetUp() override {
        TrainingFixture::SetUp();
        dir = MakeTempFolder("training-windows");
        ASSERT_FALSE(dir.empty());
        Engine::Application::InitDataPath(dir.string());
        Engine::Preferences::Open((dir / "prefs.json").string());
        Managers::Settings::ResetToDefaults();
        Managers::Settings::setTopViewActive(false);
        Managers::Settings::setCueballAutoSelect(true);
        Managers::Settings::setTableSize(1);
        Engine::AudioClips::Clear();
        Analytics::AnalyticsManager::ResetAdapters();
        Backend::LocalBackend::Reset();
        FirebaseControllers::FireBaseController::ResetReady();
        Ads::AdsController::Reset();
        LocalAdProvider::ResetSwitches();
        SceneLoader::setCurrentScene("");
        Game::TrainingGameScene::SetInterface(nullptr);
        App::RegisterScenes();
        App::RegisterLevelScenes();
    }

    void TearDown() override {
        TrainingFixture::TearDown();
        Ads::AdsController::Reset();
        UIControllers::WindowsHost::Install(nullptr);
        SceneLoader::SetStartUpScene("");
        SceneLoader::setCurrentScene("");
        RemoveTempFolder(dir);
    }

    // The game's start with training as its first scene, up to the break placement.
    void Launch() {
        SceneLoader::SetStartUpScene(Game::TrainingGameScene::kName);
        ASSERT_NE(Engine::SceneManager::LoadScene(App::LoaderScene::kBootName), nullptr);
        ASSERT_TRUE(WaitLabel("Drag")) << (game() ? game()->stateLabel() : std::string("no game"));
        game()->core()->OnPhysicStoppedAction.Add([this] { ++stops; });
    }

    Game::UI::TrainingGameUIManager& ui() const {
        return *dynamic_cast<Game::UI::TrainingGameUIManager*>(game()->gameUIManageer());
    }

    // A mouse press and release at the middle of a widget, and the squash of a game button.
    void Tap(Engine::GameObject* obj) {
        ASSERT_NE(obj, nullptr);
        ASSERT_TRUE(obj->activeInHierarchy()) << obj->name();
        pointer = obj->GetComponent<Engine::RectTransform>()->screenRect().center();
        // Read before the press: the button's action may close the window that holds it.
        const float delay = ActionDelay(obj);
        Frame(Engine::InputEvent::MouseMove(pointer));
        Frame(Engine::InputEvent::MouseDown(0));
        Frame(Engine::InputEvent::MouseUp(0));
        backend.RunSeconds(delay);
    }
    void Tap(Engine::GameObject* window, const std::string& path) {
        ASSERT_NE(window, nullptr);
        Tap(window->FindChild(path));
    }
    void TapTimeBack() { Tap(ui().root()->FindChild("TrainingPanel/TimeBackButton")); }

    static Engine::GameObject* TopWindow() {
        const auto open = WindowManager::OpenWindows();
        return open.empty() ? nullptr : open.back();
    }
    static std::string TopWindowName() {
        Engine::GameObject* top = TopWindow();
        return top ? top->name() : std::string();
    }
    static LocalAdProvider* AdService() { return dynamic_cast<LocalAdProvider*>(Ads::CASController::manager()); }

    // Three time-backs by the button; the fourth is refused and offers more for a video.
    void UseUpTimeBacks() {
        for (int left = 2; left >= 0; --left) {
            TapTimeBack();
            EXPECT_EQ(game()->timeBacksLeft(), left);
            EXPECT_EQ(game()->currentState(), game()->AimingState());
        }
        EXPECT_TRUE(WindowManager::OpenWindows().empty());
        Engine::Debug::ClearCaptured();
        TapTimeBack();
        EXPECT_EQ(game()->timeBacksLeft(), 0);
        EXPECT_TRUE(Engine::Debug::HasLine("Отмены закончились"));
        EXPECT_EQ(TopWindowName(), "AddTimeBacksWindow");
    }

    std::vector<SinkLine> Sink() const { return ReadAnalyticsSink(dir); }
    int Count(const std::string& event) const {
        int n = 0;
        for (const SinkLine& l : Sink()) n += l.event == event;
        return n;
    }

    fs::path dir;
};

// Three time-backs, the fourth refused with the offer; a video watched to the end gives three
// again, a second one closed early gives nothing and leaves the offer open.
TEST_F(TrainingWindowsTest, RewardedVideoRefillsTheTimeBacksOnlyWhenWatchedToTheEnd) {
    Launch();
    ConfirmBreakPlacement();
    ShootAndWait(300.0f);
    ASSERT_TRUE(backend.RunUntil([] { return Ads::AdsController::rewardedAdsReady(); }, 120));

    UseUpTimeBacks();
    Tap(TopWindow(), "Panel/AddTimeBacksButton");
    LocalAdProvider* ads = AdService();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(ads->showing());
    ASSERT_NE(ads->overlay(), nullptr);
    EXPECT_TRUE(Engine::Debug::HasLine("AdsController: SHOW REWARDED"));
    // The reward comes with the end of the countdown; the offer's window goes with it.
    ASSERT_TRUE(backend.RunUntil([&] { return game()->timeBacksLeft() == 3; }, 60 * 7));
    EXPECT_GE(ads->secondsLeft(), 0.0f);
    EXPECT_TRUE(WindowManager::OpenWindows().empty());
    EXPECT_EQ(ui().timeBacksText(), "3/3");
    Tap(ads->closeButton()->gameObject());
    backend.RunFrames(2);
    EXPECT_FALSE(ads->showing());
    EXPECT_TRUE(Engine::Debug::HasLine("REWARD EARNED"));
    EXPECT_TRUE(Engine::Debug::HasLine("REWARD CLOSED"));
    EXPECT_FALSE(Engine::Debug::HasLine("  ->REWARD NOT EARNED"));

    // Round two: the video is closed a second in.
    ASSERT_TRUE(backend.RunUntil([] { return Ads::AdsController::rewardedAdsReady(); }, 120));
    UseUpTimeBacks();
    Engine::GameObject* offer = TopWindow();
    Tap(offer, "Panel/AddTimeBacksButton");
    ASSERT_TRUE(ads->showing());
    backend.RunFrames(60);
    Tap(ads->closeButton()->gameObject());
    backend.RunFrames(5);
    EXPECT_TRUE(Engine::Debug::HasLine("  ->REWARD NOT EARNED"));
    EXPECT_EQ(game()->timeBacksLeft(), 0);
    EXPECT_EQ(WindowManager::OpenWindows(), std::vector<Engine::GameObject*>{offer});
    backend.RunFrames(60 * 6);
    EXPECT_EQ(game()->timeBacksLeft(), 0);

    EXPECT_EQ(Count("TIMEBACKS_FOR_REWARD_PRESSED"), 2);
    EXPECT_EQ(Count("REWARDED_IMPRESSION"), 2);
    EXPECT_EQ(Count("REWARDED_EARNED"), 1);
}

// With the videos switched off (--no-ads) the offer only says so; nothing is shown or granted.
TEST_F(TrainingWindowsTest, WithoutAVideoTheOfferSaysSoAndGrantsNothing) {
    LocalAdProvider::SetDisabled(true);
    Launch();
    ConfirmBreakPlacement();
    ShootAndWait(300.0f);
    backend.RunFrames(120);
    ASSERT_FALSE(Ads::AdsController::rewardedAdsReady());
    UseUpTimeBacks();
    Tap(TopWindow(), "Panel/AddTimeBacksButton");
    EXPECT_EQ(TopWindowName(), "AdNotReadyWindow");
    EXPECT_FALSE(AdService()->showing());
    backend.RunFrames(60 * 6);
    EXPECT_EQ(game()->timeBacksLeft(), 0);
    EXPECT_EQ(Count("TIMEBACKS_FOR_REWARD_PRESSED"), 0);
}

// The pause window's reports carry the player's level and the table size; restart goes behind
// the loading screen and brings a fresh training in the same room; leaving without a lobby in
// the build keeps the game.
TEST_F(TrainingWindowsTest, PauseReportsAndRestartsThroughTheLoader) {
    Launch();
    const std::vector<SinkLine> start = Sink();
    bool started = false;
    for (const SinkLine& l : start)
        if (l.event == "TRAINING_GAME_STARTED") {
            started = true;
            EXPECT_EQ(l.parameters, (nlohmann::json{{"Level", 0}, {"Difficulty", 1}}));
        }
    EXPECT_TRUE(started);
    EXPECT_EQ(UIControllers::WindowsHost::Get().runningGame(), UIControllers::RunningGame::Training);

    Tap(ui().root()->FindChild("MenuButton"));
    ASSERT_EQ(TopWindowName(), "PauseWindow");
    Tap(TopWindow(), "Panel/ResumeButton");
    EXPECT_TRUE(WindowManager::OpenWindows().empty());

    ASSERT_NE(game(), nullptr);
    const uint64_t first = game()->instanceId();

    const Game::LocationController* room = Game::LocationController::instance();
    Tap(ui().root()->FindChild("MenuButton"));
    Tap(TopWindow(), "Panel/RestartButton");
    ASSERT_NE(SceneLoader::instance(), nullptr);
    EXPECT_TRUE(SceneLoader::instance()->isLoading());
    EXPECT_EQ(SceneLoader::instance()->blackMatte()->color().a, 1.0f);
    ASSERT_TRUE(backend.RunUntil([&] { return game() && game()->instanceId() != first && game()->stateLabel() == "Drag"; }, 600));
    EXPECT_EQ(SceneLoader::currentScene(), Game::TrainingGameScene::kName);
    EXPECT_EQ(Game::LocationController::instance(), room);
    EXPECT_EQ(UIControllers::WindowsHost::Get().runningGame(), UIControllers::RunningGame::Training);

    std::vector<std::string> reports;
    for (const SinkLine& l : Sink()) {
        if (l.event.rfind("TRAINING_GAME_", 0) != 0) continue;
        reports.push_back(l.event);
        EXPECT_EQ(l.parameters, (nlohmann::json{{"Level", 0}, {"Difficulty", 1}})) << l.event;
    }
    EXPECT_EQ(reports, (std::vector<std::string>{"TRAINING_GAME_STARTED", "TRAINING_GAME_PAUSED",
                                                 "TRAINING_GAME_RESUMED", "TRAINING_GAME_PAUSED",
                                                 "TRAINING_GAME_RESTARTED", "TRAINING_GAME_STARTED"}));

    // A fresh rack takes the same road.
    const uint64_t second = game()->instanceId();
    Tap(ui().root()->FindChild("TrainingPanel/RerackButton"));
    EXPECT_TRUE(SceneLoader::instance()->isLoading());
    ASSERT_TRUE(backend.RunUntil([&] { return game() && game()->instanceId() != second && game()->stateLabel() == "Drag"; }, 600));
    EXPECT_EQ(SceneLoader::currentScene(), Game::TrainingGameScene::kName);
    EXPECT_EQ(Engine::SceneManager::sceneCount(), 4);  // boot, loader, room, training
}

// Training as the loader starts it is the running game for the frame rate, the quality levels and
// the room alike: a window's entrance hands back the game's 60 fps, not the lobby's 30.
TEST_F(TrainingWindowsTest, TheStartedGameKeepsItsFrameRateQualityAndRoomThroughAWindow) {
    Launch();
    EXPECT_EQ(Engine::Time::targetFrameRate(), 60);
    EXPECT_EQ(Engine::Application::qualityLevel(), Managers::Settings::graphicsQuality() + 3);
    Engine::GameObject* room = Game::LocationController::instance()->gameObject();
    for (const char* balls : {Game::Location::kBalls10ft, Game::Location::kBalls12ft})
        EXPECT_FALSE(room->FindChild(balls)->activeSelf()) << balls;

    Tap(ui().root()->FindChild("MenuButton"));
    ASSERT_EQ(TopWindowName(), "PauseWindow");
    backend.RunSeconds(1.0f);  // the entrance is over
    EXPECT_EQ(Engine::Time::targetFrameRate(), 60);
    Tap(TopWindow(), "Panel/ResumeButton");
    ASSERT_TRUE(WindowManager::OpenWindows().empty());
    backend.RunSeconds(1.0f);
    EXPECT_EQ(Engine::Time::targetFrameRate(), 60);
    EXPECT_FALSE(Engine::Debug::HasLineContaining("Target frame rate: 30"));
}

// The exit window leaves for the lobby behind the loading screen; the loader and the room stay.
TEST_F(TrainingWindowsTest, ExitLeavesForTheLobbyBehindTheLoadingScreen) {
    Launch();
    const Game::LocationController* room = Game::LocationController::instance();
    Tap(ui().root()->FindChild("MenuButton"));
    Tap(TopWindow(), "Panel/HomeButton");
    ASSERT_EQ(TopWindowName(), "ExitConfirmationWindow");
    Tap(TopWindow(), "Panel/ExitButton");
    EXPECT_TRUE(WindowManager::OpenWindows().empty());
    EXPECT_EQ(Count("TRAINING_GAME_INTERRUPTED"), 1);
    ASSERT_TRUE(SceneLoader::instance()->isLoading());
    EXPECT_EQ(SceneLoader::instance()->blackMatte()->color().a, 1.0f);
    ASSERT_TRUE(backend.RunUntil([] { return !SceneLoader::instance()->isLoading(); }, 120));
    backend.RunFrames(1);
    EXPECT_EQ(GameBase::instance(), nullptr);
    EXPECT_EQ(SceneLoader::currentScene(), "LobbyScene");
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "LobbyScene");
    EXPECT_EQ(Engine::SceneManager::GetSceneByName(Game::TrainingGameScene::kName), nullptr);
    EXPECT_NE(Engine::SceneManager::GetSceneByName(App::LoaderScene::kName), nullptr);
    EXPECT_EQ(Game::LocationController::instance(), room);
    EXPECT_EQ(UIControllers::WindowsHost::Get().runningGame(), UIControllers::RunningGame::None);
    ASSERT_NE(GameLobby::Lobby::instance(), nullptr);
    EXPECT_TRUE(Engine::Debug::HasLineContaining(", Lobby started"));
}

// The hint and settings windows change the running training: hint modes on the core and the
// hints button, the long line bought once with a video, the room and the trails.
TEST_F(TrainingWindowsTest, HintAndSettingsChoicesReachTheRunningGame) {
    using GameCore::Hints::HintMode;
    Launch();
    ConfirmBreakPlacement();
    ASSERT_TRUE(backend.RunUntil([] { return Ads::AdsController::rewardedAdsReady(); }, 120));
    auto hintsLabel = [&] { return ShownLabel(ui().root()->FindChild("HintsButton")); };

    Tap(ui().root()->FindChild("HintsButton"));
    ASSERT_EQ(TopWindowName(), "HintSelectWindow");
    Tap(TopWindow(), "Panel/HintX0Button");
    EXPECT_EQ(core().GetHintMode(), HintMode::X0);
    EXPECT_EQ(hintsLabel(), "OFF");
    EXPECT_TRUE(WindowManager::OpenWindows().empty());

    // The long line: a video the first time, at once afterwards.
    Tap(ui().root()->FindChild("HintsButton"));
    Tap(TopWindow(), "Panel/HintX2Button");
    LocalAdProvider* ads = AdService();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(ads->showing());
    EXPECT_EQ(core().GetHintMode(), HintMode::X0);
    ASSERT_TRUE(backend.RunUntil([&] { return core().GetHintMode() == HintMode::X2; }, 60 * 7));
    EXPECT_TRUE(core().hintEnhanced());
    EXPECT_EQ(hintsLabel(), "X2");
    EXPECT_TRUE(WindowManager::OpenWindows().empty());
    Tap(ads->closeButton()->gameObject());
    backend.RunFrames(2);
    Tap(ui().root()->FindChild("HintsButton"));
    Tap(TopWindow(), "Panel/HintX1Button");
    EXPECT_EQ(core().GetHintMode(), HintMode::X1);
    EXPECT_EQ(hintsLabel(), "X1");
    Engine::Debug::ClearCaptured();
    Tap(ui().root()->FindChild("HintsButton"));
    Tap(TopWindow(), "Panel/HintX2Button");
    EXPECT_EQ(core().GetHintMode(), HintMode::X2);
    EXPECT_FALSE(ads->showing());
    EXPECT_FALSE(Engine::Debug::HasLine("AdsController: SHOW REWARDED"));

    // Pause, settings: the room and the trails follow their toggles.
    Tap(ui().root()->FindChild("MenuButton"));
    Tap(TopWindow(), "Panel/SettingsButton");
    ASSERT_EQ(TopWindowName(), "SettingsWindow");
    const bool trails = balls().trailsVisible();
    ASSERT_TRUE(Game::LocationController::instance()->showLocation());
    Tap(TopWindow(), "Panel/GamePage/LocationToggleRow/LocationToggle");
    EXPECT_FALSE(Game::LocationController::instance()->showLocation());
    Tap(TopWindow(), "Panel/GamePage/TrailsToggleRow/TrailsToggle");
    EXPECT_NE(balls().trailsVisible(), trails);
    EXPECT_EQ(balls().trailsVisible(), Managers::Settings::trailsVisible());
}

}  // namespace
}  // namespace KorvuTest
