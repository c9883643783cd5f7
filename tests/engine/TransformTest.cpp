/*
 * Checks the arithmetic of transforms: composing parent and child poses, changing parents, aiming
 * and converting Euler angles. Local values are set on small object trees and the derived world
 * values are compared with results worked out by hand. Forward is +z, right is +x, and angles in
 * the Euler calls are in degrees. Comparisons allow a small error because rotations pass through
 * quaternions.
 */
#include <glm/gtc/quaternion.hpp>

#include "EngineFixture.h"

namespace Korvu::Engine::Testing {
namespace {

class TransformTest : public EngineTest {};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, WorldPoseComposesParents) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent);
    Transform& p = parent->transform();
    Transform& c = child->transform();
    p.setLocalPosition({10, 0, 0});
    p.setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    p.setLocalScale(glm::vec3(2));
    c.setLocalPosition({1, 0, 0});

    // +90° about y turns +x into -z.
    ExpectNear(c.position(), {10, 0, -2});
    // Without rotation forward is +z, and the parent's quarter turn carries it to +x. Scale does
    // not lengthen the direction vectors.
    ExpectNear(c.forward(), {1, 0, 0});
    ExpectNear(c.right(), {0, 0, -1});
    ExpectNear(c.lossyScale(), glm::vec3(2));
    // Undoes the steps in reverse: (10, 0, -2) minus the parent position is (0, 0, -2), turned
    // back (2, 0, 0), halved (1, 0, 0).
    ExpectNear(p.InverseTransformPoint(c.position()), {1, 0, 0});

    // Setting a world position solves for the local one: the offset (0, 5, 0) is unchanged by a
    // turn about y and halved by the scale of 2.
    c.setPosition({10, 5, 0});
    ExpectNear(c.localPosition(), {0, 2.5f, 0});
    ExpectNear(c.position(), {10, 5, 0});
}

TEST_F(TransformTest, SetParentKeepsOrDropsWorldPose) {
    GameObject* parent = GameObject::Create("P");
    parent->transform().setLocalPosition({5, 0, 0});
    parent->transform().setLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->transform().setLocalPosition({1, 2, 3});
    b->transform().setLocalPosition({1, 2, 3});

    a->SetParent(parent, true);
    b->SetParent(parent, false);
    ExpectNear(a->transform().position(), {1, 2, 3});
    ExpectNear(b->transform().localPosition(), {1, 2, 3});
    // The dot product of equal unit quaternions is 1. Had the object taken on the parent's 30°, it
    // would be cos 15°, about 0.966.
    EXPECT_NEAR(glm::dot(a->transform().rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-5f);
}

TEST_F(TransformTest, LookAtPointsForwardAtTarget) {
    struct Case {
        glm::vec3 from, to;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 5}},
        {{1, 2, 3}, {-4, 2, 3}},
        {{0, 0, 0}, {0, 10, 0}},  // straight up: the up vector is replaced
        {{0, 5, 0}, {0.5f, 0, 0}},
    };
    for (const Case& k : cases) {
        GameObject* obj = GameObject::Create("Eye");
        obj->transform().setPosition(k.from);
        obj->transform().LookAt(k.to);
        ExpectNear(obj->transform().forward(), glm::normalize(k.to - k.from));
        const glm::quat q = obj->transform().rotation();
        // A direction parallel to the up vector makes their cross product zero, and normalising
        // that would give NaN.
        EXPECT_FALSE(glm::any(glm::isnan(glm::vec4(q.x, q.y, q.z, q.w))));
    }
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    // Results are expected in 0 to 360, so 270 and 350 must not come back as -90 and -10. The x
    // angles stay short of 90, where y and z turn about the same axis and cannot be told apart.
    const glm::vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {80, 45, 10}, {350, 0, 5}};
    for (const glm::vec3& e : cases) {
        GameObject* obj = GameObject::Create("E");
        obj->transform().setLocalEulerAngles(e);
        ExpectNear(obj->transform().localEulerAngles(), e, 1e-2f);
    }
    // y rotation of 90° turns forward to +x.
    GameObject* obj = GameObject::Create("Y");
    obj->transform().setEulerAngles({0, 90, 0});
    ExpectNear(obj->transform().forward(), {1, 0, 0});
}

}  // namespace
}  // namespace Korvu::Engine::Testing
