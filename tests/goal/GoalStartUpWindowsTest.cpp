// The windows of a quest level started as the game starts it reach the running level: the first
// quest game after the tutorial waits for the tutorial-complete window, whose button starts play.
#include "Scenes.h"
#include "game/goal/GoalGameBase.h"
#include "support/StartUpFixture.h"
#include "ui/windows/WindowManager.h"
#include "ui/windows/WindowsHost.h"

namespace KorvuTest {
namespace {

using namespace Korvu;

class GoalStartUpWindowsTest : public StartUpFixture {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        App::RegisterScenes();
        App::RegisterLevelScenes();
        App::RegisterTemplates();
    }
    static Game::GoalGames::GoalGameBase* game() {
        return dynamic_cast<Game::GoalGames::GoalGameBase*>(Game::GameBase::instance());
    }
};

TEST_F(GoalStartUpWindowsTest, TheTutorialCompleteWindowsButtonStartsTheLevel) {
    Boot("GoalGameLevel_03");
    ASSERT_TRUE(backend.RunUntil([] { return !Managers::WindowManager::OpenWindows().empty(); }, 900));
    ASSERT_EQ(Managers::WindowManager::OpenWindows().back()->name(), "TutorialCompleteWindow");
    EXPECT_EQ(UIControllers::WindowsHost::Get().runningGame(), UIControllers::RunningGame::Quest);
    EXPECT_TRUE(UIControllers::WindowsHost::Get().launchIsGoalGame());
    backend.RunFrames(120);
    EXPECT_NE(game()->stateLabel(), "Drag");  // play waits for the window

    Tap("WindowsCanvas/TutorialCompleteWindow/Panel/DoneButton");
    EXPECT_TRUE(Managers::WindowManager::OpenWindows().empty());
    ASSERT_TRUE(backend.RunUntil([] { return game() && game()->stateLabel() == "Drag"; }, 600)) << game()->stateLabel();

    // One more life from the add-lives window's reward reaches the level.
    const int lives = game()->livesLeft();
    game()->DecreaseLive(2);
    UIControllers::WindowsHost::Get().IncreaseLive();
    EXPECT_EQ(game()->livesLeft(), lives - 1);
}

}  // namespace
}  // namespace KorvuTest
