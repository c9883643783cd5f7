#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Collider.h"
#include "engine/ScenePhysics.h"

namespace Korvu::Engine {
namespace {

class ScenePhysicsTest : public Testing::EngineTest {
protected:
    SphereCollider* Sphere(const char* name, glm::vec3 at, float radius, int layer = 0) {
        GameObject* obj = GameObject::Create(name);
        obj->transform().setPosition(at);
        obj->setLayer(layer);
        auto* c = obj->AddComponent<SphereCollider>();
        c->setRadius(radius);
        return c;
    }
    static std::vector<std::string> Names(const std::vector<QueryHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.gameObject()->name());
        return out;
    }
    const Ray alongX{{0, 0, 0}, {1, 0, 0}};
};

TEST_F(ScenePhysicsTest, RayFindsTheNearestSphereWithinMaskAndDistance) {
    Sphere("far", {10, 0, 0}, 1.0f);
    Sphere("near", {5, 0, 0}, 1.0f, 3);
    Sphere("off", {5, 3, 0}, 1.0f);

    QueryHit hit;
    ASSERT_TRUE(ScenePhysics::Raycast(alongX, hit));
    EXPECT_EQ(hit.gameObject()->name(), "near");
    EXPECT_FLOAT_EQ(hit.distance, 4.0f);
    EXPECT_EQ(hit.point, glm::vec3(4, 0, 0));
    EXPECT_EQ(hit.normal, glm::vec3(-1, 0, 0));

    struct Case {
        uint32_t mask;
        float maxDistance;
        const char* expected;  // null: no hit
    };
    const std::vector<Case> cases = {
        {~(1u << 3), kInfiniteDistance, "far"},
        {1u << 3, kInfiniteDistance, "near"},
        {1u << 3, 3.99f, nullptr},
        {1u << 5, kInfiniteDistance, nullptr},
        {kAllLayers, 8.5f, "near"},
    };
    for (const auto& c : cases) {
        QueryHit h;
        bool got = ScenePhysics::Raycast(alongX, h, c.maxDistance, c.mask);
        EXPECT_EQ(got, c.expected != nullptr) << c.mask << " " << c.maxDistance;
        if (got && c.expected) {
            EXPECT_EQ(h.gameObject()->name(), c.expected);
        }
    }
    EXPECT_EQ(Names(ScenePhysics::RaycastAll(alongX)), (std::vector<std::string>{"near", "far"}));
    // A direction that is not unit length measures distances in world units all the same.
    ASSERT_TRUE(ScenePhysics::Raycast({{0, 0, 0}, {3, 0, 0}}, hit));
    EXPECT_FLOAT_EQ(hit.distance, 4.0f);
}

TEST_F(ScenePhysicsTest, StartInsideDisabledAndInactiveCollidersAreNotHit) {
    SphereCollider* around = Sphere("around", {0, 0, 0}, 2.0f);
    SphereCollider* touching = Sphere("touching", {1, 0, 0}, 1.0f);  // surface through the origin
    SphereCollider* disabled = Sphere("disabled", {4, 0, 0}, 0.5f);
    SphereCollider* inactive = Sphere("inactive", {6, 0, 0}, 0.5f);
    Sphere("target", {8, 0, 0}, 0.5f);
    disabled->setEnabled(false);
    inactive->gameObject()->SetActive(false);
    (void)around;
    (void)touching;
    EXPECT_EQ(Names(ScenePhysics::RaycastAll(alongX)), (std::vector<std::string>{"target"}));
    QueryHit none;
    EXPECT_FALSE(ScenePhysics::Raycast({{0, 0, 0}, {0, 0, 0}}, none));  // no direction, no hit
}

TEST_F(ScenePhysicsTest, EqualDistancesKeepCreationOrder) {
    Sphere("first", {5, 0, 1}, 1.0f);
    Sphere("second", {5, 0, -1}, 1.0f);
    Sphere("third", {5, 1, 0}, 1.0f);
    // A ray along x grazes each one at x = 5 from a different side; all at distance 5.
    auto hits = ScenePhysics::RaycastAll(alongX);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"first", "second", "third"}));
    QueryHit hit;
    ASSERT_TRUE(ScenePhysics::Raycast(alongX, hit));
    EXPECT_EQ(hit.gameObject()->name(), "first");
}

TEST_F(ScenePhysicsTest, SphereSweepStopsAtContactAndFollowsScale) {
    SphereCollider* ball = Sphere("ball", {1.0f, 0.0f, 0.05f}, 0.5f);
    ball->transform().setLocalScale(glm::vec3(0.068f));  // radius 0.034 in the world
    EXPECT_FLOAT_EQ(ball->worldRadius(), 0.034f);

    QueryHit hit;
    ASSERT_TRUE(ScenePhysics::SphereCast(alongX, 0.034f, hit, 10.0f));
    // Centres 0.068 apart at contact: travel = 1 - sqrt(0.068^2 - 0.05^2).
    EXPECT_NEAR(hit.distance, 1.0f - std::sqrt(0.068f * 0.068f - 0.05f * 0.05f), 1e-5f);
    EXPECT_NEAR(glm::distance(hit.point, ball->worldCenter()), 0.034f, 1e-5f);
    // A plain ray passes beside it; a thinner sweep too.
    EXPECT_FALSE(ScenePhysics::Raycast(alongX, hit));
    EXPECT_FALSE(ScenePhysics::SphereCast(alongX, 0.01f, hit));
    // Overlapping at the start is no hit; the sweep reports what it runs into.
    EXPECT_FALSE(ScenePhysics::SphereCast({{0.98f, 0, 0}, {1, 0, 0}}, 0.034f, hit));
}

TEST_F(ScenePhysicsTest, DragPlaneOnItsOwnLayer) {
    GameObject* planeObj = GameObject::Create("DragPlaneHelper");
    planeObj->setLayer(8);
    auto* plane = planeObj->AddComponent<PlaneCollider>();
    plane->setSize({10, 10});
    Sphere("ball", {0, 0.5f, 0}, 0.2f);

    Ray down{{1, 5, 1}, {0, -1, 0}};
    QueryHit hit;
    ASSERT_TRUE(ScenePhysics::Raycast(down, hit, kInfiniteDistance, 1u << 8));
    EXPECT_EQ(hit.gameObject(), planeObj);
    EXPECT_EQ(hit.point, glm::vec3(1, 0, 1));
    EXPECT_EQ(hit.normal, glm::vec3(0, 1, 0));
    // Outside the 10 x 10 rectangle there is nothing to hit.
    EXPECT_FALSE(ScenePhysics::Raycast({{6, 5, 0}, {0, -1, 0}}, hit, kInfiniteDistance, 1u << 8));
    // From below it is hit too, facing the other way.
    ASSERT_TRUE(ScenePhysics::Raycast({{0, -1, 0}, {0, 1, 0}}, hit, kInfiniteDistance, 1u << 8));
    EXPECT_EQ(hit.normal, glm::vec3(0, -1, 0));
    // With every layer the ball above the plane comes first.
    ASSERT_TRUE(ScenePhysics::Raycast({{0, 5, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "ball");
}

}  // namespace
}  // namespace Korvu::Engine
