#include "GoalFixture.h"

namespace KorvuTest {
namespace {

// The goal-game base with its own start, as the tutorial levels have it.
class PlainGoalGame : public GoalGameBase {};
class TutorialLikeGoalGame : public GoalGameBase {
protected:
    bool IsTutorialGame() const override { return true; }
};

class GoalGameEventsTest : public GoalFixture {
protected:
    void SetUp() override {
        GoalFixture::SetUp();
        Install(ThreeBallLevel());
    }
    template <class G>
    void UseGame() {
        GoalGameScene::SetGameMaker([](Engine::GameObject& obj) -> GoalGameBase* { return obj.AddComponent<G>(); });
    }
    void WinWithLivesLeft(int livesLeft) {
        game()->DecreaseLive(8 - livesLeft);
        Pocket(1);
        Pocket(2);
        Judge();
    }
    void LoseIt() {
        game()->DecreaseLive(7);
        Judge();
    }
};

TEST_F(GoalGameEventsTest, AQuestLevelReportsItsWinWithTheLivesLeftAndItsLossWithout) {
    Start(1, "Drag", 0);
    Place();
    WinWithLivesLeft(3);
    Start(3, "Drag", 0);
    Place();
    LoseIt();
    const std::vector<SinkLine> events = GoalEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, "GOAL_GAME_COMPLETED");
    EXPECT_EQ(events[0].parameters, (nlohmann::json{{"Level", 0}, {"Difficulty", 1}, {"LivesLeft", 3}}));
    EXPECT_EQ(events[1].event, "GOAL_GAME_FAILED");
    EXPECT_EQ(events[1].parameters, (nlohmann::json{{"Level", 0}, {"Difficulty", 3}}));
    EXPECT_TRUE(Engine::Debug::HasLineContaining("GOAL_GAME_COMPLETED, level=0, difficulty=1, lives left=3"));
}

// The base's own start reports the start and goes straight to the aim at ball 0; a tutorial-like
// game reports its loss but not its win.
TEST_F(GoalGameEventsTest, TheBaseStartReportsTheStartAndATutorialNoCompletion) {
    UseGame<PlainGoalGame>();
    Start(2, "Aiming", 0);
    EXPECT_EQ(balls().cueballIndex(), 0);
    UseGame<TutorialLikeGoalGame>();
    Start(0, "Aiming", 0);
    WinWithLivesLeft(8);
    Start(0, "Aiming", 0);
    LoseIt();
    std::vector<std::string> names;
    for (const SinkLine& l : GoalEvents()) names.push_back(l.event);
    EXPECT_EQ(names, (std::vector<std::string>{"GOAL_GAME_STARTED", "GOAL_GAME_STARTED", "GOAL_GAME_STARTED",
                                               "GOAL_GAME_FAILED"}));
    EXPECT_EQ(GoalEvents()[0].parameters, (nlohmann::json{{"Level", 0}, {"Difficulty", 2}}));
    // The tutorial-like win is still recorded in the progress.
    EXPECT_EQ(Player::PlayerProgress::GetLevelsData(0).at(0).stars, 3);
}

}  // namespace
}  // namespace KorvuTest
