/*
 * Checks what a step to the next level does to the scene, the launch data and the table size, and
 * how a level number is counted up. A fixture starts the loader and the room in a headless engine,
 * with stub level scenes holding one object apiece. The cases share that one engine: each sets its
 * starting state, takes the step, waits for the load, compares the results and unloads the scene
 * it reached.
 */
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/LastGameInfo.h"
#include "game/location/LocationController.h"
#include "scenes/LocationScenes.h"
#include "shell/Settings.h"
#include "shell/loader/SceneLoader.h"

namespace KorvuTest {
namespace {

namespace KE = Korvu::Engine;
using Korvu::Game::GoalGameLaunchData;
using Korvu::Game::LastGameInfo;
using Korvu::Game::LocationController;
using Korvu::Game::TutorialGameLaunchData;
using Korvu::Loader::SceneLoader;
using Korvu::Managers::Settings;
using KE::LoadSceneMode;
using KE::SceneManager;

TEST(NextIdTest, TheNumberPlusOneInAtLeastTwoDigitsOrTheArgumentError) {
    // Two digits are a minimum and not a fixed width: 1 is padded to 02, while 99 grows to 100.
    const std::pair<const char*, const char*> next[] = {{"09", "10"}, {"1", "02"}, {"00", "01"}, {"99", "100"}};
    for (const auto& [id, expected] : next) EXPECT_EQ(SceneLoader::NextId(id), expected) << id;
    // The whole string has to be a number: empty text, a letter at either end and a decimal point
    // are all refused.
    for (const char* bad : {"", "x1", "1x", "0.5"}) {
        try {
            SceneLoader::NextId(bad);
            ADD_FAILURE() << "no error for '" << bad << "'";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Non-numeric string passed as argument") << bad;
        }
    }
}

// The loader and the real room, with ten quest levels and two tutorial levels in the build.
class NextLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        KE::Debug::SetConsoleEnabled(false);
        KE::Engine::ResetForTests(3);
        KE::Debug::ClearCaptured();
        // Stored values go first, so that a table size left by an earlier test cannot satisfy the
        // checks on the stored one.
        KE::Preferences::DeleteAll();
        Settings::ResetToDefaults();
        SceneLoader::setCurrentScene("");
        KE::SceneRegistry::Clear();
        KE::SceneRegistry::Add("Loader", [](KE::Scene&) { SceneLoader::Create(); });
        Korvu::Game::Location::RegisterLocationScenes();
        // Level 10 is the last one registered, so a step from it finds no scene for 11 and has to
        // turn to the next difficulty.
        for (int n = 1; n <= 10; ++n) AddLevel(Settings::QuestLevelSceneName(n));
        for (const char* name : {"TutorialGameScene_01", "TutorialGameScene_02", "LobbyScene"}) AddLevel(name);
        ASSERT_NE(SceneManager::LoadScene("Loader", LoadSceneMode::Single), nullptr);
        SceneManager::SetActiveScene(SceneManager::GetSceneByName("Loader"));
        ASSERT_NE(SceneManager::LoadScene("DefaultLocation", LoadSceneMode::Additive), nullptr);
        ASSERT_NE(LocationController::instance(), nullptr);
    }
    void TearDown() override {
        KE::Engine::ResetForTests();
        KE::SceneRegistry::Clear();
        SceneLoader::setCurrentScene("");
        // The launch data is static and would otherwise carry over into the next test.
        LastGameInfo::InitNewGame(nullptr);
    }

    static void AddLevel(const std::string& name) {
        // The builder keeps its own copy of the name, because it runs when the scene is loaded and
        // the caller's string may be gone by then.
        KE::SceneRegistry::Add(name, [name](KE::Scene&) { KE::GameObject::Create(name + "Root"); });
    }

    // `scene` loaded as the current one, as the level's own start leaves it.
    void PlayIn(const std::string& scene) {
        // Goes straight to the SceneManager, so the loader itself is idle when the step begins.
        ASSERT_NE(SceneManager::LoadScene(scene, LoadSceneMode::Additive), nullptr);
        SceneLoader::setCurrentScene(scene);
    }

    bool Settle() {
        return backend.RunUntil([] { return !SceneLoader::instance()->isLoading(); }, 60);
    }

    KE::HeadlessBackend backend;
};

TEST_F(NextLevelTest, NextNumberInTheBuildOrTheNextDifficultyOrTheFirstQuestAfterTheTutorial) {
    struct Case {
        const char* scene;
        bool tutorial;
        int difficulty, level;
        bool hints;
        int tableSize;  // as the settings hold it before the step
        const char* next;
        int nextDifficulty, nextLevel;
        bool nextHints;
        int nextTableSize;
    };
    // Levels count from 0 here and from 1 in the scene names, so GoalGameLevel_10 is level 9.
    // Difficulty 3 wraps round to 0. A change of difficulty also sets the table: 0 to 1 gives size
    // 1, 1 to 2 and 3 to 0 give size 0. Leaving the tutorial starts at difficulty 0 too, yet keeps
    // size 1.
    const Case cases[] = {
        {"GoalGameLevel_09", false, 1, 8, true, 1, "GoalGameLevel_10", 1, 9, true, 1},
        {"GoalGameLevel_01", false, 2, 0, false, 0, "GoalGameLevel_02", 2, 1, false, 0},
        // The last level of a difficulty: level 1 of the next one, on its table.
        {"GoalGameLevel_10", false, 1, 9, true, 1, "GoalGameLevel_01", 2, 0, false, 0},
        {"GoalGameLevel_10", false, 0, 9, true, 0, "GoalGameLevel_01", 1, 0, true, 1},
        {"GoalGameLevel_10", false, 3, 9, false, 1, "GoalGameLevel_01", 0, 0, true, 0},
        {"TutorialGameScene_01", true, 0, 0, true, 1, "TutorialGameScene_02", 0, 1, true, 1},
        // After the last tutorial level: quest level 1 of difficulty 0.
        {"TutorialGameScene_02", true, 0, 1, true, 1, "GoalGameLevel_01", 0, 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " difficulty " + std::to_string(c.difficulty));
        LocationController::instance()->SetTableSize(c.tableSize ? LocationController::Table12Ft
                                                                 : LocationController::Table10Ft);
        if (c.tutorial)
            LastGameInfo::InitNewGame(std::make_shared<TutorialGameLaunchData>(c.level, c.hints));
        else
            LastGameInfo::InitNewGame(std::make_shared<GoalGameLaunchData>(c.difficulty, c.level, c.hints));
        PlayIn(c.scene);

        SceneLoader::NextLevel();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(SceneLoader::currentScene(), c.next);
        EXPECT_FALSE(SceneManager::GetSceneByName(c.scene));
        ASSERT_TRUE(SceneManager::GetSceneByName("DefaultLocation"));
        const auto launch = LastGameInfo::goalLaunchData();
        ASSERT_NE(launch, nullptr);
        EXPECT_EQ(launch->difficulty, c.nextDifficulty);
        EXPECT_EQ(launch->level, c.nextLevel);
        EXPECT_EQ(launch->aimingHintsAvailable, c.nextHints);
        const bool stillTutorial = std::dynamic_pointer_cast<TutorialGameLaunchData>(launch) != nullptr;
        // rfind at position 0 is a prefix test: the launch data must be of the tutorial type
        // exactly when the new scene is a tutorial one.
        EXPECT_EQ(stillTutorial, std::string(c.next).rfind("Tutorial", 0) == 0);
        EXPECT_EQ(Settings::TableSize(), c.nextTableSize);
        EXPECT_EQ(static_cast<int>(LocationController::instance()->size()), c.nextTableSize);
        // The fallback -1 matches neither size, so a value that was not stored fails the check.
        EXPECT_EQ(KE::Preferences::GetInt(Settings::KEY_TABLE_SIZE, -1), c.nextTableSize);
        // Clear the stage for the next case.
        SceneManager::UnloadScene(c.next);
        // A scene left loaded would spoil later rows: the first ends in GoalGameLevel_10, which
        // the third starts from and expects to be gone after its step.
        backend.RunFrames(1);
    }
}

TEST_F(NextLevelTest, ASceneWithoutALevelNumberStaysAndSaysWhy) {
    PlayIn("LobbyScene");
    // The argument error does not leave this call; it ends up in the log line checked below.
    SceneLoader::NextLevel();
    EXPECT_FALSE(SceneLoader::instance()->isLoading());
    EXPECT_TRUE(KE::Debug::HasLineContaining("no next level after \"LobbyScene\": Non-numeric string passed as argument"));
    backend.RunFrames(5);
    EXPECT_EQ(SceneLoader::currentScene(), "LobbyScene");
    EXPECT_TRUE(SceneManager::GetSceneByName("LobbyScene"));
}

}  // namespace
}  // namespace KorvuTest
