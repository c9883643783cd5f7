#include "GoalFixture.h"

namespace KorvuTest {
namespace {

using Game::GoalGames::Common::CommonGoalGame;

class GoalGameRulesTest : public GoalFixture {
protected:
    void SetUp() override {
        GoalFixture::SetUp();
        Install(ThreeBallLevel());
    }
};

// One judged shot from a given number of lives: which balls dropped into a pocket or off the
// table, and what the level made of it.
TEST_F(GoalGameRulesTest, EachShotOutcomeIsJudgedByTheTable) {
    struct Case {
        const char* name;
        int livesBefore;
        std::vector<int> pocketed, off;
        int score, lives;
        const char* state;  // the label the game goes on to
        int stars;          // -1 unless won
    };
    const Case cases[] = {
        {"an object ball potted", 8, {1}, {}, 1, 8, "Aiming", -1},
        {"nothing potted", 8, {}, {}, 0, 7, "Aiming", -1},
        {"an object ball off the table comes back", 8, {}, {2}, 0, 7, "Aiming", -1},
        {"the cue ball potted", 8, {0}, {}, 0, 6, "Drag", -1},
        {"the cue ball off the table costs two, not three", 8, {}, {0}, 0, 6, "Drag", -1},
        {"the cue ball potted with an object ball", 8, {0, 1}, {}, 1, 6, "Drag", -1},
        {"the last balls potted together with the cue ball", 8, {0, 1, 2}, {}, 2, 6, "Win", 2},
        {"the last balls with one life left", 1, {1, 2}, {}, 2, 1, "Win", 1},
        {"the cue ball lost with one life left", 1, {}, {0}, 0, 0, "Lose", -1},
        {"nothing potted with the last life", 1, {}, {}, 0, 0, "Lose", -1},
        {"both balls in one shot", 8, {1, 2}, {}, 2, 8, "Win", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(0);
        Place();
        game()->DecreaseLive(8 - c.livesBefore);
        for (int i : c.pocketed) Pocket(i);
        for (int i : c.off) Off(i);
        Judge();
        backend.RunFrames(1);
        EXPECT_EQ(game()->score(), c.score);
        EXPECT_EQ(game()->livesLeft(), c.lives);
        EXPECT_EQ(ui.lives, c.lives);
        EXPECT_EQ(ui.potted, c.score);
        EXPECT_EQ(ui.total, 2);
        EXPECT_TRUE(WaitLabel(c.state)) << game()->stateLabel();
        EXPECT_EQ(ui.stars, c.stars);
        EXPECT_EQ(ui.lost, std::string(c.state) == "Lose");
        // Every ball not potted for good stands on the table again.
        for (int i = 0; i < 3; ++i) {
            const bool gone = i != 0 && std::find(c.pocketed.begin(), c.pocketed.end(), i) != c.pocketed.end();
            EXPECT_EQ(balls().ball(i).state(), gone ? BallBase::RACK : BallBase::ON_TABLE) << "ball " << i;
        }
    }
}

TEST_F(GoalGameRulesTest, StarsFollowTheLivesLeftAndTheBestIsRecorded) {
    struct Case {
        int livesLeft, stars;
    };
    for (const Case c : {Case{8, 3}, {7, 2}, {5, 2}, {4, 1}, {1, 1}})
        EXPECT_EQ(GoalGameBase::StarsFor(c.livesLeft, 8), c.stars) << c.livesLeft;

    // 8, 5 and 4 lives left in three wins of the level at difficulty 2: 3, 2, 1 stars; the
    // progress keeps the best and the next level stays locked (there is none).
    for (const Case c : {Case{4, 1}, {5, 2}, {8, 3}}) {
        Start(2);
        Place();
        game()->DecreaseLive(8 - c.livesLeft);
        Pocket(1);
        Pocket(2);
        Judge();
        EXPECT_EQ(ui.stars, c.stars);
        EXPECT_EQ(Player::PlayerProgress::GetLevelsData(2).at(0).stars, c.stars);
    }
    EXPECT_EQ(Player::PlayerProgress::GetLevelsData(0).at(0).stars, 0);
}

TEST_F(GoalGameRulesTest, LivesNeverGoBelowZeroAndARewardAddsOne) {
    Start(0);
    game()->DecreaseLive(7);
    game()->DecreaseLive(2);
    EXPECT_EQ(game()->livesLeft(), 0);
    EXPECT_EQ(ui.lives, 0);
    game()->IncreaseLive();
    EXPECT_EQ(game()->livesLeft(), 1);
    EXPECT_EQ(ui.lives, 1);
}

// Three time-backs rewind the balls to the last strike and keep what the shot cost; with none
// left the game changes nothing and asks for the add-time-backs window.
TEST_F(GoalGameRulesTest, TimeBacksRewindKeepTheCostAndRunOutIntoTheOffer) {
    Start(0);
    Place();
    EXPECT_FALSE(ui.timeBackEnabled);
    const glm::vec3 before = balls().ball(0).body().position();
    AimAt({600.0f, 1800.0f});  // into nothing
    game()->Hit(0.5f);
    EXPECT_TRUE(ui.timeBackEnabled);
    ASSERT_TRUE(backend.RunUntil([&] { return game()->livesLeft() == 7; }, 60 * 60));
    ASSERT_TRUE(WaitLabel("Aiming"));
    EXPECT_GT(glm::distance(balls().ball(0).body().position(), before), 100.0f);

    for (int left = 2; left >= 0; --left) {
        EXPECT_TRUE(game()->RequestTimeBack());
        EXPECT_EQ(game()->timeBacksLeft(), left);
        EXPECT_EQ(ui.timeBacks, left);
        EXPECT_EQ(game()->currentState(), game()->AimingState());
        EXPECT_LT(glm::distance(balls().ball(0).body().position(), before), 0.01f);
        EXPECT_EQ(game()->livesLeft(), 7);
        EXPECT_EQ(game()->hitCounter(), 1);
    }
    EXPECT_TRUE(ui.windows.empty());
    Engine::Debug::ClearCaptured();
    EXPECT_FALSE(game()->RequestTimeBack());
    EXPECT_EQ(ui.windows, std::vector<std::string>{"AddTimebacks"});
    EXPECT_TRUE(Engine::Debug::HasLineContaining(", Отмены закончились"));
    EXPECT_EQ(game()->timeBacksLeft(), 0);
    EXPECT_EQ(game()->currentState(), game()->AimingState());

    game()->RestoreTimebacks();
    EXPECT_EQ(game()->timeBacksLeft(), 3);
    EXPECT_EQ(ui.timeBacks, 3);
    EXPECT_TRUE(game()->TimeBack());
}

// The guide shows while the aim line meets no ball and hides while it meets one; without the
// aiming hint it stays up. Either way the first strike takes it away for good.
TEST_F(GoalGameRulesTest, TheGuideFollowsTheAimingHintUntilTheFirstStrike) {
    for (const int difficulty : {0, 1, 2, 3}) {
        SCOPED_TRACE(difficulty);
        const bool hints = difficulty < 2;
        Start(difficulty);
        Engine::Transform& guides = Engine::GameObject::Find(GoalGameScene::kGoalObjects)->transform();
        Engine::GameObject* guide = game()->goalObjects();
        ASSERT_EQ(guide, guides.GetChild(difficulty % 2)->gameObject());
        EXPECT_NE(guide->FindChild(GoalGameScene::kGuideArrow), nullptr);
        EXPECT_TRUE(guide->activeSelf());
        EXPECT_FALSE(guides.GetChild(1 - difficulty % 2)->gameObject()->activeSelf());
        Place();
        const glm::vec3 target = balls().ball(1).body().position();
        AimAt({target.x, target.z});
        backend.RunFrames(1);
        EXPECT_EQ(guide->activeSelf(), !hints);
        AimAt({800.0f, -1500.0f});
        backend.RunFrames(1);
        EXPECT_TRUE(guide->activeSelf());
        AimAt({target.x, target.z});
        backend.RunFrames(1);
        EXPECT_EQ(guide->activeSelf(), !hints);
        AimAt({800.0f, -1500.0f});
        game()->Hit(0.1f);
        EXPECT_FALSE(guide->activeSelf());
        ASSERT_TRUE(WaitLabel("Aiming", 60 * 60));
        AimAt({800.0f, -1500.0f});
        backend.RunFrames(1);
        EXPECT_FALSE(guide->activeSelf());
        EXPECT_FALSE(guides.GetChild(1 - difficulty % 2)->gameObject()->activeSelf());
    }
}

TEST_F(GoalGameRulesTest, TheTutorialCompleteWindowComesFirstOnceAndItsDoneStartsPlay) {
    Managers::Settings::setTutorialCompleteMsgNeeded(true);
    Start(0, "Around");
    EXPECT_EQ(ui.windows, std::vector<std::string>{"TutorialComplete"});
    EXPECT_FALSE(Managers::Settings::tutorialCompleteMsgNeeded());
    backend.RunFrames(120);
    EXPECT_EQ(game()->stateLabel(), "Around");
    dynamic_cast<CommonGoalGame*>(game())->GameReady();
    EXPECT_TRUE(WaitLabel("Drag"));

    Start(0);
    EXPECT_TRUE(ui.windows.empty());
}

// The level's start: eight lives, none of the balls potted, three time-backs, the level's name and
// goal for the start panel, and the layout of the table being played.
TEST_F(GoalGameRulesTest, TheLevelStartsFromItsLayoutOnTheTableOfTheDifficulty) {
    const GoalLevel level = ThreeBallLevel();
    for (const int difficulty : {0, 1}) {
        Start(difficulty);
        EXPECT_EQ(ui.lives, 8);
        EXPECT_EQ(ui.potted, 0);
        EXPECT_EQ(ui.total, 2);
        EXPECT_EQ(game()->ballsTotal(), 2);
        EXPECT_EQ(game()->timeBacksLeft(), 3);
        EXPECT_EQ(ui.name, "Test level");
        EXPECT_EQ(ui.goal, "Pot both balls.");
        const auto& layout = level.tables[static_cast<size_t>(difficulty)].balls;
        ASSERT_EQ(balls().count(), 3);
        for (int i = 0; i < 3; ++i) {
            const glm::vec3 p = balls().ball(i).body().position();
            EXPECT_NEAR(p.x, layout[static_cast<size_t>(i)].x, 0.5f) << i;
            EXPECT_NEAR(p.z, layout[static_cast<size_t>(i)].y, 0.5f) << i;
        }
        EXPECT_NE(core().hint(), nullptr);
    }
    Start(2);
    EXPECT_EQ(core().hint(), nullptr);
}

}  // namespace
}  // namespace KorvuTest
