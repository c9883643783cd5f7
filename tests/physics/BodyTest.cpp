// Rigid bodies: numbers from names, inertia, strikes, rest detection, spin decay, box distance.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "physics/Body.h"

namespace Korvu::Tests {
namespace {

using namespace Korvu::GameCore::Physics::Bodies;
constexpr float PI = 3.14159265358979f;
constexpr float DT = 0.0033333f;

// The first matching word sets a base and the digits after it are added: "border03" is 100 + 3 and
// "pocket_plane03" is 350 + 3. A name with "pocket_" in front must not fall into the shorter word
// it contains, so "pocket_border12" is 412, not 112. A word without digits gives the bare base,
// and a name with no known word gives 0.
TEST(Body, LabelParsesTheNumberAfterTheFirstMatchingWord) {
    struct Case {
        const char* name;
        unsigned label;
    } cases[] = {
        {"border03", 103}, {"border12", 112},        {"pocket_sphere07", 207}, {"pocket_plane03", 353},
        {"plane01", 301},  {"pocket_border12", 412}, {"pocket_rig05", 505},    {"cushion", 0},
        {"", 0},           {"border", 100},
    };
    for (const Case& c : cases) EXPECT_EQ(Body::Label(c.name), c.label) << c.name;
}

TEST(Body, IdsIncreaseInCreationOrder) {
    SphereBody a(34.0f, 0.3f);
    BoxBody b(1.0f, 1.0f, 1.0f, 1.0f);
    // Only differences are compared, because the counter is shared by all bodies and other tests
    // in the same process may already have moved it on.
    EXPECT_EQ(b.id, a.id + 1);
    EXPECT_EQ(Body::idCounter, b.id + 1);
}

TEST(Body, Inertia) {
    SphereBody s(34.0f, 0.3f);
    // A solid sphere has 2/5 of mass times radius squared: 0.4 * 0.3 * 1156 = 138.72.
    EXPECT_FLOAT_EQ(s.inertiaCoef, 0.4f * 0.3f * 34.0f * 34.0f);
    EXPECT_FLOAT_EQ(s.invInertiaCoef, 1.0f / s.inertiaCoef);
    BoxBody b(10.0f, 20.0f, 30.0f, 1.0f);
    // The sides of 10, 20 and 30 have no part in this coefficient, so code using a box's inertia
    // must bring them in itself.
    EXPECT_FLOAT_EQ(b.inertiaCoef, 0.0833f);  // 1/12 to four places
    EXPECT_EQ(b._halfSides, glm::vec3(5.0f, 10.0f, 15.0f));
}

TEST(Body, CentreStrikeChangesOnlyLinearVelocity) {
    BallBody ball(nullptr, 34.0f, 0.3f);
    // The ball is put to sleep first, so that the check on isActive shows that the strike wakes
    // it.
    ball.Deactivate();
    ball.Hit({0.0f, 0.0f, 2550.0f}, glm::vec3(0.0f), 0.81f, 0.9666f, false);
    EXPECT_TRUE(ball.isActive);
    // Impulse over mass, then scaled: 2550 / 0.3 = 8500, times 0.9666 is about 8216 mm/s. With a
    // zero offset the impulse has no lever arm, so the spin stays exactly zero.
    EXPECT_FLOAT_EQ(ball.currentState.linVelocity.z, 2550.0f / 0.3f * 0.9666f);
    EXPECT_EQ(ball.currentState.rotVelocity, glm::vec3(0.0f));
}

TEST(Body, MasseAgainstTheStrikeSpinsHarderByOneOverPoint68) {
    const glm::vec3 impulse = glm::vec3(0.0f, -1.0f, 1.0f) * 1000.0f;
    const glm::vec3 delta = glm::vec3(0.0f, 1.0f, -1.0f) * (34.0f / std::sqrt(2.0f));  // angle pi
    BallBody plain(nullptr, 34.0f, 0.3f), masse(nullptr, 34.0f, 0.3f);
    plain.Hit(impulse, delta, 0.81f, 0.9666f, false);
    masse.Hit(impulse, delta, 0.81f, 0.9666f, true);
    // This has to stop the test before the next check, which divides by the plain strike's spin.
    ASSERT_GT(glm::length(plain.currentState.rotVelocity), 0.0f);
    // Both balls get the same impulse and offset and differ only in the last argument, so the
    // ratio isolates the masse factor, 1 / 0.68 or about 1.47.
    EXPECT_NEAR(glm::length(masse.currentState.rotVelocity) / glm::length(plain.currentState.rotVelocity),
                1.0f / 0.68f, 1e-4f);
    EXPECT_TRUE(masse.masseMode);
}

// Each pair of cases brackets a limit. For a ball in play, either a speed above about 10 mm/s or a
// spin above about 1.5 rad/s is enough to keep it active. For a pocketed ball the speed limit lies
// between 60 and 66, and even a spin of 50 does not count.
TEST(Body, ShouldBeActiveThresholds) {
    struct Case {
        Body::ClassID cls;
        glm::vec3 lin, rot;
        bool active;
    } cases[] = {
        {Body::BALL, {0, 0, 9.9f}, {0, 0, 0}, false},
        {Body::BALL, {0, 0, 10.1f}, {0, 0, 0}, true},
        {Body::BALL, {0, 0, 5}, {1.4f, 0, 0}, false},
        {Body::BALL, {0, 0, 5}, {1.6f, 0, 0}, true},
        {Body::BALL_IN_POCKET, {0, 0, 60}, {50, 0, 0}, false},
        {Body::BALL_IN_POCKET, {0, 0, 66}, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        BallBody b(nullptr, 34.0f, 0.3f);
        b.classID = c.cls;
        b.currentState.linVelocity = c.lin;
        b.currentState.rotVelocity = c.rot;
        EXPECT_EQ(b.GetShouldBeActive(), c.active) << c.cls << " " << c.lin.z << " " << c.rot.x;
    }
}

TEST(Body, FreezeDeactivatesAfterAFifthOfASecondSlow) {
    BallBody b(nullptr, 34.0f, 0.3f);
    b.currentState.linVelocity = {0.0f, 0.0f, 5.0f};
    // Slow time adds up over calls: 55 steps are 0.183 s and 65 are 0.217 s. Staying some steps
    // away from 0.2 s on both sides keeps the test independent of rounding in the sum.
    for (int i = 0; i < 55; ++i) b.Freeze(DT);
    EXPECT_TRUE(b.isActive);
    for (int i = 0; i < 10; ++i) b.Freeze(DT);
    EXPECT_FALSE(b.isActive);
    EXPECT_EQ(b.currentState.linVelocity, glm::vec3(0.0f));
    // The old state has to follow too, or the next sweep from old to current position would start
    // from a stale place.
    EXPECT_EQ(b.oldState.position, b.currentState.position);
}

TEST(Body, DeactivateLeavesStaticBodiesAlone) {
    BoxBody box(1.0f, 1.0f, 1.0f, 1.0f);
    box.currentState.linVelocity = {1.0f, 2.0f, 3.0f};
    box.SetStaticObject();
    box.Deactivate();
    EXPECT_EQ(box.currentState.linVelocity, glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST(Body, PocketedBallRestsImmovableUntilPutBack) {
    BallBody b(nullptr, 34.0f, 0.3f);
    b.classID = Body::BALL_IN_POCKET;
    b.justHit = true;
    // For a ball in a pocket, going to sleep also clears movable, and that is what makes the
    // Activate call below do nothing. Temp_update then undoes both the class and the flag.
    b.Deactivate();
    EXPECT_FALSE(b.movable);
    EXPECT_FALSE(b.justHit);
    b.Activate();
    EXPECT_FALSE(b.isActive) << "an immovable body is not woken";
    b.Temp_update();
    EXPECT_TRUE(b.movable);
    EXPECT_EQ(b.classID, Body::BALL);
}

TEST(Body, ImpulseScalesLinearButNotAngularChange) {
    BallBody b(nullptr, 34.0f, 0.3f);
    b.currentState.linVelocity = {0.0f, 0.0f, 100.0f};
    b.ApplyBodyWorldImpulse({0.0f, 0.0f, 30.0f}, {0.0f, -34.0f, 0.0f}, 0.5f);
    // The factor acts on the whole new velocity, old part included: (100 + 30 / 0.3) * 0.5 = 100.
    // Scaling only the added part would give 150.
    EXPECT_FLOAT_EQ(b.currentState.linVelocity.z, (100.0f + 100.0f) * 0.5f);
    // Offset cross impulse is (-34 * 30, 0, 0) = (-1020, 0, 0), and the factor of 0.5 is not
    // applied to it.
    EXPECT_FLOAT_EQ(b.currentState.rotVelocity.x, -34.0f * 30.0f * b.invInertiaCoef);
}

TEST(Body, RollingDecayAndSideSpinDrift) {
    // These rates are static and shared by all balls, so a test that depends on one sets it first.
    // They are negative because they are added to the spin.
    BallBody::subtractRotVel = -13.0f;
    BallBody::subtractRotVertCoef = 0.5f;
    BallBody b(nullptr, 34.0f, 0.3f);
    b.currentState.rotVelocity = {10.0f, 0.0f, 0.0f};
    b.SubtractRotVel(DT, false);
    EXPECT_FLOAT_EQ(b.currentState.rotVelocity.x, 10.0f - 13.0f * DT);

    // Side spin (axis up) on a fast cue ball: slows by 0.1 and drifts to the side.
    b.currentState.rotVelocity = {0.0f, 10.0f, 0.0f};
    b.currentState.linVelocity = {0.0f, 0.0f, 1000.0f};
    b.SubtractRotVel(DT, true);
    // About the vertical axis the rate is multiplied by subtractRotVertCoef: 10 - 6.5 * DT, about
    // 9.978.
    EXPECT_FLOAT_EQ(b.currentState.rotVelocity.y, 10.0f - 0.5f * 13.0f * DT);
    EXPECT_NEAR(b.currentState.linVelocity.z, 999.9f, 1e-3f);
    EXPECT_NEAR(b.currentState.linVelocity.x, -0.05f, 1e-6f);

    // Below 300 mm/s there is no drift.
    b.currentState.linVelocity = {0.0f, 0.0f, 200.0f};
    // The side spin left by the last call is still about 9.98, so it is the lower speed alone that
    // turns the drift off.
    b.SubtractRotVel(DT, true);
    EXPECT_EQ(b.currentState.linVelocity.x, 0.0f);
}

TEST(Body, SpinDecayWithoutSlidingStopsTinySpin) {
    BallBody::subtractVertSpinVel = -5.0f;
    BallBody b(nullptr, 34.0f, 0.3f);
    b.currentState.rotVelocity = {0.0f, 3.0f, 4.0f};
    b.SubtractVertSpinVel(DT);
    // The whole vector is shortened, not each component: the length goes from 5 to about 4.983 and
    // the 3 : 4 direction is kept.
    EXPECT_NEAR(glm::length(b.currentState.rotVelocity), 5.0f - 5.0f * DT, 1e-5f);
    EXPECT_NEAR(b.currentState.rotVelocity.y / b.currentState.rotVelocity.z, 0.75f, 1e-5f);
    b.currentState.rotVelocity = {0.0f, 0.0f, 0.0172f};  // leaves less than 0.001
    // One step takes off about 0.01667 and leaves 0.0005, which is set to exactly zero, so tiny
    // spin cannot linger or change sign.
    b.SubtractVertSpinVel(DT);
    EXPECT_EQ(b.currentState.rotVelocity, glm::vec3(0.0f));
}

TEST(Body, RotateToTurnsAboutZThenXThenY) {
    BoxBody b(1.0f, 1.0f, 1.0f, 1.0f);
    b.RotateTo(0.0f, 90.0f, 90.0f);
    glm::vec3 x = glm::rotate(b.currentState.rotation, glm::vec3(1.0f, 0.0f, 0.0f));
    // Turning about y first would send the x axis to -z, where the z turn leaves it, and y would
    // be 0 instead of 1.
    EXPECT_NEAR(x.y, 1.0f, 1e-6f) << "z turn first keeps the x axis on y through the y turn";
    // The matrix is a second copy of the rotation and must agree with the quaternion.
    glm::vec3 m = glm::vec3(b.currentState.orientation * glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(m.y, 1.0f, 1e-6f);
    EXPECT_EQ(b.oldState.rotation, b.currentState.rotation);
}

TEST(Body, UpdatePositionTurnsOnTheWorldSide) {
    BallBody b(nullptr, 34.0f, 0.3f);
    b.currentState.rotation = glm::angleAxis(PI / 2, glm::vec3(1.0f, 0.0f, 0.0f));
    b.currentState.rotVelocity = {0.0f, PI / 2, 0.0f};
    b.currentState.linVelocity = {300.0f, 0.0f, 0.0f};
    b.UpdatePosition(1.0f, false);
    EXPECT_FLOAT_EQ(b.currentState.position.x, 300.0f);
    glm::quat expected = glm::angleAxis(PI / 2, glm::vec3(0.0f, 1.0f, 0.0f)) *
                         glm::angleAxis(PI / 2, glm::vec3(1.0f, 0.0f, 0.0f));
    // A quaternion and its negative are the same rotation, hence the absolute value. Turning on
    // the body side would give 0.5 here. A first-order step over this full second would also miss
    // the tolerance, so the turn must be by the exact angle.
    EXPECT_NEAR(std::fabs(glm::dot(b.currentState.rotation, expected)), 1.0f, 1e-5f);
    b.UpdatePosition(1.0f, true);
    EXPECT_NEAR(std::fabs(glm::dot(b.currentState.rotation, expected)), 1.0f, 1e-5f) << "position only";
}

// Past an edge, the overshoot on each axis combines: (53, 29) is 3 and 4 beyond the half sides,
// giving 5. In the turned cases another half side faces z: 60 - 50 = 10 after the y turn, 30 - 25
// = 5 after the x turn. A point inside is its own closest point at distance 0.
TEST(BoxBody, DistanceToPoint) {
    struct Case {
        const char* what;
        glm::vec3 rotation;  // rx, ry, rz degrees
        glm::vec3 point;
        float distance;
        glm::vec3 closest;
    } cases[] = {
        {"inside: the centre itself", {0, 0, 0}, {10, 5, 2}, 0.0f, {10, 5, 2}},
        {"beside a face", {0, 0, 0}, {60, 0, 0}, 10.0f, {50, 0, 0}},
        {"beyond an edge", {0, 0, 0}, {53, 29, 0}, 5.0f, {50, 25, 0}},
        {"turned about y", {0, 90, 0}, {0, 0, 60}, 10.0f, {0, 0, 50}},
        {"turned about x", {90, 0, 0}, {0, 0, 30}, 5.0f, {0, 0, 25}},
    };
    for (const Case& c : cases) {
        BoxBody box(100.0f, 50.0f, 20.0f, 1.0f);  // half sides 50, 25, 10
        box.RotateTo(c.rotation.x, c.rotation.y, c.rotation.z);
        glm::vec3 q;
        EXPECT_NEAR(box.GetDistanceToPoint(box.currentState, q, c.point), c.distance, 1e-4f) << c.what;
        EXPECT_NEAR(glm::length(q - c.closest), 0.0f, 1e-4f) << c.what;
    }
}

}  // namespace
}  // namespace Korvu::Tests
