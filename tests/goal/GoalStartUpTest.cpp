// A quest level started as `korvu-pyramid --scene GoalGameLevel_07` starts it: boot, loader, room,
// the level's scene built from its file, with the launch the quests window would give it.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "scenes/LoaderScene.h"
#include "Scenes.h"
#include "core/BallsBase.h"
#include "core/Core.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/LastGameInfo.h"
#include "game/goal/GoalGameBase.h"
#include "scenes/GoalGameScene.h"
#include "game/location/LocationController.h"
#include "shell/AnalyticsManager.h"
#include "shell/FireBaseController.h"
#include "shell/LocalBackend.h"
#include "shell/Settings.h"
#include "shell/ads/AdsController.h"
#include "support/AnalyticsSink.h"
#include "shell/loader/SceneLoader.h"
#include "support/TempFolder.h"
#include "ui/windows/WindowManager.h"

namespace KorvuTest {
namespace {

namespace fs = std::filesystem;
using namespace Korvu;
using Game::GoalGames::GoalGameBase;
using Loader::SceneLoader;

// Runs a level through the real start: Store writes the settings, Launch asks for the boot scene,
// and the waits run frames on the headless backend until the loader has brought up the game. Most
// of what it touches is static and outlives a test, so SetUp and TearDown both reset it.
class GoalStartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = MakeTempFolder("goal-startup");
        ASSERT_FALSE(dir.empty());
        Engine::Debug::SetConsoleEnabled(false);
        Engine::Engine::ResetForTests(11);
        Engine::Debug::ClearCaptured();
        // The data path is the test's own folder, where the analytics lines are read back later.
        Engine::Application::InitDataPath(dir.string());
        Engine::AudioClips::Clear();
        Managers::Settings::ResetToDefaults();
        Analytics::AnalyticsManager::ResetAdapters();
        Backend::LocalBackend::Reset();
        FirebaseControllers::FireBaseController::ResetReady();
        Ads::AdsController::Reset();
        // With no current scene and no last game, the launch data checked after the start can only
        // come from that start.
        SceneLoader::setCurrentScene("");
        Game::LastGameInfo::InitNewGame(nullptr);
        // The registry is emptied before the three registrations, so no scene from an earlier test
        // remains in it.
        Engine::SceneRegistry::Clear();
        App::RegisterScenes();
        App::RegisterLevelScenes();
        App::RegisterTemplates();
    }

    // Tests also call this by hand, followed by SetUp, to start again between cases, so the two
    // must stay a matching pair. The framework's own call then clears up after the last SetUp.
    void TearDown() override {
        Engine::SceneManager::Reset();
        Engine::Engine::ResetForTests();
        Ads::AdsController::Reset();
        Engine::SceneRegistry::Clear();
        // SetUp does not reset the start-up scene, so without this line the next test would
        // inherit it.
        SceneLoader::SetStartUpScene("");
        SceneLoader::setCurrentScene("");
        Game::LastGameInfo::InitNewGame(nullptr);
        RemoveTempFolder(dir);
    }

    // The stored settings of a player who chose `difficulty` in the quests window last time.
    void Store(int difficulty, bool tutorialWindowDue) {
        // Each value is stored under its key as an object with the type as its name, such as
        // {"int": 3}. The tutorial counts as done and the top view is off in every case.
        nlohmann::json prefs{{Managers::Settings::KEY_LAST_QUEST_DIFFICULTY, {{"int", difficulty}}},
                             {Managers::Settings::KEY_TUTORIAL_COMPLETE, {{"int", 1}}},
                             {Managers::Settings::KEY_TUTORIAL_COMPLETE_MSG, {{"int", tutorialWindowDue ? 1 : 0}}},
                             {Managers::Settings::KEY_TOP_VIEW_ACTIVE, {{"int", 0}}}};
        // The temporary stream closes with this statement, so the file is complete when
        // Preferences opens it. Call Store after SetUp, which makes the folder, and before Launch.
        std::ofstream(dir / "prefs.json") << prefs.dump();
        Engine::Preferences::Open((dir / "prefs.json").string());
    }

    void Launch(const char* scene) {
        // The scene name has to be set before the boot scene loads. An ASSERT in this helper ends
        // only the helper, and a failed launch then shows up in the test's next wait.
        SceneLoader::SetStartUpScene(scene);
        ASSERT_NE(Engine::SceneManager::LoadScene(App::LoaderScene::kBootName), nullptr);
    }

    bool WaitLabel(const char* label, int frames = 900) {
        // There is no game while the loader runs, so the pointer is checked in each frame before
        // its label is read. Running out of frames gives false.
        return backend.RunUntil([&] { return game() && game()->stateLabel() == label; }, frames);
    }

    // Looked up anew at each call, because the instance changes with the scene. It is null when no
    // game runs or when the running one is not a quest game.
    static GoalGameBase* game() { return dynamic_cast<GoalGameBase*>(Game::GameBase::instance()); }

    fs::path dir;
    Engine::HeadlessBackend backend;
    Engine::HeadlessAudio audio;
};

TEST_F(GoalStartUpTest, ALevelStartedByNameGetsTheLaunchOfTheStoredDifficulty) {
    struct Case {
        int difficulty;
        int tableSize;
        bool hints;
    };
    // The two cases differ in every value: difficulty 3 plays on table 1, the 12 ft one, without
    // hints, and difficulty 0 on table 0 with them. A start that ignored the stored difficulty
    // would fail at least one.
    for (const Case c : {Case{3, 1, false}, Case{0, 0, true}}) {
        SCOPED_TRACE(c.difficulty);
        Store(c.difficulty, false);
        Launch("GoalGameLevel_07");
        ASSERT_TRUE(WaitLabel("Drag")) << (game() ? game()->stateLabel() : std::string("no game"));
        EXPECT_EQ(SceneLoader::currentScene(), "GoalGameLevel_07");
        const auto launch = Game::LastGameInfo::goalLaunchData();
        ASSERT_NE(launch, nullptr);
        // The launch counts levels from 0, so GoalGameLevel_07 is level 6, which is also its index
        // in levels() below.
        EXPECT_EQ(launch->level, 6);
        EXPECT_EQ(launch->difficulty, c.difficulty);
        EXPECT_EQ(launch->aimingHintsAvailable, c.hints);
        EXPECT_EQ(Managers::Settings::TableSize(), c.tableSize);
        ASSERT_NE(Game::LocationController::instance(), nullptr);
        EXPECT_EQ(static_cast<int>(Game::LocationController::instance()->size()), c.tableSize);
        EXPECT_EQ(game()->core()->hint() != nullptr, c.hints);
        // The level's own layout on the table of the difficulty.
        const auto& levels = Game::GoalGames::GoalGameScene::levels();
        ASSERT_GE(levels.size(), 7u);
        const auto& layout = levels[6].tables[static_cast<size_t>(c.tableSize)].balls;
        ASSERT_EQ(game()->core()->balls()->count(), static_cast<int>(layout.size()));
        // Ball 1 is the first object ball. The layout is flat, so its y is compared with the z of
        // the body.
        const glm::vec3 p = game()->core()->balls()->ball(1).body().position();
        EXPECT_NEAR(p.x, layout[1].x, 0.5f);
        EXPECT_NEAR(p.z, layout[1].y, 0.5f);
        EXPECT_EQ(Managers::Settings::questLevelCount(), 30);
        // A full restart keeps the second case from finding the game, settings or launch of the
        // first.
        TearDown();
        SetUp();
    }
}

// The first quest game after the tutorial opens the tutorial-complete window first; the next
// level follows through the loader with the launch's level one higher.
TEST_F(GoalStartUpTest, TheTutorialWindowComesFirstAndTheNextLevelFollows) {
    // The same start as above, but with the tutorial window still due.
    Store(0, true);
    Launch("GoalGameLevel_07");
    ASSERT_TRUE(backend.RunUntil([] { return !Managers::WindowManager::OpenWindows().empty(); }, 900));
    EXPECT_EQ(Managers::WindowManager::OpenWindows().back()->name(), "TutorialCompleteWindow");
    // The flag is already cleared while the window is open, so closing it in any way cannot bring
    // it back in the next level.
    EXPECT_FALSE(Managers::Settings::tutorialCompleteMsgNeeded());
    // Closed directly and not by its button, so NextLevel is called without waiting for play to
    // begin.
    Managers::WindowManager::CloseAllWindows();

    game()->NextLevel();
    ASSERT_TRUE(backend.RunUntil([] { return SceneLoader::currentScene() == "GoalGameLevel_08"; }, 600));
    // Counted from 0 again: the launch goes from 6 to 7 as the scene goes from 07 to 08.
    EXPECT_EQ(Game::LastGameInfo::goalLaunchData()->level, 7);
    EXPECT_TRUE(Engine::Debug::HasLine("Scene GoalGameLevel_08 is loaded"));
    // A quest level sends no start event of its own.
    for (const SinkLine& l : ReadAnalyticsSink(dir)) EXPECT_NE(l.event, "GOAL_GAME_STARTED");
}

}  // namespace
}  // namespace KorvuTest
