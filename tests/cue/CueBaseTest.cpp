/*
 * Exercises the table fixture's cue from outside: its pose (pan, tilt, tip offset, distance), the
 * hit and aim obstacle derived from it, and its show, hide, strike and spectate states. Prepare
 * gives the core callbacks that record what the cue reports, plus a factory for a fake controller
 * whose camera the shown cue follows. The pose tests lay out balls, place the pivot on the cue
 * ball and then set the pose, because clearance and aim are worked out around that pivot. The
 * animated tests advance the headless backend frame by frame, 60 frames to the second.
 */
#include <cmath>

#include "core/PointerRelay.h"
#include "core/TableFixture.h"
#include "engine/PointerEvents.h"

namespace KorvuTest {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = kPi / 180.0f;

// The player controller as the cue sees it: a camera orbiting the cue ball.
struct FakeController : Korvu::Engine::Behaviour, Korvu::GameCore::Controllers::PlayerControllerView {
    // Set by the factory in Prepare right after AddComponent; the camera target reads the cue ball
    // through it, so it must be filled in before the camera is first asked for.
    Korvu::GameCore::Core* core = nullptr;
    float orbit = 1000.0f;
    int drags = 0;
    int savedViews = 0;
    glm::vec3 cameraPositionInKorvuUnits() const override {
        // The camera stands orbit millimetres towards -z from the cue ball, which fixes the pan of
        // a cue that follows it at -pi/2.
        return cameraTargetInKorvuUnits() + glm::vec3(0.0f, 0.0f, -orbit);
    }
    glm::vec3 cameraTargetInKorvuUnits() const override { return core->balls()->cueballPositionInKorvuUnits(); }
    float radius() const override { return orbit; }
    void SaveLastView() override { ++savedViews; }
    void ToCueDragState() override { ++drags; }
};

class CueBaseTest : public TableFixture {
protected:
    void Prepare(Korvu::GameCore::CoreEnvironment& env) override {
        env.setOffsetPosition = [this](glm::vec2 o) { toldOffset = o; };
        env.setTiltAngle = [this](float deg) { toldTilt = deg; };
        env.createPlayerController = [this](Korvu::GameCore::Core& c, Korvu::Engine::GameObject& cam,
                                            Korvu::Engine::Transform*) {
            controller = cam.AddComponent<FakeController>();
            controller->core = &c;
            return controller;
        };
    }
    FakeController* controller = nullptr;
    glm::vec2 toldOffset{-9.0f};
    float toldTilt = -1.0f;
};

TEST_F(CueBaseTest, ClearanceTiltRisesOverABallBehindAndFallsBackOnceItIsGone) {
    Layout({{0, {0.0f, 0.0f}}});
    cue().PlacePivotInKorvuUnits(balls().cueballPositionInKorvuUnits());
    cue().setPan(kPi / 2.0f);  // butt towards +z
    const float level = cue().tilt();
    EXPECT_LT(level, 0.02f);  // only the far cushion top

    balls().PutonBall(1, glm::vec3(0.0f, R, 100.0f));
    cue().setPan(kPi / 2.0f);
    // The cue has to clear a ball of radius 34 mm by 8 mm at 100 mm behind the pivot: atan(42 /
    // 100) is about 0.398 rad, or 22.8 degrees.
    EXPECT_NEAR(cue().tilt(), std::atan(42.0f / 100.0f), 1e-4f);
    // The raise shows in tilt() but not in tiltMem(), which keeps the tilt that was set; that lets
    // the cue sink back once the ball is gone.
    EXPECT_EQ(cue().tiltMem(), 0.0f);
    EXPECT_NEAR(toldTilt, cue().tiltAngle(), 1e-4f);

    balls().RemoveBall(1);
    cue().setPan(kPi / 2.0f);
    EXPECT_FLOAT_EQ(cue().tilt(), level);

    // The same with an offset change bringing it down.
    balls().PutonBall(1, glm::vec3(0.0f, R, 100.0f));
    cue().setPan(kPi / 2.0f);
    balls().RemoveBall(1);
    cue().Offset({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(cue().tilt(), level);
}

TEST_F(CueBaseTest, TiltSetterClampsToZeroToEightyDegrees) {
    Layout({{0, {0.0f, 0.0f}}});
    cue().PlacePivotInKorvuUnits(balls().cueballPositionInKorvuUnits());
    struct Case {
        float in, stored;
    };
    // 2.0 rad is about 114.6 degrees and is cut to 80 degrees, 1.3962635 rad; -0.1 becomes 0 and
    // 0.5 passes unchanged. The test reads tiltMem() because tilt() also contains the clearance
    // raise.
    for (const Case c : {Case{2.0f, 1.3962635f}, Case{-0.1f, 0.0f}, Case{0.5f, 0.5f}}) {
        cue().setTilt(c.in);
        EXPECT_FLOAT_EQ(cue().tiltMem(), c.stored) << c.in;
    }
}

TEST_F(CueBaseTest, OffsetIsDrawnAtMostAQuarterPiRadiiButReadBackUnclamped) {
    Layout({{0, {0.0f, 0.0f}}});
    cue().PlacePivotInKorvuUnits(balls().cueballPositionInKorvuUnits());
    // A full radius sideways is past the limit: the model is drawn at 0.7854 * 34 = 26.7 mm, while
    // offset() and the callback still give 1.0.
    cue().Offset({1.0f, 0.0f});
    EXPECT_EQ(cue().offset(), glm::vec2(1.0f, 0.0f));
    EXPECT_EQ(toldOffset, glm::vec2(1.0f, 0.0f));
    EXPECT_NEAR(cue().instance().modelPosition().x, 0.7853982f * R, 1e-3f);
    cue().Offset({0.3f, -0.4f});
    EXPECT_NEAR(cue().instance().modelPosition().x, 0.3f * R, 1e-4f);
    EXPECT_NEAR(cue().instance().modelPosition().y, -0.4f * R, 1e-4f);
}

TEST_F(CueBaseTest, GenerateHitFlattensTheTiltAndLeavesTheCueAtRest) {
    Layout({{0, {0.0f, -300.0f}}, {1, {0.0f, 300.0f}}});
    cue().PlacePivotInKorvuUnits(balls().cueballPositionInKorvuUnits());
    // Turned 0.3 rad off the line to ball 1, which is 600 mm away, the butt passes about 177 mm
    // beside it, so the ball does not force the cue up.
    const float pan = kPi / 2.0f + 0.3f;
    cue().setPan(pan);
    cue().setTilt(10.0f * kDeg);
    cue().Offset({0.2f, -0.1f});
    cue().setDistance(200.0f);
    const float effective = cue().tilt();
    ASSERT_NEAR(effective, 10.0f * kDeg, 1e-5f);

    const auto hit = cue().GenerateHit(0.1f);
    EXPECT_EQ(hit.cueball, 0);
    EXPECT_NEAR(hit.power, 0.05f, 1e-6f);
    // Ten degrees times 7 / 17 is about 4.12 degrees, or 0.072 rad. This flattening belongs to the
    // hit alone; tiltMem() below still holds the full ten.
    EXPECT_NEAR(hit.cueState.tilt, 10.0f * kDeg * 7.0f / 17.0f, 1e-4f);
    EXPECT_NEAR(hit.cueState.pan, pan, 1e-6f);
    EXPECT_EQ(hit.cueState.chalk, 1.0f);
    const glm::vec3 dir(hit.cueState.cueDirectionX, hit.cueState.cueDirectionY, hit.cueState.cueDirectionZ);
    EXPECT_NEAR(glm::length(dir), 1.0f, 1e-4f);
    // The direction is the flattened cue's.
    EXPECT_NEAR(dir.y, -std::sin(hit.cueState.tilt), 1e-4f);
    const glm::vec3 tip(hit.cueState.cuePositionX, hit.cueState.cuePositionY, hit.cueState.cuePositionZ);
    // The cue was drawn back to 200 mm, so a tip more than 150 mm from the ball centre was taken
    // before the distance returned to 70.
    EXPECT_GT(glm::length(tip - balls().cueballPositionInKorvuUnits()), 150.0f);

    EXPECT_EQ(cue().distance(), 70.0f);
    EXPECT_NEAR(cue().pan(), pan, 1e-6f);
    EXPECT_EQ(cue().offset(), glm::vec2(0.2f, -0.1f));
    EXPECT_NEAR(cue().tiltMem(), effective, 1e-6f);
    // The saved pose carries no tip or direction.
    EXPECT_EQ(cue().lastCueSavedData().cuePositionX, 0.0f);
    EXPECT_EQ(cue().lastCueSavedData().cueDirectionZ, 0.0f);
}

TEST_F(CueBaseTest, ObstacleFollowsTheCue) {
    Layout({{0, {0.0f, -300.0f}}, {1, {0.0f, 300.0f}}, {2, {10.0f, 600.0f}}});
    cue().PlacePivotInKorvuUnits(balls().cueballPositionInKorvuUnits());
    cue().setPan(-kPi / 2.0f);  // butt towards -z, aim along +z
    EXPECT_EQ(cue().obstacle().ball, 1);
    EXPECT_NEAR(cue().obstacle().position.z, 300.0f - 2.0f * R, 0.01f);
    EXPECT_NEAR(cue().obstacle().overlap, 0.0f, 1e-4f);
    balls().RemoveBall(1);
    // Removing a ball does not change the pose, so UpdateCue is called to search again. Ball 2
    // lies 10 mm off the line, inside the 68 mm reach, and is met next.
    cue().UpdateCue();
    EXPECT_EQ(cue().obstacle().ball, 2);
}

TEST_F(CueBaseTest, ShowSlidesInForASecondAndHideSlidesOut) {
    int shown = 0, hidden = 0;
    cue().Offset({0.5f, 0.5f});
    cue().setTilt(0.3f);
    cue().Show(false, [&] { ++shown; });
    EXPECT_TRUE(cue().visible());
    EXPECT_EQ(cue().offset(), glm::vec2(0.0f));  // showing starts level and centred
    // From half the orbit radius (500 mm), one eased step already taken.
    EXPECT_GT(cue().distance(), 450.0f);
    EXPECT_LT(cue().distance(), 500.0f);
    int frames = 0;
    while (shown == 0 && frames < 120) {
        backend.RunFrames(1);
        ++frames;
    }
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 61);
    EXPECT_EQ(cue().distance(), 70.0f);
    EXPECT_TRUE(cue().currentState()->stateEntered());

    cue().Hide(false, [&] { ++hidden; });
    // Hide starts the slide and leaves the cue visible; it disappears when the slide of one second
    // ends, which 62 frames cover.
    EXPECT_TRUE(cue().visible());
    backend.RunFrames(62);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(cue().visible());
    EXPECT_EQ(shown, 1);

    cue().Show(true, [&] { ++shown; });
    EXPECT_EQ(shown, 2);
    cue().Idle();
    EXPECT_TRUE(cue().visible());
    cue().Spectate(true, [&] { ++shown; });
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(cue().currentState(), cue().SpectateState());
}

TEST_F(CueBaseTest, StrikeRunsATenthOfASecondThenFollowsThrough) {
    cue().Show(true);
    cue().setDistance(250.0f);
    int struck = 0;
    float atStrike = 0.0f;
    cue().AnimatedShoot([&] {
        ++struck;
        atStrike = cue().distance();
    });
    // A tenth of a second is six frames; eight leave room for the callback in the frame after. Ten
    // more let the follow-through finish.
    backend.RunFrames(8);
    EXPECT_EQ(struck, 1);
    EXPECT_EQ(atStrike, R);
    backend.RunFrames(10);
    // A sixth of the pull-back: (250 - 34) / 6 = 36 mm.
    EXPECT_FLOAT_EQ(cue().instance().followDistance(), (250.0f - R) / 6.0f);
}

TEST_F(CueBaseTest, ShownCueFollowsTheCameraAndAPressStartsTheDrag) {
    ASSERT_NE(core->playerController(), nullptr);
    EXPECT_GE(controller->savedViews, 1);  // the first rewind point at start-up
    cue().Show(false, [] {});
    // Slides in from half the orbit radius; a press before it is in place does nothing.
    EXPECT_GT(cue().distance(), 450.0f);
    Korvu::Engine::PointerEventData data;
    auto* chunk = cue().instance().chunks().front();
    chunk->GetComponent<Korvu::GameCore::PointerRelay>()->OnPointerDown(data);
    EXPECT_EQ(controller->drags, 0);
    backend.RunFrames(62);
    // The camera sits on -z of the ball, so the cue lies towards -z: pan -pi/2.
    EXPECT_NEAR(cue().pan(), -kPi / 2.0f, 1e-5f);
    chunk->GetComponent<Korvu::GameCore::PointerRelay>()->OnPointerDown(data);
    EXPECT_EQ(controller->drags, 1);
}

TEST_F(CueBaseTest, CutHidesTheChunksBehindTheCamera) {
    cue().Show(true);
    ASSERT_EQ(cue().instance().chunks().size(), 19u);
    ASSERT_EQ(cue().instance().cuts().size(), 19u);
    // Camera 900 mm from the cue ball: (900 - 70) / 80 - 1 = 9.4 -> nine chunks stay.
    controller->orbit = 900.0f;
    cue().Cut(true);
    int visibleChunks = 0;
    for (auto* c : cue().instance().chunks()) visibleChunks += c->activeSelf() ? 1 : 0;
    EXPECT_EQ(visibleChunks, 9);
    // Nine chunks remain, indices 0 to 8, and the cap over the open end has the index of the last
    // one.
    EXPECT_TRUE(cue().instance().cuts()[8]->activeSelf());
    cue().Cut(false);
    visibleChunks = 0;
    int caps = 0;
    for (auto* c : cue().instance().chunks()) visibleChunks += c->activeSelf() ? 1 : 0;
    for (auto* c : cue().instance().cuts()) caps += c->activeSelf() ? 1 : 0;
    EXPECT_EQ(visibleChunks, 19);
    EXPECT_EQ(caps, 0);
}

}  // namespace
}  // namespace KorvuTest

namespace KorvuTest {
namespace {

TEST_F(CueBaseTest, SpectatingLiftsTheTipWhileThatLowersTheClearance) {
    // Nothing behind: one step of 0.001 ball radius is always taken.
    Layout({{0, {0.0f, 0.0f}}});
    cue().Spectate(true, [] {});
    EXPECT_NEAR(cue().offset().y, 0.001f, 1e-6f);
    EXPECT_EQ(cue().offset().x, 0.0f);

    // A ball right behind the cue ball: raising the tip lowers the elevation needed to clear it.
    balls().PutonBall(1, glm::vec3(0.0f, R, -120.0f));  // the camera is on -z: the butt points there
    cue().PlacePivotInKorvuUnits(balls().cueballPositionInKorvuUnits());
    cue().setPan(-kPi / 2.0f);
    const float before = cue().tilt();
    // With the ball 120 mm behind, the raise is about atan(42 / 120) = 0.34 rad; without one there
    // would be nothing to lower.
    ASSERT_GT(before, 0.1f);
    cue().CorrectTiltBeforeShow();
    // An offset past 0.01 takes many steps of 0.001, so the lifting must have repeated while the
    // tilt kept falling.
    EXPECT_GT(cue().offset().y, 0.01f);
    EXPECT_LT(cue().tilt(), before);
}

}  // namespace
}  // namespace KorvuTest
