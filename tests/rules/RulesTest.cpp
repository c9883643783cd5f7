// Turn passing, scores, and the rules judging shots that really ran on the headless table.
#include <string>
#include <vector>

#include "game/rules/Scores.h"
#include "rules/RulesFixture.h"

namespace KorvuRulesTest {
namespace {

using Engine::LogLevel;
using Game::Rules::FreePyramidScore;
using Game::Rules::ScoreBase;

// Checks the match rules in two steps: first the turn counter, the new-match state and the scores
// on objects without a ball set, then whole shots run by the physics. A real shot is laid out, the
// match state arranged, the cue ball struck and every ball brought to rest; only then does Process
// judge what the ball set recorded. Whose turn it is follows from comparing the turn counter with
// the player id given to Init.
TEST(Turn, WrapsAfterTheLastPlayer) {
    Engine::Debug::SetConsoleEnabled(false);
    // Logged searches every captured line, so lines left by earlier tests have to be dropped
    // first.
    Engine::Debug::ClearCaptured();
    FreePyramidRules two(nullptr, 2, 1);
    // This player has id 0 while the counter starts at 1, so the first turn belongs to the
    // opponent.
    two.Init(0);
    EXPECT_FALSE(two.myTurn());
    two.Turn();
    EXPECT_EQ(two.turnCounter(), 0);
    EXPECT_TRUE(two.myTurn());
    EXPECT_TRUE(Logged(LogLevel::Info, "Ход игрока с ID=0"));
    two.Turn();
    EXPECT_EQ(two.turnCounter(), 1);

    FreePyramidRules three(nullptr, 3, 0);
    three.Init(2);
    std::vector<int> order;
    // Starting from 0, the fourth call shows the counter going on into a second round after the
    // wrap from 2 to 0. The id 2 given to Init has no part in the order.
    for (int i = 0; i < 4; ++i) {
        three.Turn();
        order.push_back(three.turnCounter());
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(three.ballsInRow().size(), 3u);
}

// The state straight after Init: the next shot is a break and both players are at zero. Asking for
// the score of an id past the last player gives 0.
TEST(Rules, NewMatch) {
    FreePyramidRules rules(nullptr, 2, 1);
    rules.Init(0);
    EXPECT_TRUE(rules.cueballChangeAvailable());
    EXPECT_TRUE(rules.firstHit());
    EXPECT_FALSE(rules.gameOver() || rules.foul() || rules.takeBall());
    EXPECT_EQ(rules.ballsInRow(), (std::vector<int>{0, 0}));
    EXPECT_EQ(rules.GetScore(0) + rules.GetScore(1), 0);
    EXPECT_EQ(rules.GetScore(2), 0);  // no such player
}

// With a null ball set Process returns without using up the break, whereas a judged shot clears
// firstHit.
TEST(Rules, WithoutABallSetNothingIsJudged) {
    Engine::Debug::SetConsoleEnabled(false);
    FreePyramidRules rules(nullptr, 2, 0);
    EXPECT_EQ(rules.balls(), nullptr);
    rules.Process();
    EXPECT_TRUE(rules.firstHit());
    EXPECT_EQ(rules.turnCounter(), 0);
    EXPECT_EQ(rules.GetScore(0) + rules.GetScore(1), 0);
}

TEST(Score, FreePyramidNeverBelowZero) {
    Engine::Debug::SetConsoleEnabled(false);
    Engine::Debug::ClearCaptured();
    FreePyramidScore free(1);
    free.IncreaseScore(3);
    EXPECT_TRUE(Logged(LogLevel::Info, "Счет игрока 1 =3"));
    free.DecreaseScore(5);
    EXPECT_EQ(free.score(), 0);
    EXPECT_TRUE(Logged(LogLevel::Info, "Счет игрока 1 =-2"));  // logged before the floor

    // The base class has no floor: 0 - 2 stays -2. So stopping at zero, as in 3 - 5 = -2 raised to
    // 0 above, belongs to FreePyramidScore alone.
    ScoreBase plain(0);
    plain.DecreaseScore(2);
    EXPECT_EQ(plain.score(), -2);
}

class RealShot : public RulesFixture {
protected:
    void SetUp() override {
        // The base SetUp has to come first, since table() goes through the core it creates.
        RulesFixture::SetUp();
        hw = table().halfWidth();
        hl = table().halfLength();
    }
    // Half the table's size along x and z, so (hw, -hl) is the corner the pot shots aim at.
    float hw = 0.0f, hl = 0.0f;
};

TEST_F(RealShot, BreakScattersTheRackToTheCushions) {
    // Arrange is not called here: firstHit is still true after Init, so the shot is judged as a
    // break.
    ArrangedRules rules(&balls(), 2, 0);
    rules.Init(0);
    Shoot({0.0f, hl / 2.0f}, 0.8f);

    rules.Process();

    EXPECT_TRUE(balls().hitBall());
    int atCushion = 0;
    // Ball 0 is the cue ball, whose cushions do not count towards a correct break.
    for (int i : balls().ballsOnTable()) atCushion += i != 0 && ball(i).border();
    EXPECT_GT(atCushion, 2);
    EXPECT_FALSE(rules.foul());
    EXPECT_FALSE(rules.takeBall());
    EXPECT_TRUE(rules.putOnBalls().empty());
    EXPECT_FALSE(rules.firstHit());
    // How many balls drop is left to the physics, so the expected score and turn are worked out
    // from the count: with none potted the turn passes, with one or more the breaker goes on.
    const int potted = static_cast<int>(balls().ballsPocket().size());
    ASSERT_TRUE(balls().ballsOut().empty());
    EXPECT_EQ(rules.GetScore(0), potted);
    EXPECT_EQ(rules.GetScore(1), 0);
    EXPECT_EQ(rules.myTurn(), potted > 0);
}

TEST_F(RealShot, StraightPotScoresAndKeepsTheTurn) {
    // The cue ball, ball 3 and the target (hw, -hl) lie on one 45-degree line into the corner.
    // Ball 5 stands clear of it.
    Layout({{0, {hw - 420.0f, -hl + 420.0f}}, {3, {hw - 250.0f, -hl + 250.0f}}, {5, {0.0f, 300.0f}}});
    ArrangedRules rules(&balls(), 2, 0);
    rules.Init(0);
    // The pot should take player 0 from 2 to 3 points and from 1 to 2 balls in a row, and leave
    // the opponent's 3 alone.
    rules.Arrange({.turn = 0, .scores = {2, 3}, .inRow = {1, 0}});
    Shoot({hw, -hl}, 0.25f);
    ASSERT_EQ(balls().ballsPocket(), std::vector<int>{3});

    rules.Process();

    EXPECT_FALSE(rules.foul());
    EXPECT_FALSE(rules.takeBall());
    EXPECT_TRUE(rules.putOnBalls().empty());
    EXPECT_EQ(rules.GetScore(0), 3);
    EXPECT_EQ(rules.GetScore(1), 3);
    EXPECT_TRUE(rules.myTurn());
    EXPECT_EQ(rules.ballsInRow(), (std::vector<int>{2, 0}));
}

TEST_F(RealShot, CueBallAloneIntoAPocketIsAFoulAndGoesBack) {
    // Nothing stands between the cue ball and the corner, and ball 3 is far off the line, so the
    // shot ends without a contact.
    Layout({{0, {hw - 250.0f, -hl + 250.0f}}, {3, {0.0f, 400.0f}}});
    ArrangedRules rules(&balls(), 2, 1);
    rules.Init(0);
    rules.Arrange({.turn = 1, .scores = {7, 4}, .inRow = {0, 2}});
    Shoot({hw, -hl}, 0.25f);
    ASSERT_EQ(balls().ballsPocket(), std::vector<int>{0});

    rules.Process();

    EXPECT_FALSE(balls().hitBall());
    EXPECT_TRUE(rules.foul());
    EXPECT_TRUE(rules.takeBall());
    EXPECT_EQ(rules.putOnBalls(), std::vector<int>{0});
    EXPECT_TRUE(Logged(LogLevel::Error, "ФОЛ! Не было касания прицельного шара"));
    // The human on 7 takes the penalty point and wins.
    EXPECT_EQ(rules.GetScore(0), 8);
    EXPECT_EQ(rules.GetScore(1), 4);
    EXPECT_TRUE(rules.myTurn());
    EXPECT_TRUE(rules.gameOver());
    EXPECT_EQ(rules.ballsInRow(), (std::vector<int>{0, 0}));
}

TEST_F(RealShot, BallDrivenAcrossToTheFarCushionIsACorrectMiss) {
    // Ball 1 crosses the centre line and then meets the far cushion: done, nothing pocketed.
    Layout({{0, {0.0f, -600.0f}}, {1, {0.0f, -150.0f}}, {2, {-400.0f, -900.0f}}});
    // A ball is done here by crossing the centre line and then meeting a cushion; ball 1 starts at
    // z = -150 and is driven towards +z. Ball 2 stands behind the cue ball, out of the way.
    ArrangedRules rules(&balls(), 2, 0);
    rules.Init(0);
    rules.Arrange({.turn = 0, .inRow = {3, 0}});
    Shoot({0.0f, 0.0f}, 0.45f);
    ASSERT_TRUE(balls().ballsPocket().empty());
    // Fails at once if the physics did not produce the intended shot, since the checks on the
    // rules would then mean nothing.
    ASSERT_TRUE(ball(1).done());

    rules.Process();

    EXPECT_FALSE(rules.foul());
    EXPECT_FALSE(rules.takeBall());
    EXPECT_EQ(rules.GetScore(0) + rules.GetScore(1), 0);
    EXPECT_FALSE(rules.myTurn());
    EXPECT_EQ(rules.ballsInRow(), (std::vector<int>{0, 0}));
}

}  // namespace
}  // namespace KorvuRulesTest
