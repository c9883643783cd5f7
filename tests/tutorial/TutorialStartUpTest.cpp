// A first start as the game runs it: boot, loader, the four tutorial levels one after another
// through their success windows, then quest level 1 with the tutorial-complete window; the next
// start opens the lobby. The pause window's home button ends the tutorial for good.
#include <algorithm>

#include "Scenes.h"
#include "core/BallsBase.h"
#include "core/Core.h"
#include "cue/CueBase.h"
#include "game/goal/GoalGameBase.h"
#include "game/tutorial/TutorialGameBase.h"
#include "game/tutorial/TutorialLevel.h"
#include "scenes/TutorialGameScene.h"
#include "shell/PlayerProgress.h"
#include "support/StartUpFixture.h"
#include "ui/windows/WindowManager.h"

namespace KorvuTest {
namespace {

namespace KE = Korvu::Engine;
using Korvu::Game::GameBase;
using Korvu::Game::LastGameInfo;
using Korvu::Game::Tutorial::TutorialGameBase;
using Korvu::Loader::SceneLoader;
using Korvu::Managers::Settings;
using Korvu::Managers::WindowManager;

// The fixture runs the real scenes on a temporary data folder, and the tests move on by waiting
// for a scene, a state or a window before acting. Game, settings and launch data are reached
// through static accessors, so Restart has to reset them one by one.
class TutorialStartUpTest : public StartUpFixture {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        Register();
    }
    void Register() {
        Korvu::App::RegisterScenes();
        Korvu::App::RegisterLevelScenes();
        Korvu::App::RegisterTemplates();
    }
    // The game closed and started again on the same data folder.
    void Restart() {
        // Clearing the registry drops the scene registrations, so the loader and all other scenes
        // are registered again before Boot.
        KE::Engine::ResetForTests(5);
        KE::SceneRegistry::Clear();
        // The same prefs.json is opened again, which is how the finished tutorial reaches the
        // second start.
        KE::Preferences::Open((dir / "prefs.json").string());
        Settings::ResetToDefaults();
        // Launch data and the current scene are static and would outlive the restart, so both are
        // reset before the waits that follow Boot look at them.
        LastGameInfo::InitNewGame(nullptr);
        SceneLoader::setCurrentScene("");
        Korvu::App::LoaderScene::Register();
        Register();
        Boot();
    }

    // Null while no game exists and also when the running game is a quest, so callers test it
    // before use.
    static TutorialGameBase* tutorial() { return dynamic_cast<TutorialGameBase*>(GameBase::instance()); }
    // The pointer is tested anew on every poll, since the game may not exist yet while its scene
    // loads.
    bool WaitAiming(int frames = 900) {
        return backend.RunUntil([] { return tutorial() && tutorial()->stateLabel() == "Aiming"; }, frames);
    }
    bool WaitWindow(const char* name, int frames = 60 * 60) {
        return backend.RunUntil(
            [name] {
                // Only the last window in the list counts, and the empty check must come first
                // because back() on an empty list is undefined.
                const auto& open = WindowManager::OpenWindows();
                return !open.empty() && open.back()->name() == name;
            },
            frames);
    }
    // Counts over the whole sink, so the numbers add up across all levels played so far.
    int Sent(const std::string& name) const {
        const std::vector<std::string> events = SinkEvents();
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }

    // The stroke level `number` teaches, every taught value on its target (the tip offset from
    // level 3 on), struck.
    void PlayTaughtStroke(int number) {
        // Call it only once WaitAiming has succeeded: the game pointer is used unchecked.
        TutorialGameBase& t = *tutorial();
        Korvu::GameCore::Cue::CueBase& cue = *t.core()->cue();
        cue.setPan(t.directionArrowsPan());
        // A target of zero means there is no tilt to set, so the cue keeps the tilt it has.
        if (t.targetTilt() > 0.0f) cue.setTilt(t.targetTilt());
        if (number >= 3) cue.Offset(t.targetOffsetPoint());
        // The strike is given directly at the target power, without pulling the cue by mouse.
        t.Hit(t.targetPower());
    }
};

TEST_F(TutorialStartUpTest, AFirstStartRunsTheTutorialIntoTheFirstQuestAndTheNextStartOpensTheLobby) {
    Boot();
    const char* const classes[] = {"TutorialGame_01", "TutorialGame_02", "TutorialGame_022", "TutorialGame_03"};
    for (int number = 1; number <= 4; ++number) {
        const std::string scene = Korvu::Game::Tutorial::TutorialSceneName(number);
        SCOPED_TRACE(scene);
        // Boot leads to the first scene; each later one is reached by the tap on the next button
        // that ends the previous pass.
        ASSERT_TRUE(backend.RunUntil([&] { return SceneLoader::currentScene() == scene; }, 900));
        ASSERT_TRUE(WaitAiming()) << (tutorial() ? tutorial()->stateLabel() : std::string("no tutorial game"));
        const auto& levels = Korvu::Game::Tutorial::TutorialGameScene::levels();
        EXPECT_STREQ(Korvu::Game::Tutorial::TutorialClassName(levels[static_cast<size_t>(number - 1)].gameClass),
                     classes[number - 1]);
        const auto launch = std::dynamic_pointer_cast<Korvu::Game::TutorialGameLaunchData>(LastGameInfo::launchData());
        ASSERT_NE(launch, nullptr);
        // Launch data counts levels from 0 while scenes count from 1, so the fourth scene carries
        // level 3.
        EXPECT_EQ(launch->level, number - 1);
        EXPECT_TRUE(launch->aimingHintsAvailable);
        EXPECT_NE(tutorial()->core()->hint(), nullptr);

        PlayTaughtStroke(number);
        ASSERT_TRUE(WaitWindow("SuccessWindow"));
        // The buttons come once the stars are lit.
        const std::string next = "WindowsCanvas/SuccessWindow/Panel/Buttons/NextButton";
        backend.RunFrames(2);
        // The window can be open before its button is active, and the lookup may find nothing yet,
        // so both are polled before tapping.
        ASSERT_TRUE(backend.RunUntil(
            [&] {
                const KE::GameObject* b = KE::Canvas::FindWidget(next);
                return b && b->activeInHierarchy();
            },
            600));
        backend.RunSeconds(1.2f);  // the buttons bounce in
        Tap(next);
    }
    EXPECT_FALSE(KE::Debug::HasLineContaining("is not in this build"));

    // The fourth tap on the next button leads here, out of the tutorial and into the first quest
    // level.
    ASSERT_TRUE(backend.RunUntil([] { return SceneLoader::currentScene() == "GoalGameLevel_01"; }, 900));
    ASSERT_TRUE(WaitWindow("TutorialCompleteWindow", 900));
    const auto quest = LastGameInfo::goalLaunchData();
    ASSERT_NE(quest, nullptr);
    // The cast must fail: it shows that the launch data was replaced for the quest and is not left
    // over from the last tutorial level.
    EXPECT_EQ(std::dynamic_pointer_cast<Korvu::Game::TutorialGameLaunchData>(quest), nullptr);
    EXPECT_EQ(quest->difficulty, 0);
    EXPECT_EQ(quest->level, 0);
    EXPECT_TRUE(quest->aimingHintsAvailable);
    EXPECT_TRUE(Settings::tutorialComplete());
    // The request for the message is already cleared while the window is still open, before its
    // button is tapped.
    EXPECT_FALSE(Settings::tutorialCompleteMsgNeeded());
    // Its button starts the quest: the player places the cue ball.
    backend.RunSeconds(1.0f);
    Tap("WindowsCanvas/TutorialCompleteWindow/Panel/DoneButton");
    EXPECT_TRUE(backend.RunUntil([] { return GameBase::instance() && GameBase::instance()->stateLabel() == "Drag"; }, 600))
        << (GameBase::instance() ? GameBase::instance()->stateLabel() : std::string("no game"));

    // The tutorial's own reports, none of a quest start or win; each win recorded at difficulty 0.
    for (const char* e : {"TUTORIAL_01_STARTED", "TUTORIAL_01_HIT_DONE", "TUTORIAL_01_COMPLETED",
                          "TUTORIAL_01_WIN_NEXT_PRESSED", "TUTORIAL_03_COMPLETED", "TUTORIAL_03_WIN_NEXT_PRESSED",
                          "AVERAGE_FPS"})
        EXPECT_EQ(Sent(e), 1) << e;
    // Levels 2 and 3 both report as TUTORIAL_02, one event each, which makes two.
    EXPECT_EQ(Sent("TUTORIAL_02_STARTED"), 2);
    EXPECT_EQ(Sent("TUTORIAL_02_COMPLETED"), 2);
    // Still zero although the first quest level has opened and reached its Drag state by now.
    EXPECT_EQ(Sent("GOAL_GAME_STARTED"), 0);
    EXPECT_EQ(Sent("GOAL_GAME_COMPLETED"), 0);
    for (int level = 0; level < 4; ++level)
        EXPECT_EQ(Korvu::Player::PlayerProgress::GetLevelsData(0).at(static_cast<size_t>(level)).stars, 3) << level;

    Restart();
    ASSERT_TRUE(backend.RunUntil([] { return SceneLoader::currentScene() == SceneLoader::LOBBY_SCENE; }, 900));
    // The finished tutorial is skipped, not merely passed through on the way to the lobby.
    EXPECT_FALSE(Loaded("TutorialGameScene_01"));
}

TEST_F(TutorialStartUpTest, ThePauseWindowsHomeButtonEndsTheTutorialForGood) {
    Boot();
    ASSERT_TRUE(WaitAiming());
    // Checked first, so that the true value after the tap can only come from leaving through the
    // pause window.
    EXPECT_FALSE(Settings::tutorialComplete());
    WindowManager::ShowPauseWindow();
    ASSERT_TRUE(WaitWindow("PauseWindow"));
    EXPECT_EQ(Sent("TUTORIAL_01_PAUSED"), 1);
    backend.RunSeconds(1.0f);
    Tap("WindowsCanvas/PauseWindow/Panel/HomeButton");
    // Read right after the tap, without waiting for another scene: the flag is set by the button
    // press itself.
    EXPECT_TRUE(Settings::tutorialComplete());

    // No level was won in this run, so the lobby opens on the strength of the stored flag alone.
    Restart();
    ASSERT_TRUE(backend.RunUntil([] { return SceneLoader::currentScene() == SceneLoader::LOBBY_SCENE; }, 900));
}

}  // namespace
}  // namespace KorvuTest
