/*
 * Checks the strike arithmetic on its own, without a table or a simulation. The first tests feed
 * single values to the power, tilt, cue direction and tip offset helpers. The later ones build a
 * StrikeInput with Aim, pass it to ComputeStrike and compare the impulse, contact, flags and
 * restitution with worked numbers. No state is shared between tests, and lengths are in
 * millimetres with a ball of radius R.
 */
#include "physics/StrikeMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

using namespace Korvu::GameCore::Physics;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = kPi / 180.0f;
constexpr float R = 34.0f;

// An input and its expected result; the tilt test reuses it with both values in degrees.
struct PowerCase {
    float in;
    float out;
};

TEST(SoftStrokePower, QuadraticBelowTwoTenthsLinearAbove) {
    // Below 0.2 the expected value is in * in / 0.2: 0.1 gives 0.05 and 0.19 gives 0.1805. At 0.2
    // both branches give 0.2, so the curve has no jump there.
    const PowerCase cases[] = {{0.0f, 0.0f}, {0.1f, 0.05f}, {0.19f, 0.1805f}, {0.2f, 0.2f},
                               {0.7f, 0.7f}, {1.0f, 1.0f}};
    for (const auto& c : cases) EXPECT_NEAR(SoftStrokePower(c.in), c.out, 1e-6f) << "power " << c.in;
}

TEST(FlattenStrikeTilt, LevelBelowThreeDegreesScaledUpToTwenty) {
    // Between 3 and 20 degrees the tilt is multiplied by (tilt - 3) / 17, which grows from 0 to 1.
    // For 10 degrees that is 10 * 7 / 17, about 4.12, and at 20 the tilt comes through unchanged.
    const PowerCase cases[] = {{0.0f, 0.0f},  {2.0f, 0.0f},  {3.0f, 0.0f},
                               {10.0f, 10.0f * 7.0f / 17.0f}, {20.0f, 20.0f}, {25.0f, 25.0f}, {80.0f, 80.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(FlattenStrikeTilt(c.in * kDeg) / kDeg, c.out, 1e-3f) << "tilt " << c.in << " deg";
}

TEST(CueFrame, ForwardPointsFromButtToBall) {
    // pan 0 puts the butt on +x, so the cue points along -x; raised butt points the tip down.
    const glm::vec3 f = CueForward(0.0f, 0.3f);
    EXPECT_NEAR(f.x, -std::cos(0.3f), 1e-6f);
    EXPECT_NEAR(f.y, -std::sin(0.3f), 1e-6f);
    EXPECT_NEAR(f.z, 0.0f, 1e-6f);
    const glm::vec3 up = CueUp(f);
    EXPECT_GT(up.y, 0.0f);
    EXPECT_NEAR(glm::dot(up, f), 0.0f, 1e-6f);
}

TEST(ClampTipOffset, LongerThanAQuarterPiShortenedDirectionKept) {
    struct Case {
        glm::vec2 in, out;
    };
    // Inputs are in ball radii. (0.6, 0.8) has length 1, so both parts shrink by the same factor,
    // pi / 4, and the direction survives.
    const Case cases[] = {
        {{1.0f, 0.0f}, {0.7853982f, 0.0f}},
        {{0.0f, -1.0f}, {0.0f, -0.7853982f}},
        {{0.6f, 0.8f}, {0.6f * 0.7853982f, 0.8f * 0.7853982f}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}},  // 0.707 radii: inside
        {{0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const glm::vec2 out = ClampTipOffset(c.in);
        EXPECT_NEAR(out.x, c.out.x, 1e-6f) << c.in.x << "," << c.in.y;
        EXPECT_NEAR(out.y, c.out.y, 1e-6f) << c.in.x << "," << c.in.y;
    }
}

// A cue at elevation `tilt` aimed along +z at a ball at the origin, its axis through the point
// `offset` (right, up, in mm) of the ball face, the tip one radius short of the face.
StrikeInput Aim(float tilt, float power, glm::vec2 offset = {0.0f, 0.0f}) {
    StrikeInput in;
    in.ballPosition = glm::vec3(0.0f, R, 0.0f);
    in.radius = R;
    in.tilt = tilt;
    in.power = power;
    in.cueDirection = glm::vec3(0.0f, -std::sin(tilt), std::cos(tilt));
    // For a level cue this gives +x. A vertical cue would make the cross product zero and leave
    // nothing to normalize, so tilt must stay below 90 degrees.
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), in.cueDirection));
    const glm::vec3 up = glm::cross(in.cueDirection, right);
    in.tipPosition = in.ballPosition + right * offset.x + up * offset.y - in.cueDirection * (2.0f * R);
    return in;
}

TEST(ComputeStrike, LevelCentreHitPushesStraightWithoutSpin) {
    const Strike s = ComputeStrike(Aim(0.0f, 1.0f));
    EXPECT_NEAR(s.contact.z, -R, 1e-3f);
    EXPECT_NEAR(s.impulse.x, 0.0f, 1e-3f);
    EXPECT_NEAR(s.impulse.y, 0.0f, 1e-3f);
    EXPECT_NEAR(s.impulse.z, 2550.0f, 1e-2f);
    // The offset is parallel to the push, so the body gets no angular change from it.
    EXPECT_NEAR(glm::length(glm::cross(s.delta, s.impulse)), 0.0f, 1e-2f);
    EXPECT_FALSE(s.masseMode);
    EXPECT_FALSE(s.justHit);
}

TEST(ComputeStrike, RaisedCueStrikesWeakerAndCapsAt3800) {
    struct Case {
        float tiltDeg;
        float power;
        float strength;
    };
    // At full power the strength falls from 2550 when level to 1550 at 45 degrees, with 2050
    // halfway at 22.5, and is still 1550 at 60. Power 2 would give 5100 and is held at 3800. At 75
    // degrees the 1550 is halved to 775.
    const Case cases[] = {
        {0.0f, 1.0f, 2550.0f},  {0.0f, 0.5f, 1275.0f},   {45.0f, 1.0f, 1550.0f},
        {60.0f, 1.0f, 1550.0f}, {22.5f, 1.0f, 2050.0f},  {0.0f, 2.0f, 3800.0f},
        // Above 70 degrees a near-centre hit loses half its push.
        {75.0f, 1.0f, 775.0f},
    };
    for (const auto& c : cases) {
        const Strike s = ComputeStrike(Aim(c.tiltDeg * kDeg, c.power));
        EXPECT_NEAR(glm::length(s.impulse), c.strength, 0.05f) << c.tiltDeg << " deg, power " << c.power;
    }
}

TEST(ComputeStrike, FlagsAndBounceRestitutionByTilt) {
    struct Case {
        float tiltDeg;
        glm::vec2 offset;
        bool masse;
        bool jump;
        float restitution;
    };
    // Restitution stays 0.3 up to 15 degrees, then loses 0.3 / 55 per degree until it reaches 0.15
    // at 42.5, where it stays. The jump flag turns on between 17 and 19 degrees, while massé needs
    // both a raised cue and an off-centre hit.
    const Case cases[] = {
        {0.0f, {0.0f, 0.0f}, false, false, 0.3f},
        {0.0f, {0.0f, 20.0f}, false, false, 0.3f},   // level: never massé
        {10.0f, {0.0f, 0.0f}, false, false, 0.3f},   // centre hit: angle pi
        {10.0f, {15.0f, 0.0f}, true, false, 0.3f},
        {15.0f, {0.0f, 0.0f}, false, false, 0.3f},
        {17.0f, {0.0f, 0.0f}, false, false, 0.3f - 0.3f * 2.0f / 55.0f},
        {19.0f, {0.0f, 0.0f}, false, true, 0.3f - 0.3f * 4.0f / 55.0f},
        {30.0f, {0.0f, 0.0f}, false, true, 0.3f * (1.0f - 15.0f / 55.0f)},
        {42.5f, {20.0f, 0.0f}, true, true, 0.15f},
        {70.0f, {0.0f, 0.0f}, false, true, 0.15f},
    };
    for (const auto& c : cases) {
        const Strike s = ComputeStrike(Aim(c.tiltDeg * kDeg, 0.6f, c.offset));
        EXPECT_EQ(s.masseMode, c.masse) << c.tiltDeg << " deg";
        EXPECT_EQ(s.justHit, c.jump) << c.tiltDeg << " deg";
        EXPECT_NEAR(s.hitRestitutionCoef, c.restitution, 1e-4f) << c.tiltDeg << " deg";
    }
}

TEST(ComputeStrike, SideHitKeepsTheForwardPushAndDeflectsAwayFromTheStruckSide) {
    const StrikeInput in = Aim(0.0f, 1.0f, {17.0f, 0.0f});  // right of centre, seen from behind
    const Strike s = ComputeStrike(in);
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), in.cueDirection));
    // A hit on the right must push the ball to the left, while most of the 2550 still goes
    // forward.
    EXPECT_LT(glm::dot(s.impulse, right), 0.0f);
    EXPECT_GT(s.impulse.z, 2400.0f);
    EXPECT_NEAR(glm::dot(s.delta, right), 17.0f, 1e-2f);
}

TEST(ComputeStrike, RayMissingTheBallLeavesContactAtOrigin) {
    StrikeInput in = Aim(0.0f, 1.0f, {0.0f, 0.0f});
    in.tipPosition.x += 200.0f;  // the cue line passes beside the ball
    const Strike s = ComputeStrike(in);
    EXPECT_EQ(s.contact, glm::vec3(0.0f));
    // One check covers all three components, since a NaN or infinity in any of them makes the
    // length non-finite.
    EXPECT_TRUE(std::isfinite(glm::length(s.impulse)));
}

}  // namespace
