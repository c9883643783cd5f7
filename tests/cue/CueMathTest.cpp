/*
 * Checks the cue's geometry on plain numbers, with no engine or table: the tilt that lifts the cue
 * over whatever lies behind the cue ball, and the first thing the aim line meets. Both functions
 * receive the field outline and ball spots from the test, so each expected value follows from the
 * layout by trigonometry.
 */
#include "cue/CueMath.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "physics/StrikeMath.h"

using namespace Korvu::GameCore::Cue;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float R = 34.0f;

// Field of 2000 x 1000 mm centred on the origin, outline counter-clockwise seen from above.
const std::vector<glm::vec2> kOutline = {{-500.0f, -1000.0f}, {500.0f, -1000.0f}, {500.0f, 1000.0f}, {-500.0f, 1000.0f}};

// Builds a cue lying flat through a cue ball at the origin. The spans point into the caller's
// arrays, which must outlive the ClearanceTilt call; an empty one leaves out balls or cushions.
ClearanceInput LevelCue(std::span<const BallSpot> balls, std::span<const glm::vec2> outline, float borderHeight) {
    ClearanceInput in;
    in.pivot = glm::vec3(0.0f, R, 0.0f);
    in.forward = Korvu::GameCore::Physics::CueForward(kPi / 2.0f, 0.0f);  // butt towards +z
    in.radius = R;
    in.borderHeight = borderHeight;
    in.balls = balls;
    in.preciseSegments = outline;
    return in;
}

TEST(ClearanceTilt, RisesOnlyForBallsBehindTheCueBall) {
    struct Case {
        const char* what;
        BallSpot ball;
        float expected;
    };
    // The 8 mm margin widens the ball to 42 mm. Straight behind, that gives atan(42 / 200); 21 mm
    // aside is half the widened radius, so the height shrinks to 42 * 0.866 = 36.4 mm; at 43 mm
    // the ball is missed.
    const float rWide = R + 8.0f;
    const Case cases[] = {
        {"straight behind", {1, 0.0f, 200.0f}, std::atan((rWide + R - R) / 200.0f)},
        {"behind, 21 mm aside", {1, 21.0f, 200.0f},
         std::atan((rWide * std::sqrt(1.0f - 0.25f)) / std::sqrt(200.0f * 200.0f + 21.0f * 21.0f))},
        {"in front", {1, 0.0f, -200.0f}, 0.0f},
        {"beside, wider than the margin", {1, 43.0f, 200.0f}, 0.0f},
    };
    for (const auto& c : cases) {
        const BallSpot balls[] = {c.ball};
        EXPECT_NEAR(ClearanceTilt(LevelCue(balls, {}, 0.0f)), c.expected, 1e-5f) << c.what;
    }
}

TEST(ClearanceTilt, NearestBallDecidesAndCushionCounts) {
    // The farther ball comes first, so list order cannot decide: it needs atan(42 / 400), about
    // 0.105 rad, against 0.337 for the nearer one.
    const BallSpot balls[] = {{1, 0.0f, 400.0f}, {2, 0.0f, 120.0f}};
    EXPECT_NEAR(ClearanceTilt(LevelCue(balls, {}, 0.0f)), std::atan(42.0f / 120.0f), 1e-5f);

    // Cushion top 12 mm above the tip height, 1000 mm behind the ball.
    const float h = 2.0f * R + 12.0f;
    // The cushion top is at 80 mm and the pivot at 34, leaving 46 mm to climb over 1000 mm, about
    // 0.046 rad.
    EXPECT_NEAR(ClearanceTilt(LevelCue({}, kOutline, h)), std::atan((h - R) / 1000.0f), 1e-5f);
    // A cushion below the tip never lowers the result under zero.
    EXPECT_EQ(ClearanceTilt(LevelCue({}, kOutline, 10.0f)), 0.0f);
}

TEST(FindAimObstacle, CushionOnlyGivesCrossingAndNormal) {
    // pan 0: butt on +x, aim along -x towards the left cushion at x = -500.
    const Korvu::Utils::Obstacle o = FindAimObstacle(glm::vec3(0.0f, R, 0.0f), 0.0f, R, kOutline, {});
    EXPECT_EQ(o.ball, -1);
    EXPECT_NEAR(o.distance, 500.0f, 1e-2f);
    EXPECT_NEAR(o.borderNormal.x, -1.0f, 1e-5f);
    EXPECT_NEAR(o.borderNormal.z, 0.0f, 1e-5f);
    EXPECT_NEAR(o.position.x, -500.0f, 1e-2f);
    EXPECT_EQ(o.position.y, R);
    EXPECT_EQ(o.overlap, 0.0f);
}

TEST(FindAimObstacle, FirstBallGhostAndOverlap) {
    struct Case {
        const char* what;
        std::vector<BallSpot> balls;
        int ball;
        float distance;
        float overlap;
    };
    // Centres 34 mm apart sideways touch when 68 * 0.866 = 58.9 mm apart along the aim, so the cue
    // ball travels 241.1 mm.
    const float half = 2.0f * R * std::sqrt(0.75f);
    const Case cases[] = {
        {"full ball", {{4, -300.0f, 0.0f}}, 4, 300.0f - 2.0f * R, 0.0f},
        {"half ball on +z", {{4, -300.0f, R}}, 4, 300.0f - half, -0.5f},
        {"half ball on -z", {{4, -300.0f, -R}}, 4, 300.0f - half, 0.5f},
        {"nearer ball wins", {{4, -300.0f, 0.0f}, {9, -150.0f, 10.0f}}, 9, 0.0f, 0.0f},
        {"ball behind the cue ball ignored", {{4, 300.0f, 0.0f}}, -1, 500.0f, 0.0f},
        {"ball two radii aside ignored", {{4, -300.0f, 2.0f * R}}, -1, 500.0f, 0.0f},
        {"equal travel keeps the earlier entry", {{7, -300.0f, 5.0f}, {2, -300.0f, 5.0f}}, 7, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const Korvu::Utils::Obstacle o = FindAimObstacle(glm::vec3(0.0f, R, 0.0f), 0.0f, R, kOutline, c.balls);
        EXPECT_EQ(o.ball, c.ball) << c.what;
        // A distance of 0 in the table marks a case where just the choice of ball is checked.
        if (c.distance > 0.0f) {
            EXPECT_NEAR(o.distance, c.distance, 1e-2f) << c.what;
            EXPECT_NEAR(o.overlap, c.overlap, 1e-4f) << c.what;
            EXPECT_NEAR(o.position.x, -c.distance, 1e-2f) << c.what;
        }
    }
}

TEST(FindAimObstacle, OutsideTheOutlineMeetsNothing) {
    const Korvu::Utils::Obstacle o = FindAimObstacle(glm::vec3(5000.0f, R, 5000.0f), kPi, R, kOutline, {});
    EXPECT_EQ(o.ball, -1);
    // The ball index is -1 for a cushion too, so FLT_MAX is what tells that nothing was met.
    EXPECT_EQ(o.distance, FLT_MAX);
}

}  // namespace
