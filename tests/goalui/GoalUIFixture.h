#pragma once
// A quest level as the game starts it (boot, loader, room, the level's scene from its file) with
// the quest interface the scene builds, the window manager and the local rewarded videos.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Scenes.h"
#include "core/BallsBase.h"
#include "core/Core.h"
#include "game/goal/GoalGameBase.h"
#include "gameui/GoalGameUIManager.h"
#include "physics/TableBase.h"
#include "shell/PlayerProgress.h"
#include "shell/ads/CASController.h"
#include "support/ButtonPress.h"
#include "support/StartUpFixture.h"
#include "ui/windows/WindowManager.h"

namespace KorvuTest {

class GoalUIFixture : public StartUpFixture {
protected:
    using GoalGameBase = Korvu::Game::GoalGames::GoalGameBase;
    using GoalGameUIManager = Korvu::Game::UI::GoalGameUIManager;
    using Settings = Korvu::Managers::Settings;
    using WindowManager = Korvu::Managers::WindowManager;

    void SetUp() override {
        StartUpFixture::SetUp();
        Korvu::App::RegisterScenes();
        Korvu::App::RegisterLevelScenes();
        Korvu::App::RegisterTemplates();
    }

    // The stored settings of a player past the tutorial whose last quest difficulty was
    // `difficulty`, plus any keys of the test.
    void Store(int difficulty, nlohmann::json extra = nlohmann::json::object()) {
        nlohmann::json prefs{{Settings::KEY_LAST_QUEST_DIFFICULTY, {{"int", difficulty}}},
                             {Settings::KEY_TUTORIAL_COMPLETE, {{"int", 1}}},
                             {Settings::KEY_TUTORIAL_COMPLETE_MSG, {{"int", 0}}},
                             {Settings::KEY_TOP_VIEW_ACTIVE, {{"int", 0}}}};
        prefs.update(extra);
        std::ofstream(dir / "prefs.json") << prefs.dump();
        Korvu::Engine::Preferences::Open((dir / "prefs.json").string());
    }

    // A press and release at the middle of the widget at `path`, then the frames its squash takes
    // before the button acts.
    void Tap(const std::string& path) {
        StartUpFixture::Tap(path);
        const float delay = ActionDelay(Korvu::Engine::Canvas::FindWidget(path));
        if (delay > 0.0f) backend.RunFrames(static_cast<int>(delay * 60.0f) + 2);
    }

    // Starts quest level `number` (1-based) and waits for the cue-ball placement.
    void Launch(int number = 1) {
        Boot(Settings::QuestLevelSceneName(number));
        ASSERT_TRUE(WaitLabel("Drag")) << (game() ? game()->stateLabel() : std::string("no game"));
    }

    bool WaitLabel(const char* label, int frames = 900) {
        return backend.RunUntil([&] { return game() && game()->stateLabel() == label; }, frames);
    }
    bool WaitWindow(const char* name, int frames = 600) {
        return backend.RunUntil([name] { return TopWindowName() == name; }, frames);
    }
    bool WaitScene(const std::string& name, int frames = 900) {
        return backend.RunUntil([&] { return Korvu::Loader::SceneLoader::currentScene() == name && game() &&
                                             game()->stateLabel() == "Drag"; },
                                frames);
    }

    static GoalGameBase* game() { return dynamic_cast<GoalGameBase*>(Korvu::Game::GameBase::instance()); }
    static GoalGameUIManager& ui() { return *dynamic_cast<GoalGameUIManager*>(game()->gameUIManageer()); }
    static Korvu::Game::UI::GoalGameUIDependencies& deps() { return *ui().dependencies(); }
    static Korvu::GameCore::Balls::BallsBase& balls() { return *game()->core()->balls(); }

    // The quest interface's widget at `path` below its container.
    static std::string Quest(const std::string& path) {
        return std::string(GoalGameUIManager::kCanvasName) + "/" + GoalGameUIManager::kContainerName + "/" + path;
    }
    static std::string InWindow(const std::string& path) {
        Korvu::Engine::GameObject* top = TopWindow();
        return top ? "WindowsCanvas/" + top->name() + "/" + path : std::string("<no window>");
    }

    static Korvu::Engine::GameObject* TopWindow() {
        const auto& open = WindowManager::OpenWindows();
        return open.empty() ? nullptr : open.back();
    }
    static std::string TopWindowName() {
        Korvu::Engine::GameObject* top = TopWindow();
        return top ? top->name() : std::string();
    }

    // Confirms the cue ball where it stands, as the done button does, and waits for the aim.
    void Place() {
        Tap("GameUI/DragStatePanel/CueballDragDoneButton");
        ASSERT_TRUE(WaitLabel("Aiming"));
    }

    // What the core does when the balls of a shot stop, after ball `index` dropped into the far
    // right corner pocket.
    void PotAndJudge(int index) {
        const Korvu::GameCore::Table::TableBase& table = *game()->core()->table();
        balls().ball(index).body().MoveTo(table.halfWidth(), -40.0f, table.halfLength());
        balls().Update();
        game()->core()->OnPhysicStoppedAction.Invoke();
    }

    // Level 1 won without a life lost: the success window with three stars.
    void WinLevelOne() {
        Place();
        PotAndJudge(1);
        ASSERT_TRUE(WaitWindow("SuccessWindow"));
    }

    // Every life gone on a miss: the fail window.
    void LoseLevel() {
        Place();
        game()->DecreaseLive(game()->livesLeft() - 1);
        game()->core()->OnPhysicStoppedAction.Invoke();
        ASSERT_TRUE(WaitWindow("FailWindow"));
    }

    static Korvu::Ads::LocalAdProvider* AdService() {
        return dynamic_cast<Korvu::Ads::LocalAdProvider*>(Korvu::Ads::CASController::manager());
    }
    bool WaitAdReady() {
        return backend.RunUntil([] { return Korvu::Ads::AdsController::rewardedAdsReady(); }, 240);
    }
    // Presses the window's offer button and lets the video play to its end.
    void WatchVideoFor(const std::string& button) {
        ASSERT_TRUE(WaitAdReady());
        Tap(InWindow(button));
        Korvu::Ads::LocalAdProvider* ads = AdService();
        ASSERT_NE(ads, nullptr);
        ASSERT_TRUE(ads->showing());
        ASSERT_TRUE(backend.RunUntil([ads] { return ads->secondsLeft() <= 0.0f; }, 60 * 7));
        backend.RunFrames(2);
        if (ads->showing() && ads->closeButton()) {
            Tap(Korvu::Engine::Canvas::PathOf(ads->closeButton()->gameObject()));
            backend.RunFrames(2);
        }
    }
};

}  // namespace KorvuTest
