// Calibration of the ball description against billiards figures, measured on the engine itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "PhysicsTestUtil.h"
#include "utils/BounceAngles.h"

namespace Korvu::Tests {
namespace {

using Bodies::BallBody;
constexpr float R = TableSimulation::BALL_RADIUS;
constexpr float PI = 3.14159265358979f;

// Height is left out, so small vertical motion on the cloth does not count as travel speed.
float Horizontal(const glm::vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// Rolling spin for a horizontal velocity v: the contact point with the cloth is at rest.
glm::vec3 RollingSpin(const glm::vec3& v) { return glm::vec3(v.z, 0.0f, -v.x) / R; }

TEST(Calibration, DropOnClothReboundsWith65PercentOfVerticalSpeed) {
    auto sim = PlainTableSim();
    const float dropHeight = 300.0f;
    sim->AddBall({0.0f, R + dropHeight, 0.0f});
    float apex = 0.0f;
    bool bounced = false;
    // The bounce is seen as a change of sign in the vertical speed across one step. From then on
    // the highest point is kept until the ball falls again, so later, lower bounces are never
    // measured.
    for (int i = 0; i < 600; ++i) {
        float vy = sim->ball(0).currentState.linVelocity.y;
        sim->Step();
        float vyAfter = sim->ball(0).currentState.linVelocity.y;
        if (vy < 0.0f && vyAfter > 0.0f) bounced = true;
        if (bounced) {
            // R is taken off so that the height is that of the ball's lowest point above the
            // cloth, matching dropHeight.
            apex = std::max(apex, sim->ball(0).currentState.position.y - R);
            if (vyAfter < 0.0f) break;
        }
    }
    ASSERT_TRUE(bounced);
    // The rebound height over the drop height is the square of the speed ratio.
    const float ratio = std::sqrt(apex / dropHeight);
    std::printf("drop from %.0f mm: rebound %.1f%%\n", dropHeight, ratio * 100);
    // A ratio of 0.65 means an apex of 0.4225 * 300, about 127 mm. The tolerance allows roughly
    // 119 to 135 mm.
    EXPECT_NEAR(ratio, 0.65f, 0.02f) << "rebound keeps " << ratio * 100 << "% of the vertical speed";
}

TEST(Calibration, FullPowerLevelStrikeThroughCentreGivesAboutEightMetresPerSecond) {
    auto sim = PlainTableSim();
    sim->AddBall({0.0f, R, -1000.0f});
    // With this angle the ball leaves along +z, which the checks on v.x and v.z pin down. The
    // velocity is read before any step, so cloth friction has not yet acted on it.
    sim->Hit(0, CueStroke{1.0f, -PI / 2, 0.0f, 0.0f, 0.0f});
    const glm::vec3 v = sim->ball(0).currentState.linVelocity;
    const float speed = glm::length(v);
    std::printf("full-power strike: %.0f mm/s\n", speed);
    EXPECT_GE(speed, 7000.0f) << "full-power cue ball speed " << speed << " mm/s";
    EXPECT_LE(speed, 9500.0f) << "full-power cue ball speed " << speed << " mm/s";
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    EXPECT_GT(v.z, 0.0f);
    EXPECT_LT(glm::length(sim->ball(0).currentState.rotVelocity), 1e-3f) << "a centre strike adds no spin";
}

TEST(Calibration, SlidingBallTurnsToNaturalRoll) {
    auto sim = PlainTableSim(1778.0f, 8000.0f);
    const float z0 = -3500.0f;
    // No spin is given, so the ball starts by sliding and friction has to build up the roll.
    sim->AddBall({0.0f, R, z0}, {0.0f, 0.0f, 2000.0f});
    float slideEnd = -1.0f;
    // The negative slideEnd doubles as the "not yet rolling" mark that keeps the loop going, and
    // the assertion below relies on it.
    for (int i = 0; i < 3000 && slideEnd < 0.0f; ++i) {
        sim->Step();
        const auto& s = sim->ball(0).currentState;
        const float v = Horizontal(s.linVelocity);
        const float rolled = glm::length(s.rotVelocity) * R;
        // Rolling means that speed equals spin times radius. A uniform sphere sliding from 2000
        // mm/s gets there at 5/7 of its speed, about 1429, where the 2% margin is about 29 mm/s.
        if (std::fabs(v - rolled) <= 0.02f * v) slideEnd = s.position.z - z0;
    }
    ASSERT_GT(slideEnd, 0.0f) << "the ball never reached natural roll";
    std::printf("sliding phase at 2 m/s: %.0f mm\n", slideEnd);
    EXPECT_GE(slideEnd, 300.0f) << "sliding ended after " << slideEnd << " mm";
    EXPECT_LE(slideEnd, 800.0f) << "sliding ended after " << slideEnd << " mm";
    // Rolling stays rolling.
    for (int i = 0; i < 300; ++i) sim->Step();
    const auto& s = sim->ball(0).currentState;
    const float v = Horizontal(s.linVelocity);
    EXPECT_NEAR(glm::length(s.rotVelocity) * R, v, 0.02f * v)
        << "|v| " << v << " |w|R " << glm::length(s.rotVelocity) * R;
}

TEST(Calibration, BallRollingAtOneMetrePerSecondStopsAfterTwoAndAHalfToSixMetres) {
    auto sim = PlainTableSim(1778.0f, 14000.0f);
    const glm::vec3 v(0.0f, 0.0f, 1000.0f);
    const float z0 = -6800.0f;
    // Starting with the matching spin removes the sliding phase, so the distance measures rolling
    // resistance alone. From z0 even the longest accepted roll ends at z = -800.
    sim->AddBall({0.0f, R, z0}, v, RollingSpin(v));
    const int steps = sim->StepUntilRest(300 * 60);
    ASSERT_GT(steps, 0);
    const float distance = sim->ball(0).currentState.position.z - z0;
    std::printf("roll at 1 m/s: %.0f mm in %.2f s\n", distance, steps * TableSimulation::TIME_STEP);
    EXPECT_GE(distance, 2500.0f) << "rolled " << distance << " mm";
    EXPECT_LE(distance, 6000.0f) << "rolled " << distance << " mm";
}

TEST(Calibration, StunShotStopsTheCueBallAndPassesItsSpeedOn) {
    auto sim = PlainTableSim();
    sim->AddBall({0.0f, R, -300.0f}, {0.0f, 0.0f, 3000.0f});
    sim->AddBall({0.0f, R, 0.0f});
    float before = 0.0f;
    for (int i = 0; i < 300; ++i) {
        // Read before every step, so when the loop breaks it holds the speed just ahead of the
        // contact. Cloth friction on the way there is thereby kept out of both ratios.
        before = Horizontal(sim->ball(0).currentState.linVelocity);
        sim->Step();
        // Stopping at the first motion of the object ball reads both speeds before the cloth can
        // change them much. If the balls never met, the object ratio would be 0 and fail below.
        if (Horizontal(sim->ball(1).currentState.linVelocity) > 0.0f) break;
    }
    const float cue = Horizontal(sim->ball(0).currentState.linVelocity) / before;
    const float object = Horizontal(sim->ball(1).currentState.linVelocity) / before;
    std::printf("stun shot: cue ball keeps %.1f%%, object ball gets %.1f%%\n", cue * 100, object * 100);
    EXPECT_LT(cue, 0.05f) << "cue ball keeps " << cue * 100 << "%";
    EXPECT_GE(object, 0.88f) << "object ball gets " << object * 100 << "%";
    EXPECT_LE(object, 0.98f) << "object ball gets " << object * 100 << "%";
}

// A rolling cue ball at a soft speed cuts a resting ball; its final direction is compared with the
// hint's deflection table.
TEST(Calibration, RollingCueBallDeflectsAsTheHintTable) {
    const float speed = 1000.0f;
    std::printf("cut   table   engine\n");
    for (int k = 1; k <= 9; ++k) {
        const float cut = 0.1f * static_cast<float>(k);
        auto sim = PlainTableSim(1778.0f, 8000.0f);
        const glm::vec3 v(0.0f, 0.0f, speed);
        sim->AddBall({0.0f, R, -400.0f}, v, RollingSpin(v));
        // At contact the centres are 2R apart, so the sideways offset over 2R is the sine of the
        // cut angle: a cut of 0.5 is 30 degrees.
        sim->AddBall({cut * 2.0f * R, R, 0.0f});
        // Run until the cue ball rolls again well after the contact.
        bool hit = false;
        for (int i = 0; i < 3000; ++i) {
            sim->Step();
            // The flag must latch, because the contact is over long before the loop ends.
            if (sim->ballContacts(0) > 0) hit = true;
            // Just after the contact the cue ball still slides and its path curves, so its
            // direction is read only well past the object ball. The slow-speed exit below covers a
            // ball that would stop before getting there, while its direction still exists.
            if (hit && sim->ball(0).currentState.position.z > 600.0f) break;
            if (hit && Horizontal(sim->ball(0).currentState.linVelocity) < 50.0f) break;
        }
        ASSERT_TRUE(hit) << "cut " << cut;
        const glm::vec3 out = sim->ball(0).currentState.linVelocity;
        // The object ball lies on the +x side, so the cue ball turns towards -x, and the sign is
        // flipped to make that positive. Zero is straight on along +z; a velocity of (-500, 0,
        // 866) gives 30 degrees.
        const float angle = std::atan2(-out.x, out.z) * 180.0f / PI;
        const float expected = GameCore::Hints::BounceAngles::GetSoftBounceAngle(cut);
        std::printf("%.1f   %5.1f   %5.1f\n", cut, expected, angle);
        EXPECT_NEAR(angle, expected, 4.0f)
            << "cut " << cut << ": cue ball turned " << angle << " deg, table " << expected;
    }
}

}  // namespace
}  // namespace Korvu::Tests
