// The result windows' quest actions in levels started as the game starts them: each button
// reaches the running quest and the loader, and what the progress file keeps of it.
#include <string>

#include "game/LastGameInfo.h"
#include "goalui/GoalUIFixture.h"
#include "ui/controls/Controls.h"
#include "ui/windows/WindowsHost.h"

namespace KorvuTest {
namespace {

namespace KE = Korvu::Engine;
using Korvu::Game::LastGameInfo;
using Korvu::Loader::SceneLoader;
using Korvu::Player::PlayerProgress;

class GoalWindowsTest : public GoalUIFixture {
protected:
    // The lit stars of the open result window.
    static int LitStars() {
        KE::GameObject* stars = KE::Canvas::FindWidget(InWindow("Panel/Stars"));
        int lit = 0;
        for (int i = 0; stars && i < stars->childCount(); ++i)
            if (auto* mark = stars->GetChild(i)->GetComponent<Korvu::UIControllers::Controllers::ToggleSpriteController>())
                lit += mark->isOn();
        return lit;
    }
};

// Every button of the success and fail windows of quest level 1 at difficulty 0: next and the
// skip after a video go on to level 2 (the skip recording level 1 with 0 stars), again plays
// level 1 once more, home goes back to the lobby. A win without a lost life keeps 3 stars.
TEST_F(GoalWindowsTest, EveryResultButtonReachesTheQuest) {
    struct Case {
        const char* name;
        bool won;
        const char* button;
        bool video;
        const char* scene;
        int storedStars;  // level 1's stars afterwards
        int currentLevel;
    };
    const Case cases[] = {
        {"success, next", true, "Panel/Buttons/NextButton", false, "GoalGameLevel_02", 3, 1},
        {"success, again", true, "Panel/Buttons/AgainButton", false, "GoalGameLevel_01", 3, 1},
        {"success, home", true, "Panel/Buttons/HomeButton", false, "LobbyScene", 3, 1},
        {"fail, skip after a video", false, "Panel/SkipButton", true, "GoalGameLevel_02", 0, 1},
        {"fail, again", false, "Panel/AgainButton", false, "GoalGameLevel_01", -1, 0},
        {"fail, home", false, "Panel/HomeButton", false, "LobbyScene", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(0);
        Launch();
        ASSERT_TRUE(WaitAdReady());
        const int starsBefore = PlayerProgress::GetLevelsData(0).at(0).stars;
        if (c.won) {
            WinLevelOne();
            EXPECT_EQ(PlayerProgress::GetLevelsData(0).at(0).stars, 3);
            // The stars light one after another, then the buttons rise.
            ASSERT_TRUE(backend.RunUntil(
                [] {
                    KE::GameObject* next = KE::Canvas::FindWidget(InWindow("Panel/Buttons/NextButton"));
                    return next && next->activeInHierarchy() && LitStars() == 3;
                },
                60 * 4));
        } else {
            LoseLevel();
        }
        if (c.video)
            WatchVideoFor(c.button);
        else
            Tap(InWindow(c.button));
        if (std::string(c.scene) == "LobbyScene") {
            ASSERT_TRUE(backend.RunUntil([] { return SceneLoader::currentScene() == "LobbyScene" && !game(); }, 900));
        } else {
            ASSERT_TRUE(WaitScene(c.scene));
            const auto launch = LastGameInfo::goalLaunchData();
            ASSERT_NE(launch, nullptr);
            EXPECT_EQ(launch->level, c.scene == std::string("GoalGameLevel_02") ? 1 : 0);
            EXPECT_EQ(launch->difficulty, 0);
            EXPECT_EQ(ui().livesText(), "8");
        }
        EXPECT_EQ(PlayerProgress::GetLevelsData(0).at(0).stars, c.storedStars < 0 ? starsBefore : c.storedStars);
        EXPECT_EQ(PlayerProgress::GetCurrentLevel(0), c.currentLevel);
        TearDown();
        SetUp();
    }
}

// The first tutorial level is a goal game too: its plate's add-lives button and a video watched to
// the end give it one more life.
TEST_F(GoalWindowsTest, ARewardedLifeReachesATutorialLevelToo) {
    Boot("TutorialGameScene_01");
    ASSERT_TRUE(WaitLabel("Aiming")) << (game() ? game()->stateLabel() : std::string("no game"));
    ASSERT_EQ(Korvu::UIControllers::WindowsHost::Get().runningGame(), Korvu::UIControllers::RunningGame::Tutorial01);
    const int lives = game()->livesLeft();
    // The tutorial aims before the loading screen has faded; its matte takes touches till then.
    ASSERT_TRUE(backend.RunUntil(
        [] {
            KE::GameObject* matte = KE::Canvas::FindWidget("LoadingScreen/BlackMatte");
            return !matte || !matte->activeInHierarchy();
        },
        300));
    Tap(Quest("AddLivesButton"));
    ASSERT_EQ(TopWindowName(), "AddLivesWindow");
    WatchVideoFor("Panel/AddLivesButton");
    EXPECT_EQ(game()->livesLeft(), lives + 1);
    EXPECT_EQ(ui().livesText(), std::to_string(lives + 1));
}

}  // namespace
}  // namespace KorvuTest
