// Contact detection: overlap and swept placement between spheres, boxes, the cushion bounce
// correction and the record pool.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include "physics/Collisions.h"

namespace Korvu::Tests {
namespace {

using namespace Korvu::GameCore::Physics::Bodies;
using namespace Korvu::GameCore::Physics::Collisions;
constexpr float R = 34.0f;
constexpr float PI = 3.14159265358979f;

// A ball that moved from `from` to `to` in this step's trial move.
void Place(BallBody& b, const glm::vec3& from, const glm::vec3& to, const glm::vec3& velocity) {
    // The order matters: the copy is taken after the velocity is set but before the position moves
    // on. The old state then holds `from`, the current one `to`, and both the same velocity.
    // Copying last would leave a sweep of zero length.
    b.MoveTo(from);
    b.currentState.linVelocity = velocity;
    b.CopyCurrentStateToOld();
    b.currentState.position = to;
}

TEST(SphereSphere, CoincidentCentresGetTheZAxisAndFullPenetration) {
    BallBody a(nullptr, R, 0.3f), b(nullptr, R, 0.3f);
    a.classID = b.classID = Body::BALL;
    a.MoveTo(0.0f, R, 0.0f);
    b.MoveTo(0.0f, R, 0.0f);
    CollisionPool pool;
    DetectionInfo info{&a, &b, {}};
    SphereSphere::Detect(info, pool);
    ASSERT_TRUE(pool[0].active);
    // With equal centres there is no direction to normalise, so a fixed axis stands in and the
    // normal stays finite. The penetration is the full sum of the radii, 68 mm.
    EXPECT_EQ(pool[0].r, glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(pool[0].point.penetration, 2 * R);
    // The counter starts at 1, as the test without contact shows, and each contact found adds one.
    EXPECT_EQ(a.impulseDenominatorCounter, 2);
    EXPECT_EQ(info.collisionEventData.type, "collision");
}

TEST(SphereSphere, CueBallIsPutBackToTouchingARestingBall) {
    BallBody cue(nullptr, R, 0.3f), target(nullptr, R, 0.3f);
    cue.classID = target.classID = Body::BALL;
    cue.isCueball = true;
    target.MoveTo(0.0f, R, 0.0f);
    target.Deactivate();
    // The centres end 58 mm apart where 68 is touching. The 42 mm travelled match 12600 mm/s over
    // one step.
    Place(cue, {0.0f, R, -100.0f}, {0.0f, R, -58.0f}, {0.0f, 0.0f, 12600.0f});  // 10 mm deep
    CollisionPool pool;
    DetectionInfo info{&cue, &target, {}};
    SphereSphere::Detect(info, pool);
    ASSERT_TRUE(pool[0].active);
    // The touching place goes into the stored state, 68 mm before the target's centre. The
    // penetration is then 0, the normal points from the target to the cue ball, and the contact
    // point lies on the target's surface at z = -34.
    EXPECT_NEAR(cue.storedState.position.z, -2 * R, 1e-3f);
    EXPECT_NEAR(cue.storedState.position.x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(pool[0].point.penetration, 0.0f);
    EXPECT_NEAR(pool[0].r.z, -1.0f, 1e-5f);
    EXPECT_NEAR(info.collisionEventData.position.z, -R, 1e-3f);
}

TEST(SphereSphere, ObjectBallIsNotPutBack) {
    BallBody ball(nullptr, R, 0.3f), target(nullptr, R, 0.3f);
    ball.classID = target.classID = Body::BALL;
    target.MoveTo(0.0f, R, 0.0f);
    target.Deactivate();
    Place(ball, {0.0f, R, -100.0f}, {0.0f, R, -58.0f}, {0.0f, 0.0f, 12600.0f});
    // The stored state is filled beforehand, so that the comparison after Detect would show any
    // change to it.
    ball.StoreState();
    const glm::vec3 stored = ball.storedState.position;
    CollisionPool pool;
    DetectionInfo info{&ball, &target, {}};
    SphereSphere::Detect(info, pool);
    ASSERT_TRUE(pool[0].active);
    EXPECT_EQ(ball.storedState.position, stored);
    // Contact is found at the trial position, yet the depth comes from the old one: 68 - 100 =
    // -32. A negative value is a gap, not an overlap.
    EXPECT_FLOAT_EQ(pool[0].point.penetration, 2 * R - 100.0f) << "measured at the old positions";
}

TEST(SphereSphere, NoContactLeavesEverythingUntouched) {
    BallBody a(nullptr, R, 0.3f), b(nullptr, R, 0.3f);
    a.MoveTo(0.0f, R, 0.0f);
    // The gap is only 0.05 mm, so detection may not have a margin as wide as that.
    b.MoveTo(0.0f, R, 2 * R + 0.05f);
    CollisionPool pool;
    DetectionInfo info{&a, &b, {}};
    SphereSphere::Detect(info, pool);
    EXPECT_FALSE(pool[0].active);
    EXPECT_EQ(info.collisionEventData.other, nullptr);
    EXPECT_EQ(a.impulseDenominatorCounter, 1);
}

// A ball `gap` mm short of touching a cushion face at x = 100, moving into it at `angle` to the
// cushion line.
struct CushionShot {
    BoxBody cushion{100.0f, 200.0f, 2000.0f, 1.0f};
    BallBody ball{nullptr, R, 0.3f};
    CushionShot(float angleDeg, float speed, float gap = 1.0f) {
        cushion.classID = Body::BORDER;
        cushion.SetStaticObject();
        // Half the width of 100 puts the near face at x = 100. The ball's centre height is within
        // the cushion's, so the closest point is straight across and the normal has no vertical
        // part.
        cushion.MoveTo(150.0f, 0.0f, 0.0f);
        ball.classID = Body::BALL;
        const float a = angleDeg * PI / 180.0f;
        const glm::vec3 v(std::sin(a) * speed, 0.0f, std::cos(a) * speed);
        const glm::vec3 from(100.0f - R - gap, R, 0.0f);
        Place(ball, from, from + v * 0.0033333f, v);
        ball.StoreState();
        // The ball is stored at its starting place, so a shot that gets no correction still shows
        // a distance of R + gap.
        ball.storedState.position = from;
    }
    // A value of R means touching; anything less means the ball was placed into the cushion.
    float StoredDistanceToFace() const { return 100.0f - ball.storedState.position.x; }
};

// The first case needs the smaller gap: at 1.5 degrees the ball moves only about 0.7 mm towards
// the face in a step and would not reach it from 1 mm away. At 30 degrees the depth follows the
// speed, 13 mm at 8 m/s and half of that at 4 m/s.
TEST(SphereBox, CushionBounceCorrection) {
    struct Case {
        const char* what;
        float angle, speed, gap;
        bool corrected;
        float distance;  // of the placed centre from the cushion face
    } cases[] = {
        {"under 2 degrees: none", 1.5f, 8000.0f, 0.5f, false, R + 0.5f},
        {"10 degrees: touching", 10.0f, 8000.0f, 1.0f, true, R},
        {"30 degrees fast: 13 mm in", 30.0f, 8000.0f, 1.0f, true, R - 13.0f},
        {"30 degrees at 4 m/s: 6.5 mm in", 30.0f, 4000.0f, 1.0f, true, R - 6.5f},
    };
    for (const Case& c : cases) {
        CushionShot shot(c.angle, c.speed, c.gap);
        CollisionPool pool;
        DetectionInfo info{&shot.ball, &shot.cushion, {}};
        SphereBox::Detect(info, pool);
        ASSERT_TRUE(pool[0].active) << c.what;
        EXPECT_NEAR(shot.StoredDistanceToFace(), c.distance, 1e-3f) << c.what;
        // The cushion's id is remembered on the ball only when a correction was made, and this is
        // what later detections go by.
        EXPECT_EQ(shot.ball.lastCorrectedBounceTargetID == shot.cushion.id, c.corrected) << c.what;
        if (c.corrected) {
            // A placed ball reports no penetration even when it was put 13 mm in, so the depth is
            // not taken for an overlap to resolve.
            EXPECT_FLOAT_EQ(pool[0].point.penetration, 0.0f) << c.what;
        }
        EXPECT_NEAR(pool[0].r.x, -1.0f, 1e-4f) << c.what;
    }
}

TEST(SphereBox, CushionBounceIsCorrectedOncePerShot) {
    CushionShot shot(30.0f, 8000.0f);
    CollisionPool pool;
    DetectionInfo first{&shot.ball, &shot.cushion, {}};
    SphereBox::Detect(first, pool);
    // The first placement is undone by hand, so a second correction would show as a change of
    // position. The ball still remembers the cushion's id, which is what prevents it.
    shot.ball.storedState.position = shot.ball.oldState.position;
    pool.ClearActive();
    DetectionInfo second{&shot.ball, &shot.cushion, {}};
    SphereBox::Detect(second, pool);
    EXPECT_EQ(shot.ball.storedState.position, shot.ball.oldState.position);
    // Without a correction the depth is again that of the old position, the 1 mm gap with a minus
    // sign.
    EXPECT_FLOAT_EQ(pool[0].point.penetration, -1.0f);
}

TEST(SphereBox, BallOnTheClothTouchesItWithSpeedZero) {
    BoxBody cloth(2000.0f, 20.0f, 4000.0f, 1.0f);
    cloth.classID = Body::PLANE;
    cloth.SetStaticObject();
    cloth.MoveTo(0.0f, -10.0f, 0.0f);
    BallBody ball(nullptr, R, 0.3f);
    ball.classID = Body::BALL;
    // The cloth's top is at y = 0, so the trial position is 0.1 mm deep while the old one just
    // touches.
    Place(ball, {0.0f, R, 0.0f}, {3.0f, R - 0.1f, 0.0f}, {900.0f, 0.0f, 0.0f});
    CollisionPool pool;
    DetectionInfo info{&ball, &cloth, {}};
    SphereBox::Detect(info, pool);
    ASSERT_TRUE(pool[0].active);
    EXPECT_EQ(pool[0].r, glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(info.collisionEventData.other, &cloth);
    // The event velocity is the part along the normal. A ball moving at 900 mm/s along the cloth
    // has none, so rolling does not count as an impact.
    EXPECT_FLOAT_EQ(info.collisionEventData.velocity, 0.0f);
    EXPECT_FLOAT_EQ(pool[0].friction, (ball.friction + cloth.friction) / 2);
}

TEST(CollisionPool, OverflowOverwritesRecordZero) {
    BallBody ball(nullptr, R, 0.3f);
    ball.classID = Body::BALL;
    ball.MoveTo(0.0f, R, 0.0f);
    std::vector<std::unique_ptr<BoxBody>> planes;
    CollisionPool pool;
    // One more contact than the pool holds: the last one lands in record 0, the others stay as
    // they were, and the count remains at SIZE.
    for (int i = 0; i < CollisionPool::SIZE + 1; ++i) {
        // Records keep plain pointers to the bodies. Holding each box by unique_ptr keeps its
        // address fixed while the vector grows, which the comparisons below depend on.
        planes.push_back(std::make_unique<BoxBody>(2000.0f, 20.0f, 2000.0f, 1.0f));
        planes.back()->classID = Body::PLANE;
        planes.back()->MoveTo(0.0f, -10.0f, 0.0f);
        DetectionInfo info{&ball, planes.back().get(), {}};
        SphereBox::Detect(info, pool);
    }
    EXPECT_EQ(pool.ActiveCount(), CollisionPool::SIZE);
    EXPECT_EQ(pool[0].info.other, planes[CollisionPool::SIZE].get());
    EXPECT_EQ(pool[1].info.other, planes[1].get());
    EXPECT_EQ(pool[CollisionPool::SIZE - 1].info.other, planes[CollisionPool::SIZE - 1].get());
    pool.ClearActive();
    EXPECT_EQ(pool.ActiveCount(), 0);
}

}  // namespace
}  // namespace Korvu::Tests
