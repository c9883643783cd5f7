/*
 * Presses the buttons of the fail, success, win and tutorial complete windows and checks what
 * follows: the call made on the host, the window closing and the analytics events. The host's
 * running game is set before a window opens and decides whether a skip is offered and which
 * tutorial is reported. Host calls are cleared between button cases, while sink events pile up
 * over a whole test and are compared as one ordered list.
 */
#include "WindowsFixture.h"

namespace KorvuTest {
namespace {

class QuestWindowsTest : public WindowsTest {};

TEST_F(QuestWindowsTest, FailWindowOffersTheSkipOnlyOutsideTutorialsWithAVideoReady) {
    struct Case {
        RunningGame game;
        bool adReady;
        bool skip;
    };
    const Case cases[] = {
        {RunningGame::Quest, true, true},
        {RunningGame::Quest, false, false},
        {RunningGame::Tutorial01, true, false},
        {RunningGame::Tutorial022, true, false},
    };
    StartAds();
    for (const Case& c : cases) {
        host->game = c.game;
        // Readiness is set before opening, because the window reads it then.
        Korvu::Ads::LocalAdProvider::SetDisabled(!c.adReady);
        GameObject* w = WindowManager::ShowFailWindow();
        // Flipped to the opposite value, so a window that looked again during the next frame would
        // show the wrong button state and fail.
        Korvu::Ads::LocalAdProvider::SetDisabled(c.adReady);  // decided once, when the window opens
        backend.RunFrames(1);
        EXPECT_EQ(w->FindChild("Panel/SkipButton")->activeSelf(), c.skip) << static_cast<int>(c.game);
        WindowManager::CloseAllWindows();
        backend.RunFrames(1);
    }
}

TEST_F(QuestWindowsTest, SkippingByVideoGoesToTheNextLevelAndResultButtonsLeaveTheirWindow) {
    host->game = RunningGame::Quest;
    StartAds();
    GameObject* fail = WindowManager::ShowFailWindow();
    Tap(fail, "Panel/SkipButton");
    // Starting the video neither closes the window nor moves on; both wait for the video to
    // finish.
    EXPECT_EQ(WindowManager::OpenWindows(), std::vector<GameObject*>{fail});
    EXPECT_TRUE(host->calls.empty());
    WatchVideo();
    EXPECT_TRUE(WindowManager::OpenWindows().empty());
    EXPECT_EQ(host->calls, std::vector<std::string>{"NextLevel"});
    const std::vector<std::string> adEvents = {"CAS_INITED", "SKIP_LEVEL_FOR_REWARD_PRESSED", "REWARDED_IMPRESSION",
                                               "REWARDED_EARNED"};
    EXPECT_EQ(SinkEvents(), adEvents);

    struct Case {
        GameObject* (*open)();
        const char* button;
        const char* call;
    };
    const Case cases[] = {
        {WindowManager::ShowFailWindow, "Panel/HomeButton", "LoadLobby"},
        {WindowManager::ShowFailWindow, "Panel/AgainButton", "RestartLevel"},
        {[] { return WindowManager::ShowSuccessWindow(1); }, "Panel/Buttons/NextButton", "NextLevel"},
        {[] { return WindowManager::ShowSuccessWindow(3); }, "Panel/Buttons/AgainButton", "RestartLevel"},
        {[] { return WindowManager::ShowWinWindow(2); }, "Panel/Buttons/HomeButton", "LoadLobby"},
        {WindowManager::ShowTutorialCompleteWindow, "Panel/DoneButton", "GameReady"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        host->calls.clear();
        GameObject* w = c.open();
        // Lets the entrance end before the tap. By the timing in RewardAndResultWindowsTest, a win
        // window with two stars needs about 2.35 s until its buttons are at rest.
        backend.RunSeconds(3.0f);
        Tap(w, c.button);
        EXPECT_TRUE(WindowManager::OpenWindows().empty());
        EXPECT_EQ(host->calls, std::vector<std::string>{c.call});
    }
    // Compared with the list from before the loop, so one extra event from any of the buttons
    // fails.
    EXPECT_EQ(SinkEvents(), adEvents);  // a quest reports none of these
}

TEST_F(QuestWindowsTest, TutorialResultButtonsReportTheirTutorial) {
    struct Case {
        RunningGame game;
        GameObject* (*open)();
        const char* button;
        // Null means that the tap must report nothing.
        const char* event;
    };
    // The event joins the tutorial, the result and the button: Tutorial03, the fail window and
    // HomeButton give TUTORIAL_03_LOSE_HOME_PRESSED. The last case repeats the window and button
    // of the one before it, so only the running game explains its silence.
    const Case cases[] = {
        {RunningGame::Tutorial01, WindowManager::ShowFailWindow, "Panel/AgainButton", "TUTORIAL_01_LOSE_AGAIN_PRESSED"},
        {RunningGame::Tutorial03, WindowManager::ShowFailWindow, "Panel/HomeButton", "TUTORIAL_03_LOSE_HOME_PRESSED"},
        {RunningGame::Tutorial02, [] { return WindowManager::ShowSuccessWindow(2); }, "Panel/Buttons/NextButton",
         "TUTORIAL_02_WIN_NEXT_PRESSED"},
        {RunningGame::Tutorial01, [] { return WindowManager::ShowSuccessWindow(3); }, "Panel/Buttons/HomeButton",
         "TUTORIAL_01_WIN_HOME_PRESSED"},
        {RunningGame::Tutorial022, [] { return WindowManager::ShowSuccessWindow(3); }, "Panel/Buttons/HomeButton",
         nullptr},
    };
    // Grows with the cases because the sink is not cleared between them; the order of the events
    // is checked too.
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        host->game = c.game;
        GameObject* w = c.open();
        backend.RunSeconds(3.0f);
        Tap(w, c.button);
        if (c.event) expected.push_back(c.event);
    }
    EXPECT_EQ(SinkEvents(), expected);
}

}  // namespace
}  // namespace KorvuTest
