/*
 * Compares the hint animation controllers with values worked out by formula. Each test puts one
 * controller on a marker with three children, runs headless frames and samples rotation, position
 * or scale. Probe times rise and count from creation, so each probe loop runs just the gap since
 * the last probe and the animation plays on without a restart.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "cue/ArrowAnimationController.h"
#include "cue/DirectionArrowAnimationController.h"
#include "cue/DottedRingAnimationController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"

namespace KorvuTest {
namespace {

using namespace Korvu;
using Engine::GameObject;
namespace Hints = GameCore::Hints;

constexpr float kPi = 3.14159265358979f;

// Sine in-out from 0 to `to` at `x` (0..1) of one leg.
float InOutSine(float to, float x) { return to * 0.5f * (1.0f - std::cos(kPi * x)); }

// Difference of two angles in degrees, wrapped to -180..180.
float AngleDiff(float a, float b) { return std::remainder(a - b, 360.0f); }

class ArrowAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Engine::ResetForTests(3);
        Engine::Debug::SetConsoleEnabled(false);
    }
    void TearDown() override { Engine::Engine::ResetForTests(); }

    // A marker with three children placed at z = 1, 2, 3.
    GameObject* Marker() {
        GameObject* root = GameObject::Create("Arrow");
        for (int i = 0; i < 3; ++i)
            GameObject::Create("Child", root)->transform().setLocalPosition({0.0f, 0.0f, 1.0f + i});
        return root;
    }
    // The angle turned about the vertical axis, degrees in -180..180.
    static float Turn(const GameObject* o) {
        // Turns the forward vector and reads its heading: +z gives 0 and +x gives 90. Past half a
        // turn the result is negative, so running turns are compared through AngleDiff.
        const glm::vec3 f = o->transform().localRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        return glm::degrees(std::atan2(f.x, f.z));
    }
    // Rounds to whole frames of 1/60 s: 0.75 s is 45 frames. Truncating could lose a frame where
    // the float product falls just below a whole number.
    void RunSeconds(float s) { backend.RunFrames(static_cast<int>(std::lround(s * 60.0f))); }

    Engine::HeadlessBackend backend;
};

TEST_F(ArrowAnimationTest, ArrowTurnsEverySevenSecondsAndBobsItsFirstChild) {
    GameObject* arrow = Marker();
    arrow->AddComponent<Hints::ArrowAnimationController>();
    GameObject* child = arrow->GetChild(0);
    // At 4 s the turn is 4 * 360 / 7 = 205.7 degrees, which Turn reports as -154.3 and AngleDiff
    // matches. At 3.5 s the child is 1.5 s into its way back, which by symmetry is the height a
    // quarter of the way out; 7.5 s is the same point of the second bob.
    const struct {
        float at;      // seconds since creation
        float turn;    // degrees
        float childY;  // sine in-out from 0 to -0.05 and back, 2 s each way
    } probes[] = {
        {1.0f, 360.0f / 7.0f, InOutSine(-0.05f, 0.5f)}, {1.75f, 90.0f, InOutSine(-0.05f, 0.875f)},
        {2.0f, 720.0f / 7.0f, -0.05f},                  {3.5f, 180.0f, InOutSine(-0.05f, 0.25f)},
        {4.0f, 1440.0f / 7.0f, 0.0f},                   {7.5f, 180.0f / 7.0f, InOutSine(-0.05f, 0.25f)},
    };
    float now = 0.0f;
    for (const auto& p : probes) {
        SCOPED_TRACE(p.at);
        RunSeconds(p.at - now);
        now = p.at;
        EXPECT_NEAR(AngleDiff(Turn(arrow), p.turn), 0.0f, 0.05f);
        EXPECT_NEAR(child->transform().localPosition().y, p.childY, 1e-4f);
    }
    // The other children stay where they were.
    EXPECT_EQ(arrow->GetChild(1)->transform().localPosition(), glm::vec3(0.0f, 0.0f, 2.0f));
}

TEST_F(ArrowAnimationTest, DirectionArrowsSlideFurtherTheFurtherDown) {
    GameObject* marker = Marker();
    marker->AddComponent<Hints::DirectionArrowAnimationController>();
    const float shift[] = {-0.1f, -0.15f, -0.2f};
    // The slide takes 2 s out and 2 s back, so 6 s is the far end again. At 1 s the third child
    // has gone half of -0.2, from z = 3 to 2.9.
    const struct {
        float at;
        float fraction;  // of each child's shift
    } probes[] = {{1.0f, 0.5f}, {2.0f, 1.0f}, {3.0f, 0.5f}, {4.0f, 0.0f}, {6.0f, 1.0f}};
    float now = 0.0f;
    for (const auto& p : probes) {
        SCOPED_TRACE(p.at);
        RunSeconds(p.at - now);
        now = p.at;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(marker->GetChild(i)->transform().localPosition().z, 1.0f + i + p.fraction * shift[i], 1e-4f)
                << "child " << i;
    }
    EXPECT_EQ(Turn(marker), 0.0f);
}

TEST_F(ArrowAnimationTest, DottedRingTurnsEveryTwelveSecondsAndBreathes) {
    GameObject* ring = Marker();
    ring->transform().setLocalScale(glm::vec3(0.01f));
    ring->AddComponent<Hints::DottedRingAnimationController>();
    // The ring turns 30 degrees a second, so 9 s is 270 degrees, which Turn reads as -90. The
    // scale grows from 0.01 to 0.015 in 3 s and is back at 6 s.
    const struct {
        float at, turn, scale;
    } probes[] = {{1.5f, 45.0f, 0.0125f}, {3.0f, 90.0f, 0.015f}, {6.0f, 180.0f, 0.01f}, {9.0f, 270.0f, 0.015f}};
    float now = 0.0f;
    for (const auto& p : probes) {
        SCOPED_TRACE(p.at);
        RunSeconds(p.at - now);
        now = p.at;
        EXPECT_NEAR(AngleDiff(Turn(ring), p.turn), 0.0f, 0.05f);
        EXPECT_NEAR(ring->transform().localScale().x, p.scale, 1e-6f);
        EXPECT_EQ(ring->transform().localScale().x, ring->transform().localScale().z);
    }
}

TEST_F(ArrowAnimationTest, AnimationsPauseWhileTheirObjectIsDisabled) {
    GameObject* arrow = Marker();
    arrow->AddComponent<Hints::ArrowAnimationController>();
    RunSeconds(1.0f);
    const glm::quat turned = arrow->transform().localRotation();
    const glm::vec3 bobbed = arrow->GetChild(0)->transform().localPosition();

    arrow->SetActive(false);
    RunSeconds(2.5f);
    EXPECT_EQ(arrow->transform().localRotation(), turned);
    EXPECT_EQ(arrow->GetChild(0)->transform().localPosition(), bobbed);

    // Enabled again, they go on from where they stopped.
    arrow->SetActive(true);
    // The animation has played 1 + 0.75 = 1.75 s, hence 90 degrees; counting the 2.5 s disabled
    // would make it 4.25 s and about 219 degrees.
    RunSeconds(0.75f);
    EXPECT_NEAR(AngleDiff(Turn(arrow), 90.0f), 0.0f, 0.05f);
}

}  // namespace
}  // namespace KorvuTest
