// The computer's shot search on fixed layouts of the real ball set, run over headless frames.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>

#include <glm/geometric.hpp>

#include "AIFixture.h"

namespace KorvuTest {

namespace {

constexpr float O = 33.35f;  // aiming point's offset from the pocket

const char* const SAFETY_LINE = "-------------Нечего бить, отыгрываемся!";

}  // namespace

class AIBrainTest : public AIFixture {
protected:
    // The pocket's aiming point moved `distance` mm into the table along its axis.
    glm::vec2 AlongAxis(int pocket, float distance) const {
        const auto& p = brain->pocketInfo()[static_cast<size_t>(pocket)];
        const glm::vec3 v = p.aimingPosition + distance * p.direction;
        return {v.x, v.z};
    }
    // Three balls in the middle of the near half, away from every pocket line used here.
    std::vector<std::pair<int, glm::vec2>> WithBystanders(std::vector<std::pair<int, glm::vec2>> spots) {
        spots.push_back({5, {-300.0f, -700.0f}});
        spots.push_back({6, {150.0f, -450.0f}});
        spots.push_back({7, {-450.0f, 250.0f}});
        return spots;
    }
};

TEST_F(AIBrainTest, PocketTableFollowsTheTableAndTheBallRadius) {
    const auto& p = brain->pocketInfo();
    const float w = W(), l = L();
    const glm::vec3 inside[6] = {{w, R, -l}, {-w, R, -l}, {-w, R, 0}, {-w, R, l}, {w, R, l}, {w, R, 0}};
    const glm::vec3 aiming[6] = {{w - O, R, O - l}, {O - w, R, O - l}, {O / 3 - w, R, 0},
                                 {O - w, R, l - O}, {w - O, R, l - O}, {w - O / 3, R, 0}};
    for (size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(p[k].insidePosition, inside[k]);
        EXPECT_EQ(p[k].aimingPosition, aiming[k]);
        EXPECT_NEAR(glm::length(p[k].direction), 1.0f, 1e-6f);
        // The axis points from the mouth into the field.
        EXPECT_LT(glm::length(p[k].insidePosition + p[k].direction), glm::length(p[k].insidePosition));
        EXPECT_EQ(brain->maxPocketAngles()[k], AIBrain::IsSidePocket(static_cast<int>(k)) ? 40.0f : 24.0f);
    }
}

TEST_F(AIBrainTest, ObstacleTestSeesBallsOnTheTableOnly) {
    Layout({{0, {0, 0}}, {1, {0, 400}}, {2, {60, 200}}, {3, {-300, 0}}});
    const glm::vec3 from(0, R, 0), ahead(0, 0, 1);
    struct Case {
        const char* what;
        glm::vec3 position, direction;
        int exclude;
        float distance;  // mm
        bool blocked;
    };
    const Case cases[] = {
        {"ball 2 overlaps the right rim's ray", from, ahead, -1, 300, true},
        {"excluding ball 2 leaves ball 1 beyond the reach", from, ahead, 2, 300, false},
        {"ball 1 within reach once ball 2 is excluded", from, ahead, 2, 400, true},
        {"the moving ball itself never blocks", from, {-1, 0, 0}, -1, 200, false},
        {"ball 3 ahead on the left", from, {-1, 0, 0}, -1, 300, true},
        {"a ball touching the rim's start does not block", {-300 + 2 * R, R, 0}, {0, 0, 1}, -1, 1000, false},
        {"nothing behind", from, {0, 0, -1}, -1, 2000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(brain->CheckObstacles(c.position, c.direction, c.exclude, c.distance * 0.001f), c.blocked)
            << c.what;
    balls().RemoveBall(2);
    EXPECT_FALSE(brain->CheckObstacles(from, ahead, -1, 0.3f)) << "a ball off the table is no obstacle";
}

TEST_F(AIBrainTest, TargetToPocketTermsEachStayWithinZeroAndOne) {
    const float w = W(), l = L();
    struct Case {
        const char* what;
        glm::vec2 target;
        int pocket;
        float expected;  // -1: the distance term alone, from the distance to the aiming point
    };
    const Case cases[] = {
        // 45 degrees off the corner's axis: no angle term, the distance term alone.
        {"along the side cushion to the far corner", {w - R, l / 2}, 4, -1.0f},
        // Farther than half the table's length, straight down the axis: two full angle terms.
        {"far down the corner's axis", AlongAxis(1, 1500), 1, 2.0f},
        // 50 degrees off the side pocket's axis: the distance term alone, times 1.2.
        {"steep into the side pocket", {w - 400 / std::tan(glm::radians(50.0f)), 400}, 5, -1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout({{1, c.target}});
        brain->PrepareDecision({}, {1}, true);
        RunStep(brain->AnalizeTargetBallsToPockets());
        float expected = c.expected;
        if (expected < 0) {
            const glm::vec3 aim = brain->pocketInfo()[static_cast<size_t>(c.pocket)].aimingPosition;
            const float d = glm::distance(glm::vec2(aim.x, aim.z), c.target) / l;
            expected = -expected * (1.0f - d * d);
            EXPECT_GT(expected, 0.0f);
        }
        EXPECT_NEAR(brain->strightCandidate(1)->ballToPocketWeight[static_cast<size_t>(c.pocket)], expected, 1e-4f);
    }
}

TEST_F(AIBrainTest, EasyStraightShotIsFoundWithItsTargetAndPocket) {
    Layout(WithBystanders({{0, AlongAxis(4, 600)}, {1, AlongAxis(4, 200)}}));
    const int frames = Decide(OnTable(), OnTable());
    EXPECT_EQ(decisions, 1);
    EXPECT_EQ(decision.cueballID, 0);
    EXPECT_EQ(decision.declaredBall, 1);
    EXPECT_EQ(decision.declaredPocket, 4);
    EXPECT_GT(decision.weight, 3.0f);
    EXPECT_LT(decision.weight, 4.0f);  // so the bounce search ran as well
    EXPECT_EQ(decision.pocktPosition, brain->pocketInfo()[4].aimingPosition);
    EXPECT_FALSE(decision.safety);
    EXPECT_EQ(decision.offset, glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(decision.power, 0.5f);  // straight in: the lowest corner power
    // The cue lies behind the cue ball, away from the target.
    const glm::vec2 cueDir(std::cos(decision.pan), std::sin(decision.pan));
    const glm::vec2 toTarget = glm::normalize(AlongAxis(4, 200) - AlongAxis(4, 600));
    EXPECT_NEAR(glm::dot(cueDir, toTarget), -1.0f, 1e-4f);
    // Straight analysis, straight choice, bounce analysis and choice: one frame of waiting each,
    // the sweep itself within a frame on the headless clock.
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(Engine::Debug::HasLineContaining("Прямой удар победил: "));
}

TEST_F(AIBrainTest, StraightShotWorthFourSkipsTheBounceSearch) {
    // Straight into the right side pocket from 150 mm: (1 - (150/L)^2 + 2) * 1.2 + 1 > 4.
    const glm::vec2 target = AlongAxis(5, 150);
    Layout({{0, target - glm::vec2(300, 0)}, {1, target}});
    const int frames = Decide({0}, OnTable());
    EXPECT_EQ(decision.declaredBall, 1);
    EXPECT_EQ(decision.declaredPocket, 5);
    EXPECT_GE(decision.weight, 4.0f);
    EXPECT_FLOAT_EQ(decision.power, 0.5f);
    EXPECT_EQ(brain->bestBounceBallDecision().weight, 0.0f);
    EXPECT_FALSE(Engine::Debug::HasLine("NO BOUNCE FOUND"));
    EXPECT_EQ(frames, 2);
    const std::string line = "Прямой удар победил: " + Utils::Log::FormatNumber(decision.weight) + " против 0 power=0.5";
    EXPECT_TRUE(Engine::Debug::HasLine(line)) << line;
}

TEST_F(AIBrainTest, WithoutAStraightShotTheBounceIsFound) {
    // Every cut from ball 0 onto ball 1 is wider than 60 degrees; a thin glance sends ball 0 on
    // into the far right corner.
    Layout({{0, {300, 800}}, {1, {300, 1100}}});
    Decide({0}, OnTable());
    EXPECT_EQ(brain->bestStrightBallDecision().weight, AIBrain::NO_STRAIGHT_WEIGHT);
    EXPECT_GT(decision.weight, AIBrain::NO_STRAIGHT_WEIGHT);
    EXPECT_EQ(decision.cueballID, 0);
    EXPECT_EQ(decision.declaredBall, 0);
    EXPECT_EQ(decision.declaredPocket, 4);
    EXPECT_EQ(decision.pocktPosition, brain->pocketInfo()[4].aimingPosition);
    EXPECT_FLOAT_EQ(decision.power, AIBrain::BOUNCE_POWER);
    EXPECT_EQ(decision.offset, glm::vec2(0.0f, 14.0f));
    EXPECT_FALSE(decision.safety);
    // Aimed up the table a little to the right (+x) of ball 1's centre, so that ball 0 takes the
    // right side of ball 1 and glances off further right.
    const glm::vec2 aim(-std::cos(decision.pan), -std::sin(decision.pan));
    EXPECT_GT(aim.y, 0.9f);
    EXPECT_GT(aim.x, 0.0f);
    EXPECT_TRUE(Engine::Debug::HasLineContaining("Свояк победил: "));
}

TEST_F(AIBrainTest, NothingToPotGivesTheSafetyWithItsErrorLine) {
    const float w = W();
    struct Case {
        const char* what;
        std::vector<std::pair<int, glm::vec2>> layout;
    };
    // Ball 0 wrapped in six touching balls: every way out is blocked.
    std::vector<std::pair<int, glm::vec2>> ring{{0, {0, 0}}};
    for (int i = 0; i < 6; ++i) {
        const float a = glm::radians(30.0f + 60.0f * static_cast<float>(i));
        ring.push_back({i + 1, {2 * R * std::cos(a), 2 * R * std::sin(a)}});
    }
    const Case cases[] = {
        {"ball 0 ringed in", ring},
        {"the only target frozen on the side cushion, ball 0 square to it", {{0, {0, 700}}, {1, {w - R, 700}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Debug::ClearCaptured();
        Layout(c.layout);
        const std::vector<int> targets = OnTable();
        Decide({0}, targets);
        EXPECT_TRUE(decision.safety);
        EXPECT_EQ(decision.weight, AIBrain::NO_STRAIGHT_WEIGHT);
        // The last combination scanned: ball 0 onto the last other target, into pocket 5.
        EXPECT_EQ(decision.cueballID, 0);
        EXPECT_EQ(decision.declaredBall, targets.back() == 0 ? targets[targets.size() - 2] : targets.back());
        EXPECT_EQ(decision.declaredPocket, 5);
        EXPECT_EQ(decision.pocktPosition, brain->pocketInfo()[5].aimingPosition);
        EXPECT_GE(decision.power, 0.25f);
        EXPECT_LE(decision.power, 0.5f);
        EXPECT_TRUE(Engine::Debug::HasLine(SAFETY_LINE));
        EXPECT_TRUE(Engine::Debug::HasLine("NO BOUNCE FOUND"));
        EXPECT_FALSE(Engine::Debug::HasLineContaining("победил"));
    }
}

TEST_F(AIBrainTest, EqualStraightValuesGoToTheLaterCombination) {
    Layout({{0, {0, -600}}, {1, {200, -600}}, {2, {0, 0}}, {3, {300, 300}}});
    struct Case {
        const char* what;
        // (cue ball, target, pocket) legs set to a = 0.5, b = 2
        std::vector<std::array<int, 3>> legs;
        int c, t, k;
        float weight;
    };
    const Case cases[] = {
        {"two pockets of one target", {{0, 2, 3}, {0, 2, 4}}, 0, 2, 4, 2.5f},
        {"two cue balls on one target and pocket", {{1, 2, 3}, {0, 2, 3}}, 1, 2, 3, 2.5f},
        {"two targets", {{0, 3, 0}, {0, 2, 5}}, 0, 3, 0, 2.5f},
        {"nothing possible: the last combination scanned", {}, 1, 3, 5, AIBrain::NO_STRAIGHT_WEIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        brain->PrepareDecision({0, 1}, {0, 1, 2, 3}, true);
        for (int t : {0, 1, 2, 3}) brain->setStrightCandidate(t, std::make_unique<AIBrain::TargetBallCandidate>(t));
        for (const auto& leg : c.legs) {
            auto* cand = brain->strightCandidate(leg[1]);
            cand->ballToPocketWeight[static_cast<size_t>(leg[2])] = 2.0f;
            cand->cueballToBallWeight[static_cast<size_t>(leg[0])][static_cast<size_t>(leg[2])] = 0.5f;
        }
        RunStep(brain->DecideBestStrightBall());
        const AIDecision& d = brain->bestStrightBallDecision();
        EXPECT_EQ(d.cueballID, c.c);
        EXPECT_EQ(d.declaredBall, c.t);
        EXPECT_EQ(d.declaredPocket, c.k);
        EXPECT_FLOAT_EQ(d.weight, c.weight);
    }
}

TEST_F(AIBrainTest, EqualBounceValuesGoToTheEarlierOneAndSideZero) {
    Layout({{0, {0, -600}}, {1, {200, -600}}, {2, {0, 0}}});
    struct Leg {
        int c, t, k, side;
    };
    struct Case {
        const char* what;
        std::vector<Leg> legs;  // each worth 3
        Leg best;
    };
    const Case cases[] = {
        {"two pockets", {{0, 2, 4, 0}, {0, 2, 1, 1}}, {0, 2, 1, 1}},
        {"two sides of one pocket", {{0, 2, 3, 1}, {0, 2, 3, 0}}, {0, 2, 3, 0}},
        {"two cue balls", {{1, 2, 0, 0}, {0, 2, 5, 1}}, {0, 2, 5, 1}},
        {"two targets", {{0, 2, 0, 0}, {0, 1, 5, 0}}, {0, 1, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        brain->PrepareDecision({0, 1}, {0, 1, 2}, true);
        for (const Leg& leg : c.legs) {
            if (!brain->bounceCandidate(leg.c))
                brain->setBounceCandidate(leg.c, std::make_shared<AIBrain::BounceBallCandidate>());
            auto* cand = brain->bounceCandidate(leg.c);
            const size_t t = static_cast<size_t>(leg.t), k = static_cast<size_t>(leg.k), s = static_cast<size_t>(leg.side);
            cand->bounceBallToPocketWeight[t][k][s] = 3.0f;
            // The contact 100 mm straight ahead (+z) of the cue ball.
            cand->ghostBallPosition[t][k][s] = ball(leg.c).body().position() + glm::vec3(0, 0, 100);
        }
        RunStep(brain->DecideBestBounceBall());
        const AIDecision& d = brain->bestBounceBallDecision();
        EXPECT_EQ(d.cueballID, c.best.c);
        EXPECT_EQ(d.declaredBall, c.best.c);
        EXPECT_EQ(d.declaredPocket, c.best.k);
        EXPECT_FLOAT_EQ(d.weight, 3.0f);
        EXPECT_NEAR(d.pan, -glm::half_pi<float>(), 1e-6f);  // the cue behind, on the -z side
    }
}

TEST_F(AIBrainTest, AShotThatIsToMissMovesEveryAimPointSideways) {
    Layout(WithBystanders({{0, {0, -900}}, {1, {200, 600}}, {2, {-400, -200}}, {3, AlongAxis(0, 0)},
                           {4, AlongAxis(2, 5)}}));
    for (bool shotResultShouldBe : {true, false}) {
        SCOPED_TRACE(shotResultShouldBe ? "to pot" : "to miss");
        const std::vector<int> targets = OnTable();
        brain->PrepareDecision({0}, targets, shotResultShouldBe);
        RunStep(brain->AnalizeTargetBallsToPockets());
        std::map<int, int> sides;  // sign of the move -> count
        for (int t : targets) {
            const auto* cand = brain->strightCandidate(t);
            ASSERT_NE(cand, nullptr);
            const glm::vec3 T = ball(t).body().position();
            for (int k = 0; k < 6; ++k) {
                SCOPED_TRACE(testing::Message() << "ball " << t << " pocket " << k);
                const auto& p = brain->pocketInfo()[static_cast<size_t>(k)];
                const bool side = AIBrain::IsSidePocket(k);
                const bool closeup = glm::distance(T, p.insidePosition) <= (side ? 33.35f : 57.16402f);
                const glm::vec3 X = (closeup ? p.insidePosition : p.aimingPosition) - T;
                const glm::vec3 u = cand->targetBallToPocketDirection[static_cast<size_t>(k)];
                // Sideways move D: the direction leans off X by atan(D / |X|).
                const float along = glm::dot(u, glm::normalize(X));
                const float across = u.z * X.x - u.x * X.z;  // (u x X).y, signed
                const float moved = across / along;
                if (shotResultShouldBe) {
                    EXPECT_NEAR(moved, 0.0f, 1e-3f);
                    continue;
                }
                ++sides[moved > 0 ? 1 : -1];
                if (side) {
                    EXPECT_GE(std::fabs(moved), 15.0f - 1e-3f);
                    EXPECT_LE(std::fabs(moved), 19.0f + 1e-3f);
                    EXPECT_NEAR(std::fabs(moved), std::round(std::fabs(moved)), 2e-3f);
                } else {
                    EXPECT_GE(std::fabs(moved), AIBrain::CORNER_MISS_MARGIN + 7.0f - 1e-3f);
                    EXPECT_LE(std::fabs(moved), AIBrain::CORNER_MISS_MARGIN + 15.0f + 1e-3f);
                }
            }
        }
        if (!shotResultShouldBe) {
            EXPECT_GT(sides[1], 0);
            EXPECT_GT(sides[-1], 0);
        }
    }
}

TEST_F(AIBrainTest, TakeBallChoiceNamesATargetNeverItsCueBall) {
    struct Case {
        const char* what;
        bool rack;
        std::vector<int> cues;  // empty: every ball on the table
    };
    const Case cases[] = {
        {"full rack, every ball a cue ball", true, {}},
        {"full rack, only ball 0", true, {0}},
        {"mid-game layout", false, {}},  // last: it replaces the rack
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.rack)  // the rack stands as the core built it until a layout replaces it
            Layout(WithBystanders({{0, {0, -900}}, {1, AlongAxis(4, 200)}, {2, {-400, 900}}, {3, {100, 100}}}));
        const std::vector<int> targets = OnTable();
        const std::vector<int> cues = c.cues.empty() ? targets : c.cues;
        const int taken = DecideTake(cues, targets);
        EXPECT_EQ(takeDecisions, 1);
        EXPECT_NE(std::find(targets.begin(), targets.end(), taken), targets.end());
        EXPECT_NE(taken, brain->ballToTakeDecision().cueballID);
        EXPECT_EQ(taken, brain->ballToTakeDecision().declaredBall);
        for (int i = 0; i < balls().count(); ++i) EXPECT_EQ(brain->bounceCandidate(i), nullptr);
    }
}

TEST_F(AIBrainTest, BounceSweepSpendsItsBudgetPerFrame) {
    Layout({{0, {300, 800}}, {1, {300, 1100}}, {2, {-300, 300}}, {3, {-200, -500}}});
    Decide(OnTable(), OnTable());
    const AIDecision unsliced = decision;

    // A clock that advances 1 ms at every reading: about 17 sweep steps per frame.
    double now = 0.0;
    std::map<int, int> readsPerFrame;
    brain->SetSliceClock([&] {
        ++readsPerFrame[backend.framesRun()];
        now += 0.001;
        return now;
    });
    const int frames = Decide(OnTable(), OnTable());
    EXPECT_GT(frames, 5);
    // 17 readings of 1 ms reach the budget, one more stamps the wait (and the first frame's start).
    for (const auto& [frame, reads] : readsPerFrame) EXPECT_LE(reads, 19) << "frame " << frame;
    EXPECT_EQ(decision.cueballID, unsliced.cueballID);
    EXPECT_EQ(decision.declaredBall, unsliced.declaredBall);
    EXPECT_EQ(decision.declaredPocket, unsliced.declaredPocket);
    EXPECT_EQ(decision.weight, unsliced.weight);
    EXPECT_EQ(decision.pan, unsliced.pan);
}

// A cue ball touching its target (2r apart, or a hair closer as resting balls settle) meets it at
// once: there is no run-up to glance off, so the pair gives no bounce.
TEST_F(AIBrainTest, TouchingBallsGiveNoBounce) {
    struct Case {
        const char* what;
        glm::vec2 cue, target;
    };
    const Case cases[] = {
        {"target up the table", {0, 0}, {0, 2 * R}},
        {"target across the table", {-200, 600}, {-200 + 2 * R, 600}},
        {"target down the table, pressed in", {250, -300}, {250, -300 - 2 * R + 0.01f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Debug::ClearCaptured();
        Layout({{0, c.cue}, {1, c.target}});
        brain->PrepareDecision({0}, OnTable(), true);
        RunStep(brain->AnalizeForBounceBall());
        RunStep(brain->DecideBestBounceBall());
        EXPECT_EQ(brain->bestBounceBallDecision().weight, 0.0f);
        EXPECT_TRUE(Engine::Debug::HasLine("NO BOUNCE FOUND"));
    }
}

// Straight shots into the far right corner from 400 mm behind the ghost ball, at a cut of this
// many degrees.
class AIStrikeTest : public AIBrainTest, public ::testing::WithParamInterface<float> {};

TEST_P(AIStrikeTest, DecidedStraightShotPotsThroughTheCore) {
    const auto& pocket = brain->pocketInfo()[4];
    const glm::vec3 T = pocket.aimingPosition + 300.0f * pocket.direction;
    const glm::vec3 G = T + 2 * R * pocket.direction;
    const float a = glm::radians(GetParam());
    const glm::vec3 axis = pocket.direction;
    const glm::vec3 back(axis.x * std::cos(a) + axis.z * std::sin(a), 0.0f, axis.z * std::cos(a) - axis.x * std::sin(a));
    const glm::vec3 C = G + 400.0f * back;
    Layout(WithBystanders({{0, {C.x, C.z}}, {1, {T.x, T.z}}}));
    Decide({0}, OnTable());
    ASSERT_EQ(decision.cueballID, 0);
    ASSERT_EQ(decision.declaredBall, 1);
    ASSERT_EQ(decision.declaredPocket, 4);

    // As the match plays it: the decision's cue ball, the cue turned to its pan, the strike.
    balls().ChangeCueball(decision.cueballID);
    auto& cue = *core->cue();
    cue.PlacePivotInKorvuUnits(balls().cueballPositionInKorvuUnits());
    cue.setPan(decision.pan);
    cue.setDistance(cue.instance().shootDistance());
    bool stopped = false;
    core->OnPhysicStoppedAction.Add([&] { stopped = true; });
    core->Hit(decision.power);
    ASSERT_TRUE(backend.RunUntil([&] { return stopped; }, 60 * 60));

    const BallBase& declared = ball(decision.declaredBall);
    ASSERT_EQ(declared.state(), BallBase::POCKET);
    // It lies in the declared pocket: nearer to it than to any other.
    const glm::vec3 at = declared.body().position();
    int nearest = -1;
    float best = 1e9f;
    for (int k = 0; k < 6; ++k) {
        const glm::vec3 p = brain->pocketInfo()[static_cast<size_t>(k)].insidePosition;
        const float d = glm::distance(glm::vec2(at.x, at.z), glm::vec2(p.x, p.z));
        if (d < best) {
            best = d;
            nearest = k;
        }
    }
    EXPECT_EQ(nearest, decision.declaredPocket);
    EXPECT_EQ(ball(decision.cueballID).state(), BallBase::ON_TABLE);
}

INSTANTIATE_TEST_SUITE_P(Cuts, AIStrikeTest, ::testing::Values(0.0f, 30.0f, -30.0f));

}  // namespace KorvuTest
