// Shots judged by the free pyramid rules. The ball set's lists and flags are recorded through its
// own operations (contacts, cushions, centre-line crossings, pocketing, leaving the table), as the
// core does during a shot, without running the physics.
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "rules/RulesFixture.h"

namespace KorvuRulesTest {
namespace {

using Engine::LogLevel;

// What happened during the shot.
struct Shot {
    int cueball = 0;
    bool contact = false;  // the cue ball touched `target`
    // Also the partner of the cue ball when the cue ball itself is listed under `cushion`,
    // `across` or `done`.
    int target = 1;
    std::vector<int> cushion{};  // one cushion after a ball contact
    std::vector<int> across{};   // across the centre line once after a ball contact
    std::vector<int> done{};     // two cushion sides after a ball contact
    std::vector<int> pocketed{};
    std::vector<int> out{};
};

// The match state expected after Process. A field that a case leaves out is still checked, against
// its default here: no points, no foul, player 0 to shoot and no balls in a row.
struct After {
    std::array<int, 2> scores{0, 0};
    bool foul = false;
    // Compared in order: balls that left the table come before the pocketed ones, as in {11, 4,
    // 9}.
    std::vector<int> putOn{};
    int turn = 0;
    std::array<int, 2> inRow{0, 0};
    bool gameOver = false;
    // Null means that none of the known foul lines may appear.
    const char* foulLine = nullptr;  // the foul's log line
    // Only the foul for an incorrect stroke is logged as info; the other foul lines are errors.
    LogLevel foulLevel = LogLevel::Error;
};

// One row of the table: `before` goes to Arrange, `shot` to Play, and `after` is compared with the
// rules once Process has run.
struct ShotCase {
    const char* name;
    Before before;
    Shot shot;
    After after;
};

// A break is correct with three object balls counted at a cushion or across the centre line (two
// and one will do), or with a ball potted off a contact. In each foul below the opponent gets one
// point, however many balls dropped, and potted balls score nothing. The match ends at 8 points,
// whether the last comes from a pot or from a foul.
const ShotCase kShots[] = {
    {"BreakThreeBallsAtACushion",  // correct, no points, the turn passes
     {.breakShot = true, .turn = 0},
     {.contact = true, .cushion = {1, 2, 3}},
     {.turn = 1}},
    {"BreakTwoAtACushionNoneAcross",
     {.breakShot = true, .turn = 0},
     {.contact = true, .cushion = {4, 9}},
     {.scores = {0, 1}, .foul = true, .turn = 1, .foulLine = "ФОЛЛ при разбое!!!"}},
    {"BreakTwoAtACushionOneAcross",
     {.breakShot = true, .turn = 1},
     {.contact = true, .cushion = {4, 9}, .across = {2}},
     {.turn = 0}},
    {"BreakCueBallCushionDoesNotCount",
     {.breakShot = true, .turn = 0},
     {.contact = true, .cushion = {0, 4, 9}},
     {.scores = {0, 1}, .foul = true, .turn = 1, .foulLine = "ФОЛЛ при разбое!!!"}},
    {"BreakPotsOffAContactWithoutCushions",  // the breaker scores and continues
     {.breakShot = true, .turn = 0},
     {.contact = true, .target = 5, .pocketed = {5}},
     {.scores = {1, 0}, .turn = 0, .inRow = {1, 0}}},
    {"BreakPotsWithoutAContact",
     {.breakShot = true, .turn = 1},
     {.pocketed = {5}},
     {.scores = {1, 0}, .foul = true, .putOn = {5}, .turn = 0, .foulLine = "ФОЛЛ при разбое!!!"}},
    {"BreakWithABallOffTheTable",  // a foul whatever else happened
     {.breakShot = true, .turn = 0},
     {.contact = true, .cushion = {1, 2, 3, 4}, .pocketed = {6}, .out = {7}},
     {.scores = {0, 1}, .foul = true, .putOn = {7, 6}, .turn = 1, .foulLine = "ФОЛЛ при разбое!!!"}},
    {"LaterTwoPottedWhileAThirdLeavesTheTable",
     {.turn = 0, .scores = {3, 2}, .inRow = {2, 0}},
     {.contact = true, .target = 4, .pocketed = {4, 9}, .out = {11}},
     {.scores = {3, 3}, .foul = true, .putOn = {11, 4, 9}, .turn = 1, .foulLine = "ФОЛ! Вылетели шары со стола"}},
    {"LaterCueBallTouchesNoBall",
     {.turn = 1, .scores = {2, 4}, .inRow = {0, 3}},
     {.cueball = 7},
     {.scores = {3, 4}, .foul = true, .turn = 0, .foulLine = "ФОЛ! Не было касания прицельного шара"}},
    {"LaterNoBallDone",  // a cushion and a crossing only mark the balls
     {.turn = 0, .inRow = {2, 0}},
     {.contact = true, .cushion = {1}, .across = {2}},
     {.scores = {0, 1}, .foul = true, .turn = 1, .foulLine = "ФОЛ! Не коорректный удар", .foulLevel = LogLevel::Info}},
    {"LaterNothingPottedABallDone",  // correct; the turn passes and both in-row counters restart
     {.turn = 0, .inRow = {2, 1}},
     {.contact = true, .done = {1}},
     {.turn = 1}},
    {"LaterOnlyTheCueBallDone",
     {.turn = 1},
     {.cueball = 3, .contact = true, .target = 8, .done = {3}},
     {.turn = 0}},
    {"LaterTwoPotted",
     {.turn = 1, .scores = {1, 4}, .inRow = {0, 1}},
     {.contact = true, .target = 2, .pocketed = {2, 8}},
     {.scores = {1, 6}, .turn = 1, .inRow = {0, 3}}},
    {"SeventhPointIsNoWin",
     {.turn = 0, .scores = {6, 0}},
     {.contact = true, .pocketed = {1}},
     {.scores = {7, 0}, .turn = 0, .inRow = {1, 0}}},
    {"EighthPointFromAPocket",
     {.turn = 0, .scores = {7, 5}},
     {.contact = true, .target = 3, .pocketed = {3}},
     {.scores = {8, 5}, .turn = 0, .inRow = {1, 0}, .gameOver = true}},
    {"EighthPointFromTheOpponentsFoul",
     {.turn = 1, .scores = {7, 6}, .inRow = {0, 2}},
     {},
     {.scores = {8, 6}, .foul = true, .turn = 0, .gameOver = true, .foulLine = "ФОЛ! Не было касания прицельного шара"}},
};

// gtest finds this function through the argument's namespace and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

// The spelling has to match the logged text letter for letter, since Logged compares whole
// strings.
const char* const kFoulLines[] = {"ФОЛЛ при разбое!!!", "ФОЛ! Вылетели шары со стола",
                                  "ФОЛ! Не было касания прицельного шара", "ФОЛ! Не коорректный удар"};

// RulesFixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ShotTable : public RulesFixture, public ::testing::WithParamInterface<ShotCase> {
protected:
    // Records the shot in the ball set as the core would while it runs.
    void Play(const Shot& s) {
        balls().ChangeCueball(s.cueball);
        for (int i : balls().ballsOnTable()) ball(i).ResetFlags();
        BallBase& cue = ball(s.cueball);
        // This contact goes through the ball set, which then reports it from hitBall().
        if (s.contact) balls().Collide(cue, ball(s.target));
        // Cushions and crossings count only after a ball contact, so each listed ball is given one
        // first. A ball cannot collide with itself, so the cue ball is paired with the target:
        // with cue ball 3 and target 8, ball 3 touches 8.
        auto touched = [&](int i) { BallBase::CollideBalls(ball(i), i == s.cueball ? ball(s.target) : cue); };
        for (int i : s.cushion) {
            touched(i);
            ball(i).CollideBorder(2);
        }
        for (int i : s.across) {
            touched(i);
            const glm::vec3 p = ball(i).body().position();
            // Mirroring z puts the ball on the other side of the centre line, and the transform
            // update that follows registers the crossing. The ball must not start at z = 0, where
            // mirroring moves nothing.
            ball(i).body().MoveTo(p.x, p.y, -p.z);
            ball(i).UpdateTransformInSceneWorld();
        }
        for (int i : s.done) {
            touched(i);
            // Two different sides make the ball done; the single side used for `cushion` only
            // marks it.
            ball(i).CollideBorder(1);
            ball(i).CollideBorder(3);
        }
        // Pocketed balls are recorded before those that left the table, yet the rules list them
        // the other way round in putOnBalls.
        for (int i : s.pocketed) balls().PocketBall(ball(i));
        for (int i : s.out) balls().OutBall(ball(i));
    }
};

TEST_P(ShotTable, Judged) {
    const ShotCase& c = GetParam();
    ArrangedRules rules(&balls(), 2, c.before.turn);
    rules.Init(0);
    // Arrange has to follow Init, which leaves the match at its break; Arrange then sets whether
    // this shot is one.
    rules.Arrange(c.before);
    Play(c.shot);
    // Checks the recording itself before the rules are judged by it.
    ASSERT_EQ(balls().hitBall(), c.shot.contact);
    // Drops what the recording logged, so that the lines checked below come from Process.
    Engine::Debug::ClearCaptured();

    rules.Process();

    const After& a = c.after;
    EXPECT_EQ(rules.GetScore(0), a.scores[0]);
    EXPECT_EQ(rules.GetScore(1), a.scores[1]);
    EXPECT_EQ(rules.foul(), a.foul);
    // In this table each foul also lets a ball be taken, and a correct shot never does.
    EXPECT_EQ(rules.takeBall(), a.foul);
    EXPECT_EQ(rules.putOnBalls(), a.putOn);
    EXPECT_EQ(rules.turnCounter(), a.turn);
    EXPECT_EQ(rules.myTurn(), a.turn == 0);
    EXPECT_EQ(rules.ballsInRow(), std::vector<int>(a.inRow.begin(), a.inRow.end()));
    EXPECT_EQ(rules.gameOver(), a.gameOver);
    EXPECT_FALSE(rules.firstHit());
    // The count covers every pocketed ball, even on a foul where none of them scores.
    EXPECT_TRUE(Logged(LogLevel::Info,
                       "Обрабатываем правила:, Количество забитых шаров = " + std::to_string(c.shot.pocketed.size())));
    for (const char* line : kFoulLines) {
        const bool expected = a.foulLine && std::string(line) == a.foulLine;
        // Searched at both levels, so a wrong foul line is caught whichever way it was logged; the
        // level of the expected line is checked separately.
        EXPECT_EQ(Logged(LogLevel::Info, line) || Logged(LogLevel::Error, line), expected) << line;
        if (expected) {
            EXPECT_TRUE(Logged(a.foulLevel, line)) << line;
        }
    }
    // Logged on every foul, even when there is no ball to put back.
    EXPECT_EQ(Logged(LogLevel::Info, "Выставляем все забитые и вылетевшие при фоле шары"), a.foul);
    // The turn line is required only when the turn changes; a player who potted goes on without a
    // check for it.
    if (a.turn != c.before.turn) {
        EXPECT_TRUE(Logged(LogLevel::Info, "Ход игрока с ID=" + std::to_string(a.turn)));
    }
}

// The case names become part of the test names, so they must be unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(FreePyramid, ShotTable, ::testing::ValuesIn(kShots),
                         [](const ::testing::TestParamInfo<ShotCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace KorvuRulesTest
