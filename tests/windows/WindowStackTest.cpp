/*
 * Drives the window stack through opening, covering, closing and replacing windows. Each test
 * checks which windows remain, in order from bottom to top, and whether the game canvas is hidden
 * while a window is open and shown again after the last one closes. Host calls, sounds and log
 * lines confirm the side effects.
 */
#include "WindowsFixture.h"

namespace KorvuTest {
namespace {

class WindowStackTest : public WindowsTest {
protected:
    // Looked up by path at each call, so it depends on these object names and on the blur being
    // the first child.
    GameObject* Blur() { return GameObject::Find("WindowManager/BlurCanvas")->GetChild(0); }
};

TEST_F(WindowStackTest, SettingsOverPauseReturnsToPauseAndCanvasesComeBackWithTheLastWindow) {
    GameObject* debugCanvas = GameObject::Create("DebugCanvas");
    debugCanvas->AddComponent<Canvas>();
    GameObject* pause = WindowManager::ShowPauseWindow();
    ASSERT_NE(pause, nullptr);
    backend.RunFrames(1);
    // Only the game canvas is hidden; the overlay and debug canvases keep showing over an open
    // window.
    EXPECT_FALSE(gameCanvas->activeSelf());
    EXPECT_TRUE(overlayCanvas->activeSelf());
    EXPECT_TRUE(debugCanvas->activeSelf());
    EXPECT_TRUE(Blur()->activeSelf());
    // The log text is matched literally, so rewording the message in the window manager breaks
    // this check.
    EXPECT_TRUE(Debug::HasLineContaining("Открываем окно, Windows/PauseWindow"));

    Tap(pause, "Panel/SettingsButton");
    ASSERT_EQ(OpenWindowNames(), (std::vector<std::string>{"PauseWindow", "SettingsWindow"}));
    GameObject* settings = WindowManager::OpenWindows().back();
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_TRUE(settings->activeInHierarchy());

    Tap(settings, "Panel/OKButton");
    EXPECT_EQ(OpenWindowNames(), (std::vector<std::string>{"PauseWindow"}));
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_FALSE(gameCanvas->activeSelf());  // still a window open
    EXPECT_TRUE(Debug::HasLineContaining("Окно закрыто. В стеке осталось окон:, 1"));

    Tap(pause, "Panel/ResumeButton");
    EXPECT_TRUE(WindowManager::OpenWindows().empty());
    EXPECT_TRUE(gameCanvas->activeSelf());
    EXPECT_FALSE(Blur()->activeSelf());
    // Resuming only closes the window; nothing is asked of the game.
    EXPECT_EQ(host->calls, std::vector<std::string>{});
    EXPECT_EQ(sounds, (std::vector<UISound>{UISound::WindowOpen, UISound::WindowOpen, UISound::OK, UISound::OK}));
}

TEST_F(WindowStackTest, ClosingIsSafeForGoneAndForeignWindowsAndAHiddenCanvasDestroyedMeanwhile) {
    GameObject* pause = WindowManager::ShowPauseWindow();
    // The pause window has hidden this canvas, so closing must cope with a canvas that no longer
    // exists when it would be shown again.
    GameObject::Destroy(gameCanvas);
    WindowManager::CloseWindow(pause);
    WindowManager::CloseWindow(pause);  // already going: nothing more
    int closes = 0;
    // Each matching line adds 1, so a total of 1 shows that the second close stopped before
    // logging.
    for (auto& l : Debug::CapturedLines()) closes += l.text.find("Закрываем окно") != std::string::npos;
    EXPECT_EQ(closes, 1);
    backend.RunFrames(1);
    EXPECT_TRUE(WindowManager::OpenWindows().empty());

    WindowManager::ShowPauseWindow();
    GameObject* foreign = GameObject::Create("Foreign", overlayCanvas);
    // An object that is not in the stack must leave the open windows as they are.
    WindowManager::CloseWindow(foreign);
    backend.RunFrames(1);
    EXPECT_EQ(OpenWindowNames(), (std::vector<std::string>{"PauseWindow"}));
    EXPECT_EQ(WindowManager::ShowWindow("Windows/NoSuchWindow"), nullptr);
    EXPECT_EQ(OpenWindowNames(), (std::vector<std::string>{"PauseWindow"}));
}

TEST_F(WindowStackTest, ResultWindowsCloseEverythingFirst) {
    WindowManager::ShowPauseWindow();
    WindowManager::ShowSettingsWindow();
    // Two windows are stacked at this point; the result window replaces both instead of covering
    // them.
    WindowManager::ShowLoseWindow();
    backend.RunFrames(1);
    EXPECT_EQ(OpenWindowNames(), (std::vector<std::string>{"LoseWindow"}));
    EXPECT_FALSE(gameCanvas->activeSelf());
    Tap(WindowManager::OpenWindows().back(), "Panel/AgainButton");
    EXPECT_TRUE(gameCanvas->activeSelf());
}

TEST_F(WindowStackTest, ExitConfirmationFromPauseMarksTheTutorialDoneAndLeavesTheGame) {
    host->game = RunningGame::Tutorial01;
    GameObject* pause = WindowManager::ShowPauseWindow();
    Tap(pause, "Panel/HomeButton");
    // The tutorial counts as done from the tap on the home button, before the exit is confirmed.
    EXPECT_TRUE(Korvu::Managers::Settings::tutorialComplete());
    ASSERT_EQ(OpenWindowNames(), (std::vector<std::string>{"PauseWindow", "ExitConfirmationWindow"}));
    Tap(WindowManager::OpenWindows().back(), "Panel/ExitButton");
    EXPECT_TRUE(WindowManager::OpenWindows().empty());
    EXPECT_EQ(host->calls, std::vector<std::string>{"Exit"});
    EXPECT_TRUE(gameCanvas->activeSelf());
}

}  // namespace
}  // namespace KorvuTest
