#pragma once
// A quest level loaded headless from a layout of the test's own, with a fresh data folder (the
// progress file and the analytics lines land there) and an interface that records what the game
// shows and asks for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BallBase.h"
#include "core/BallsBase.h"
#include "core/Core.h"
#include "cue/CueBase.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/LastGameInfo.h"
#include "game/base/GameUIView.h"
#include "game/goal/CommonGoalGame.h"
#include "scenes/GoalGameScene.h"
#include "game/goal/GoalGameUIView.h"
#include "physics/TableBase.h"
#include "shell/AnalyticsManager.h"
#include "shell/LocalBackend.h"
#include "shell/PlayerProgress.h"
#include "shell/Settings.h"
#include "support/AnalyticsSink.h"
#include "support/HeadlessGameStart.h"
#include "support/TempFolder.h"

namespace KorvuTest {

using namespace Korvu;
using Game::GoalGames::GoalGameBase;
using Game::GoalGames::GoalGameScene;
using Game::GoalGames::GoalLevel;
using GameCore::Balls::BallBase;
namespace fs = std::filesystem;

struct GoalUI : Game::GameUIView, Game::GoalGameUIView {
    std::vector<std::string> windows;
    int lives = -1;
    int potted = -1;
    int total = -1;
    int timeBacks = -1;
    bool timeBackEnabled = false;
    int stars = -1;
    bool lost = false;
    std::string name, goal;
    void SetLevelInfo(int, const std::string& n, const std::string& g) override {
        name = n;
        goal = g;
    }
    void SetLivesCount(int count) override { lives = count; }
    void SetBallsLeft(int count, int all) override {
        potted = count;
        total = all;
    }
    void SetTimeBacksLeft(int count) override { timeBacks = count; }
    void SetTimeBackButtonEnabled(bool enabled) override { timeBackEnabled = enabled; }
    void ShowTutorialCompleteWindow() override { windows.push_back("TutorialComplete"); }
    void ShowAddTimebacksWindow() override { windows.push_back("AddTimebacks"); }
    void Win(int s) override { stars = s; }
    void Lose() override { lost = true; }
};

// Three balls on both tables: the cue ball near the near end, two object balls up the table, and
// a guide arrow from the cue ball towards the first of them.
inline GoalLevel ThreeBallLevel() {
    GoalLevel level;
    level.number = 1;
    level.fileName = "GoalGameLevel_01.json";
    level.name = "Test level";
    level.goal = "Pot both balls.";
    level.tables[GoalLevel::TABLE_12].balls = {{0.0f, -900.0f}, {0.0f, 600.0f}, {-400.0f, 1000.0f}};
    level.tables[GoalLevel::TABLE_12].guideTo = glm::vec2(0.0f, 400.0f);
    level.tables[GoalLevel::TABLE_10].balls = {{0.0f, -700.0f}, {0.0f, 480.0f}, {-320.0f, 800.0f}};
    level.tables[GoalLevel::TABLE_10].guideTo = glm::vec2(0.0f, 300.0f);
    return level;
}

class GoalFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = MakeTempFolder("goal-test");
        ASSERT_FALSE(dir.empty());
        ResetForHeadlessGame(3);
        Engine::Application::InitDataPath(dir.string());
        Engine::Preferences::Open((dir / "prefs.json").string());
        Analytics::AnalyticsManager::ResetAdapters();
        Backend::LocalBackend::Reset();
        GoalGameScene::SetInterface(&ui);
    }

    void TearDown() override {
        GoalGameScene::SetInterface(nullptr);
        GoalGameScene::SetGameMaker({});
        Engine::SceneManager::Reset();
        Engine::Engine::ResetForTests();
        Engine::SceneRegistry::Clear();
        Game::LastGameInfo::InitNewGame(nullptr);
        Managers::Settings::SetSceneInBuildQuery({});
        RemoveTempFolder(dir);
    }

    // The level in the build as scene 01; settings and progress started as the loader starts them.
    void Install(const GoalLevel& level) {
        Engine::SceneRegistry::Add(Managers::Settings::QuestLevelSceneName(level.number),
                                   [level](Engine::Scene& scene) { GoalGameScene::Build(scene, level); });
        Managers::Settings::Init();
        Managers::Settings::setTopViewActive(false);
        Managers::Settings::setTutorialCompleteMsgNeeded(false);
        Player::PlayerProgress::Init();
    }

    // Loads the level with its launch data and runs until `label` (the cue-ball placement).
    void Start(int difficulty, const char* label = "Drag", int level = 0) {
        ui = GoalUI();
        Managers::Settings::setTableSize(difficulty % 2);
        Game::LastGameInfo::InitNewGame(std::make_shared<Game::GoalGameLaunchData>(difficulty, level, difficulty < 2));
        ASSERT_NE(Engine::SceneManager::LoadScene(Managers::Settings::QuestLevelSceneName(level + 1)), nullptr);
        // The scene before goes at the end of this frame; the new game starts in the next.
        backend.RunFrames(1);
        ASSERT_TRUE(backend.RunUntil([&] { return game() && game()->stateLabel() == label; }, 600))
            << (game() ? game()->stateLabel() : std::string("no game"));
    }

    // Confirms the cue ball where it stands and waits for the aim.
    void Place() {
        balls().OnBallDown(0);
        balls().OnBallUp(0);
        ASSERT_TRUE(WaitLabel("Aiming"));
    }

    bool WaitLabel(const char* label, int frames = 600) {
        return backend.RunUntil([&] { return game() && game()->stateLabel() == label; }, frames);
    }

    GoalGameBase* game() const { return dynamic_cast<GoalGameBase*>(Game::GameBase::instance()); }
    GameCore::Core& core() const { return *game()->core(); }
    GameCore::Balls::BallsBase& balls() const { return *core().balls(); }

    // Drops ball `index` into the far right corner pocket, or off the table beside it.
    void Pocket(int index) { Drop(index, 0.0f); }
    void Off(int index) { Drop(index, 400.0f); }
    void Drop(int index, float beyond) {
        const GameCore::Table::TableBase& table = *core().table();
        balls().ball(index).body().MoveTo(table.halfWidth() + beyond, -40.0f, table.halfLength());
        balls().Update();
    }
    // What the core does when every ball has stopped.
    void Judge() { core().OnPhysicStoppedAction.Invoke(); }

    // Aims the cue from the cue ball at a point of the table.
    void AimAt(glm::vec2 xz) {
        const glm::vec3 c = balls().ball(0).body().position();
        core().cue()->setPan(std::atan2(c.z - xz.y, c.x - xz.x));
    }

    std::vector<SinkLine> GoalEvents() const {
        std::vector<SinkLine> out;
        for (const SinkLine& l : ReadAnalyticsSink(dir))
            if (l.event.rfind("GOAL_GAME_", 0) == 0) out.push_back(l);
        return out;
    }

    fs::path dir;
    Engine::HeadlessBackend backend;
    Engine::HeadlessAudio audio;
    GoalUI ui;
};

}  // namespace KorvuTest
