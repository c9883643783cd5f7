/*
 * Drives the lobby through the game's own start with the tutorial done, and checks its look, its
 * camera, its menu, its update check and the way back from a game. LobbyTest holds the shared
 * steps: preferences and the published-version file are written first, StartLobby() boots,
 * WaitForTheMenu() lets the entrance finish, and taps go to the widgets by path. The captured log
 * is how a new lobby is told from the one before, because each start writes a line that
 * StartedCount() counts. UpdateCheckTest and StorePageTest reuse these steps for their tables of
 * cases.
 */
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Widgets.h"
#include "game/location/LocationBuilder.h"
#include "game/location/LocationController.h"
#include "Scenes.h"
#include "game/base/GameBase.h"
#include "scenes/TrainingGameScene.h"
#include "shell/lobby/Lobby.h"
#include "scenes/LobbyScene.h"
#include "shell/platform/AppVersion.h"
#include "shell/platform/LocalAppUpdateClient.h"
#include "shell/platform/StorePage.h"
#include "support/StartUpFixture.h"
#include "ui/windows/WindowManager.h"

namespace KorvuTest {
namespace {

namespace KE = Korvu::Engine;
namespace Location = Korvu::Game::Location;
using Korvu::GameLobby::Lobby;
using Korvu::GameLobby::LobbyScene;
using Korvu::Game::LocationController;
using Korvu::Loader::SceneLoader;
using Korvu::Managers::Settings;
using Korvu::Managers::WindowManager;

// A player who has done the tutorial; the browser is never started.
class LobbyTest : public StartUpFixture {
protected:
    // Environment variables belong to the process and outlive a test, so both are put into a known
    // state each time; with the path variable cleared, the update check goes to the file in the
    // test's own data folder.
    void SetUp() override {
        StartUpFixture::SetUp();
        ::setenv("KORVU_NO_BROWSER", "1", 1);
        ::unsetenv(Korvu::Platform::LocalAppUpdateClient::PATH_VARIABLE);
        LobbyScene::Register();
        KE::Preferences::SetInt(Settings::KEY_TUTORIAL_COMPLETE, 1);
    }

    // The game's own start, up to the lobby's first frame.
    void StartLobby() {
        Boot();
        ASSERT_TRUE(backend.RunUntil([] { return Lobby::instance() && StartedCount() > 0; }, 60));
    }
    // Until the black matte has faded and the menu has popped in.
    void WaitForTheMenu() { backend.RunSeconds(1.6f); }

    // The lobby again, as the way back from a game loads it.
    void ReloadLobby() {
        // Taken before the load: Lobby::instance() may still be the old lobby for some frames, so
        // only a higher count of start lines shows that the new one has started.
        const int before = StartedCount();
        SceneLoader::LoadScene(SceneLoader::LOBBY_SCENE, KE::LoadSceneMode::Single);
        ASSERT_TRUE(backend.RunUntil([&] { return Lobby::instance() && StartedCount() > before; }, 120));
    }

    static int Lines(const std::string& part) {
        int n = 0;
        for (const KE::LogLine& l : KE::Debug::CapturedLines()) n += l.text.find(part) != std::string::npos;
        return n;
    }
    static int StartedCount() { return Lines(", Lobby started"); }

    static std::string TopWindowName() {
        const auto open = WindowManager::OpenWindows();
        return open.empty() ? std::string() : open.back()->name();
    }

    static KE::GameObject* RoomPart(const char* path) {
        return LocationController::instance()->gameObject()->FindChild(path);
    }

    void WriteUpdateInfo(const std::string& text) const {
        // The temporary stream is closed at the end of this statement, so the text is written out
        // before a following StartLobby() reads it.
        std::ofstream(dir / Korvu::Platform::LocalAppUpdateClient::FILE_NAME) << text;
    }
};

TEST_F(LobbyTest, EachStartLightsTheTableWithTheLobbyBallsAtTheLobbyRateAndQuality) {
    KE::Preferences::SetInt(Settings::KEY_GRAPHICS_QUALITY, 2);
    KE::Preferences::SetInt(Settings::KEY_TABLE_SIZE, 1);
    KE::Preferences::SetInt(Settings::KEY_LOCATION_ENABLED, 0);  // the room shows in the lobby all the same
    StartLobby();
    EXPECT_EQ(SceneLoader::currentScene(), LobbyScene::kName);
    EXPECT_EQ(StartedCount(), 1);
    EXPECT_FALSE(Settings::tutorialCompleteMsgNeeded());

    auto expectLobbyLook = [&] {
        WaitForTheMenu();  // the rate is raised while the menu pops in
        LocationController* location = LocationController::instance();
        ASSERT_NE(location, nullptr);
        EXPECT_EQ(KE::Time::targetFrameRate(), 30);
        EXPECT_EQ(KE::Application::qualityLevel(), 2);
        EXPECT_TRUE(location->showTableLamp());
        EXPECT_TRUE(location->showLocation());
        EXPECT_TRUE(RoomPart(Location::kBalls12ft)->activeSelf());
        EXPECT_FALSE(RoomPart(Location::kBalls10ft)->activeSelf());
        // The rails carry this material outside the top view, so after the reload it shows that
        // SetTopViewMtl(true) was undone.
        EXPECT_EQ(RoomPart("Table/Rails")->GetComponent<KE::MeshRenderer>()->material()->name(), "Rail");
        // The lobby's own camera looks at the room; the room's camera rests.
        EXPECT_FALSE(RoomPart(Location::kMainCamera)->GetComponent<KE::Camera>()->enabled());
        EXPECT_TRUE(KE::GameObject::Find(LobbyScene::kCamera)->GetComponent<KE::Camera>()->isActiveAndEnabled());
    };
    expectLobbyLook();

    // As a game in the top view leaves the room.
    LocationController::instance()->SetTopViewMtl(true);
    LocationController::instance()->SetTableLampActive(false);
    // 60 and 5 differ from the expected 30 and 2, so the second look cannot pass on values left
    // standing.
    KE::Time::setTargetFrameRate(60);
    KE::Application::SetQualityLevel(5);
    ReloadLobby();
    EXPECT_EQ(StartedCount(), 2);
    expectLobbyLook();
}

// Each entrance, the camera glides in to its place at the full frame rate, then rests there at the
// lobby's rate.
TEST_F(LobbyTest, TheCameraGlidesInOnEachEntrance) {
    StartLobby();
    for (int entrance = 0; entrance < 2; ++entrance) {
        SCOPED_TRACE(entrance);
        // Looked up in each pass, because the reload at the end of the loop puts a new lobby with
        // a new camera in place of this one.
        const KE::Transform& camera = KE::GameObject::Find(LobbyScene::kCamera)->transform();
        const glm::vec3 start = camera.position();
        backend.RunSeconds(0.5f);
        EXPECT_EQ(KE::Time::targetFrameRate(), 60);
        const glm::vec3 midway = camera.position();
        // The camera has to have moved by more than 0.3 units after half a second and still be
        // short of its resting place, which the 0.01 check below confirms.
        EXPECT_GT(glm::distance(start, midway), 0.3f);
        WaitForTheMenu();
        EXPECT_EQ(KE::Time::targetFrameRate(), 30);
        const glm::vec3 rest = camera.position();
        EXPECT_GT(glm::distance(midway, rest), 0.01f);
        backend.RunSeconds(1.0f);
        // Compared exactly, without tolerance: at rest the position must not change at all during
        // a whole second.
        EXPECT_EQ(camera.position(), rest);
        ReloadLobby();
    }
}

TEST_F(LobbyTest, TheMenuButtonsOpenTheirWindows) {
    StartLobby();
    const std::pair<const char*, const char*> buttons[] = {
        {"Menu/PlayButton", "GameParametersWindow"},
        {"Menu/QuestsButton", "QuestsWindow"},
        {"Menu/TrainingButton", "TrainingParametersWindow"},
        {"Menu/OnlineButton", "UnderConstructionWindow"},
        {"SettingsButton", "SettingsWindow"},
    };
    for (const auto& [button, window] : buttons) {
        SCOPED_TRACE(button);
        WaitForTheMenu();
        Tap(std::string(LobbyScene::kCanvas) + "/" + button);
        EXPECT_TRUE(WindowManager::OpenWindows().empty());  // the button squashes first
        backend.RunSeconds(0.4f);
        EXPECT_EQ(TopWindowName(), window);
        EXPECT_EQ(WindowManager::OpenWindows().size(), 1u);
        WindowManager::CloseAllWindows();
        backend.RunFrames(1);
    }
}

TEST_F(LobbyTest, TheTableSizeActionTwiceReturnsToTheFirstSizeStoringItBothTimes) {
    StartLobby();
    WaitForTheMenu();
    ASSERT_EQ(Settings::TableSize(), 0);
    // From size 0 the first tap goes to 1 and the second wraps back to 0, so there are two sizes
    // in the cycle.
    for (int expected : {1, 0}) {
        SCOPED_TRACE(expected);
        Tap(std::string(LobbyScene::kCanvas) + "/TableSizeButton");
        backend.RunSeconds(0.4f);
        EXPECT_EQ(Settings::TableSize(), expected);
        // The fallback of -1 tells a stored 0 from a missing entry, which a fallback of 0 would
        // hide in the second pass.
        EXPECT_EQ(KE::Preferences::GetInt(Settings::KEY_TABLE_SIZE, -1), expected);
        EXPECT_EQ(static_cast<int>(LocationController::instance()->size()), expected);
        EXPECT_EQ(RoomPart(Location::kBalls12ft)->activeSelf(), expected == 1);
        EXPECT_EQ(RoomPart(Location::kBalls10ft)->activeSelf(), expected == 0);
        EXPECT_EQ(Lobby::instance()->_tableSizeText->text(), expected ? "TABLE 12 FT" : "TABLE 10 FT");
    }
}

// From the lobby into training through its window, then back by each way out of a game: the
// pause window's menu button and the exit question, and the home button of every result window.
TEST_F(LobbyTest, EveryWayOutOfAGameLeadsBackToTheLobbyWithTheLoaderAndTheRoomKept) {
    Korvu::Game::TrainingGameScene::Register();
    Korvu::App::RegisterTemplates();
    StartLobby();
    // Kept only to compare addresses after each round: the room must be the same object
    // throughout, not an equal new one.
    const LocationController* room = LocationController::instance();
    struct Way {
        const char* name;
        std::vector<std::string> taps;  // after the window is open
        KE::GameObject* (*open)();
    };
    const Way ways[] = {
        {"pause", {"PauseWindow/Panel/HomeButton", "ExitConfirmationWindow/Panel/ExitButton"}, WindowManager::ShowPauseWindow},
        {"lose", {"LoseWindow/Panel/HomeButton"}, WindowManager::ShowLoseWindow},
        {"fail", {"FailWindow/Panel/HomeButton"}, WindowManager::ShowFailWindow},
        {"win", {"WinWindow/Panel/Buttons/HomeButton"}, [] { return WindowManager::ShowWinWindow(2); }},
        {"success", {"SuccessWindow/Panel/Buttons/HomeButton"}, [] { return WindowManager::ShowSuccessWindow(1); }},
    };
    // Carried from round to round, as the log keeps the start lines of earlier lobbies: with n
    // lines before a game, the return is noticed at n + 1.
    int starts = StartedCount();
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        WaitForTheMenu();
        Tap(std::string(LobbyScene::kCanvas) + "/Menu/TrainingButton");
        backend.RunSeconds(0.7f);
        Tap("WindowsCanvas/TrainingParametersWindow/Panel/PlayButton");
        ASSERT_TRUE(backend.RunUntil([] { return SceneLoader::currentScene() == "TrainingGameScene" &&
                                                 !SceneLoader::instance()->isLoading(); }, 120));
        EXPECT_EQ(Lobby::instance(), nullptr);
        backend.RunSeconds(2.0f);
        ASSERT_NE(Korvu::Game::GameBase::instance(), nullptr);
        ASSERT_TRUE(Korvu::Game::GameBase::instance()->started());
        ASSERT_NE(way.open(), nullptr);
        backend.RunSeconds(3.0f);  // results show their buttons last
        for (const std::string& tap : way.taps) {
            Tap("WindowsCanvas/" + tap);
            backend.RunSeconds(0.7f);
        }
        ASSERT_TRUE(backend.RunUntil([&] { return Lobby::instance() && StartedCount() > starts; }, 180));
        starts = StartedCount();
        EXPECT_EQ(SceneLoader::currentScene(), LobbyScene::kName);
        EXPECT_TRUE(WindowManager::OpenWindows().empty());
        EXPECT_TRUE(Loaded(Korvu::App::LoaderScene::kName));
        EXPECT_EQ(LocationController::instance(), room);
        EXPECT_EQ(KE::SceneManager::sceneCount(), 4);  // boot, loader, room, lobby
        EXPECT_EQ(Korvu::Game::GameBase::instance(), nullptr);
    }
    for (const KE::LogLine& l : KE::Debug::CapturedLines()) EXPECT_NE(l.level, KE::LogLevel::Error) << l.text;
}

// What the update check finds in the published-version file when the lobby starts.
struct UpdateCase {
    const char* name;
    const char* file;  // null: no file; CURRENT stands for the build's version
    bool window;
    // Only its being null is tested; the text is there for the reader. With window it picks the
    // expected log line: set and true means an update is available, set and false means there is
    // none, null means neither.
    const char* line;  // null: neither line
};

void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.name; }

class UpdateCheckTest : public LobbyTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateCheckTest, ANewerVersionOpensTheUpdateWindowAndAnyOtherAnswerOnlySaysSo) {
    const UpdateCase& c = GetParam();
    if (c.file) {
        // Replacing CURRENT at run time keeps the cases valid when the version changes: for a
        // build 1.2, CURRENT.1 becomes 1.2.1, which counts as newer for its extra part.
        std::string text = c.file;
        if (const size_t at = text.find("CURRENT"); at != std::string::npos)
            text.replace(at, 7, Korvu::Platform::AppVersion::Current());
        WriteUpdateInfo(text);
    }
    StartLobby();
    backend.RunFrames(2);
    EXPECT_EQ(TopWindowName(), c.window ? "UpdateWindow" : "");
    // Each case expects at most one of the three log lines. Older gives 0, 1, 0, Garbled gives 0,
    // 0, 1, and Missing gives 0, 0, 0, because having no file is not reported as unreadable.
    EXPECT_EQ(Lines(", Доступно обновление"), c.line && c.window ? 1 : 0);
    EXPECT_EQ(Lines(", Доступных обновлений нет"), c.line && !c.window ? 1 : 0);
    // A file that is there but unreadable says so to the maintainer.
    EXPECT_EQ(Lines("is unreadable; no update check this time"), c.file && !c.line ? 1 : 0);
}

// 99.0 and 0 have to lie on either side of the build's version. Garbled breaks off inside the
// string, NotAVersion is valid JSON whose text is no version, and NotText has a number where text
// is expected; all three must count as unreadable, not as older.
INSTANTIATE_TEST_SUITE_P(
    Answers, UpdateCheckTest,
    ::testing::Values(UpdateCase{"Newer", R"({"latestVersion": "99.0"})", true, "available"},
                      UpdateCase{"OnePartMore", R"({"latestVersion": "CURRENT.1"})", true, "available"},
                      UpdateCase{"Same", R"({"latestVersion": "CURRENT"})", false, "none"},
                      UpdateCase{"Older", R"({"latestVersion": "0"})", false, "none"},
                      UpdateCase{"Missing", nullptr, false, nullptr},
                      UpdateCase{"Garbled", R"({"latestVersion": "0.2)", false, nullptr},
                      UpdateCase{"NotAVersion", R"({"latestVersion": "soon"})", false, nullptr},
                      UpdateCase{"NotText", R"({"latestVersion": 2})", false, nullptr}),
    [](const ::testing::TestParamInfo<UpdateCase>& info) { return std::string(info.param.name); });

TEST_F(LobbyTest, WhileAnUpdateIsOutEveryLobbyStartOpensTheWindowAgain) {
    // Named by the environment instead of the data folder.
    const std::string elsewhere = (dir / "published.json").string();
    // 1.0.0 has to be above the build's own version for the window to open. This test writes
    // nothing to the data folder's usual file, so the window also shows that the variable's path
    // is read.
    std::ofstream(elsewhere) << R"({"latestVersion": "1.0.0"})";
    ::setenv(Korvu::Platform::LocalAppUpdateClient::PATH_VARIABLE, elsewhere.c_str(), 1);
    StartLobby();
    backend.RunFrames(2);
    ASSERT_EQ(TopWindowName(), "UpdateWindow");
    Tap("WindowsCanvas/UpdateWindow/Panel/LaterButton");
    EXPECT_TRUE(WindowManager::OpenWindows().empty());

    ReloadLobby();
    backend.RunFrames(2);
    EXPECT_EQ(TopWindowName(), "UpdateWindow");
    // One line per start: the log runs on over the reload, and choosing LaterButton must not
    // silence the next check.
    EXPECT_EQ(Lines(", Доступно обновление"), 2);
    ::unsetenv(Korvu::Platform::LocalAppUpdateClient::PATH_VARIABLE);
}

// The update window's update button and the online window's feedback button open the store page.
struct StoreCase {
    const char* name;
    const char* window;
    const char* button;
};

void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class StorePageTest : public LobbyTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StorePageTest, TheButtonOpensTheConfiguredStorePageAndClosesItsWindow) {
    const StoreCase& c = GetParam();
    // Written for both cases, so the update window opens at each start; the Feedback case has to
    // close it first to reach the menu's online button.
    WriteUpdateInfo(R"({"latestVersion": "9.9.9"})");
    StartLobby();
    backend.RunFrames(2);
    if (std::string(c.window) != "UpdateWindow") {
        WindowManager::CloseAllWindows();
        WaitForTheMenu();
        Tap(std::string(LobbyScene::kCanvas) + "/Menu/OnlineButton");
        backend.RunSeconds(0.4f);
    }
    ASSERT_EQ(TopWindowName(), c.window);
    // Nothing may have been opened so far, or the address found below could not be credited to
    // this button.
    ASSERT_TRUE(KE::Application::lastOpenedURL().empty());
    Tap(std::string("WindowsCanvas/") + c.window + "/Panel/" + c.button);
    // The expected address is built from the loaded configuration, so none is fixed in the test;
    // the check for the path with the package id keeps Address() from being measured only against
    // itself.
    const auto config = Korvu::Platform::StorePage::LoadConfig();
    ASSERT_TRUE(config);
    EXPECT_EQ(KE::Application::lastOpenedURL(), Korvu::Platform::StorePage::Address(*config));
    EXPECT_NE(KE::Application::lastOpenedURL().find("/store/apps/details?id=" + config->packageId), std::string::npos);
    EXPECT_TRUE(WindowManager::OpenWindows().empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, StorePageTest,
                         ::testing::Values(StoreCase{"Update", "UpdateWindow", "UpdateButton"},
                                           StoreCase{"Feedback", "UnderConstructionWindow", "FeedbackButton"}),
                         [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace KorvuTest
