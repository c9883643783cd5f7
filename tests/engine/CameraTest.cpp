/*
 * Checks how Camera turns world points into pixels and back, and how the main camera is chosen.
 * The screen is fixed at 1600 by 900 so that expected pixels can be worked out by hand.
 * Projection, its inverse, the pointer ray and the matrices are then held against one another on
 * the same points, in perspective and orthographic mode.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "EngineFixture.h"
#include "engine/Camera.h"
#include "engine/Input.h"

namespace Korvu::Engine {
namespace {

class CameraTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1600, 900);
    }
    Camera* MakeCamera(const char* name, glm::vec3 position, glm::vec3 target) {
        GameObject* obj = GameObject::Create(name);
        // The position is set before LookAt so that the camera turns towards the target from its
        // final place.
        obj->transform().setPosition(position);
        obj->transform().LookAt(target);
        return obj->AddComponent<Camera>();
    }
};

void ExpectNear(glm::vec3 a, glm::vec3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, KnownProjectionsFromTheOrigin) {
    Camera* cam = MakeCamera("Cam", {0, 0, 0}, {0, 0, 1});
    // At 90 degrees half the view's height equals the depth, so at depth 5 a point at y = 5 lands
    // on the top edge, 900. Half the width is 5 * 16/9, which puts x = 5 at pixel 1250.
    cam->setFieldOfView(90.0f);
    const float aspect = 1600.0f / 900.0f;
    EXPECT_FLOAT_EQ(cam->aspect(), aspect);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {800, 450, 5}, 1e-3f);
    ExpectNear(cam->WorldToScreenPoint({5, 0, 5}), {800 + 800 / aspect, 450, 5}, 1e-2f);  // +x is right
    ExpectNear(cam->WorldToScreenPoint({0, 5, 5}), {800, 900, 5}, 1e-2f);                // +y is up

    cam->setOrthographic(true);
    // The size is half the view's height in world units, and depth no longer affects x and y: x =
    // 2.5 lands at 1025 even at depth 30.
    cam->setOrthographicSize(5.0f);
    ExpectNear(cam->WorldToScreenPoint({0, 5, 3}), {800, 900, 3}, 1e-3f);
    ExpectNear(cam->WorldToScreenPoint({2.5f, -5, 30}), {800 + 2.5f / (5 * aspect) * 800, 0, 30}, 1e-2f);

    // A viewport on the right half puts the centre at its own middle.
    cam->setRect({0.5f, 0.0f, 0.5f, 1.0f});
    // The right half covers pixels 800 to 1600, so its middle is 1200.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 1}), {1200, 450, 1}, 1e-3f);
}

TEST_F(CameraTest, WorldScreenRoundTripForBothProjections) {
    Camera* cam = MakeCamera("Cam", {1.0f, 2.5f, -3.0f}, {0.2f, 0.0f, 0.4f});
    const std::vector<glm::vec3> points = {{0, 0, 0}, {0.7f, 0.034f, 1.2f}, {-1.1f, 0.5f, -0.4f}, {0.3f, -0.2f, 2.0f}};
    for (bool ortho : {false, true}) {
        cam->setOrthographic(ortho);
        cam->setOrthographicSize(1.5f);
        cam->setFieldOfView(34.0f);
        for (const auto& p : points) {
            SCOPED_TRACE(testing::Message() << (ortho ? "ortho " : "persp ") << p.x << "," << p.y << "," << p.z);
            glm::vec3 s = cam->WorldToScreenPoint(p);
            EXPECT_GT(s.z, 0.0f);
            // The z of a screen point is its depth in world units, which is what lets the inverse
            // recover the point.
            ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-4f);
            // The pointer ray through that pixel passes through the point, forward from the near plane.
            Ray ray = cam->ScreenPointToRay({s.x, s.y});
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // With a direction of length 1, this dot product is the distance along the ray to the
            // spot nearest p.
            float t = glm::dot(p - ray.origin, ray.direction);
            EXPECT_GT(t, 0.0f);
            ExpectNear(ray.GetPoint(t), p, 2e-4f);
            // The matrices agree with the direct projection.
            glm::vec4 clip = cam->viewProjectionMatrix() * glm::vec4(p, 1.0f);
            // Dividing by w gives coordinates from -1 to 1, which are then stretched over the
            // screen's pixels.
            glm::vec2 ndc = glm::vec2(clip) / clip.w;
            EXPECT_NEAR((ndc.x + 1) * 0.5f * 1600, s.x, 0.05f);
            EXPECT_NEAR((ndc.y + 1) * 0.5f * 900, s.y, 0.05f);
        }
    }
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledTaggedOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Top is created first but has no tag, so it must not be picked.
    Camera* top = MakeCamera("Top", {0, 5, 0}, {0, 0, 0});
    Camera* a = MakeCamera("A", {0, 1, -2}, {0, 0, 0});
    Camera* b = MakeCamera("B", {0, 1, 2}, {0, 0, 0});
    a->gameObject()->setTag(Camera::kMainCameraTag);
    b->gameObject()->setTag(Camera::kMainCameraTag);
    EXPECT_EQ(Camera::main(), a);
    a->setEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);

    a->setEnabled(true);
    top->setDepth(1.0f);
    // Top was created before A but follows it because of its greater depth. B is absent because
    // its object is inactive.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{a, top}));
}

}  // namespace
}  // namespace Korvu::Engine
