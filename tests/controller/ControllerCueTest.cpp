/*
 * Drives the controller's cue drag, tilt and offset states with scripted touch and mouse input,
 * and checks the cue, the values shown in the UI and the strikes that follow. A test enters aiming
 * first, switches to the state it needs, then presses and moves the pointer. Strikes are mostly
 * caught by a scripted game that records their power; one test removes it and lets the core move
 * the ball. The last test adds a tutorial level, whose checks decide when a dragged value jumps
 * onto its target.
 */
#include <algorithm>

#include "ControllerFixture.h"

namespace KorvuTest {
namespace {

// PullCue leaves the drag in progress so that a test can look at the cue before letting go. Let
// must be given the same touch flag, so that the pointer that went down is the one released.
class ControllerCueTest : public ControllerFixture {
protected:
    // Aims at the cue ball, presses, starts the drag on the cue and pulls it back `mm`
    // millimetres (negative pushes it forward), on a touch screen or with the mouse.
    void PullCue(bool touch, std::initializer_list<float> pulls) {
        Engine::Application::SetMobilePlatform(touch);
        EnterAiming();
        if (touch)
            TouchDown(pointer);
        else
            Press();
        cue().OnDown();  // the cue model or the power control was pressed
        // A failed ASSERT here leaves only this helper; the calling test runs on.
        ASSERT_EQ(controller->currentState(), controller->CueDragState());
        EXPECT_EQ(controller->stateLabel(), "Cue Drag");
        // Down is negative in pixels, hence the minus signs: a pull of 21 mm is -21 pixels by
        // touch and -7 with the mouse. Several pulls add up within one drag.
        for (float mm : pulls) {
            // Touch: 1 mm per pixel down. Mouse: 3 mm per pixel down ("Mouse Y" 0.1 per pixel).
            const float pixels = touch ? -mm : -mm / 3.0f;
            if (touch)
                TouchBy({0.0f, pixels});
            else
                MouseBy({0.0f, pixels});
        }
    }
    void Let(bool touch) {
        if (touch)
            TouchUp();
        else
            Release();
    }
};

// The ninety is the cue's distance, not the pull: it rests at 70 mm, so a pull of 19 ends at 89
// and is dropped, while 21 ends at 91 and shoots. Power is the pull over the 430 mm of travel from
// 70 to 500, so 21 gives about 0.049 and 600 is cut to full power.
TEST_F(ControllerCueTest, ReleasedPullBackShootsOnlyBeyondNinetyMillimetres) {
    struct Case {
        bool touch;
        float pull;
        bool shot;
        float power;
    };
    const Case cases[] = {
        {false, 19.0f, false, 0.0f}, {false, 21.0f, true, 21.0f / 430.0f}, {false, 600.0f, true, 1.0f},
        {true, 19.0f, false, 0.0f},  {true, 21.0f, true, 21.0f / 430.0f},  {true, 600.0f, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.touch ? "touch " : "mouse ") << c.pull);
        scriptedGame.hits.clear();
        PullCue(c.touch, {c.pull});
        EXPECT_NEAR(cue().distance(), std::min(70.0f + c.pull, 500.0f), 1e-3f);
        EXPECT_NEAR(ui.power, std::min(c.pull, 430.0f) / 430.0f, 1e-4f);
        Let(c.touch);
        if (c.shot) {
            EXPECT_EQ(controller->currentState(), controller->ShootState());
            EXPECT_EQ(controller->stateLabel(), "To Shoot");
            // The strike comes some time after the release. The branch without a shot waits just
            // as long, so that a late strike would be noticed.
            backend.RunSeconds(0.3f);
            ASSERT_EQ(scriptedGame.hits.size(), 1u);
            EXPECT_NEAR(scriptedGame.hits[0], c.power, 1e-4f);
            EXPECT_EQ(controller->stateLabel(), "Shoot");
        } else {
            EXPECT_EQ(controller->currentState(), controller->AimingState());
            EXPECT_EQ(controller->stateLabel(), "Aiming");
            EXPECT_FLOAT_EQ(cue().distance(), 70.0f);
            EXPECT_FLOAT_EQ(ui.power, 0.0f);
            backend.RunSeconds(0.3f);
            EXPECT_TRUE(scriptedGame.hits.empty());
        }
        // Leaves aiming, so that the next case enters it afresh.
        controller->Idle();
    }
}

TEST_F(ControllerCueTest, CueStaysBetweenSeventyAndFiveHundred) {
    // Two pulls of 300 ask for 670 mm from the rest at 70, and the cue stops at 500.
    PullCue(false, {300.0f, 300.0f});
    EXPECT_FLOAT_EQ(cue().distance(), 500.0f);
    EXPECT_FLOAT_EQ(ui.power, 1.0f);
    MouseBy({0.0f, 300.0f});  // 900 mm forward
    EXPECT_FLOAT_EQ(cue().distance(), 70.0f);
    EXPECT_FLOAT_EQ(ui.power, 0.0f);
    Let(false);
    EXPECT_EQ(controller->currentState(), controller->AimingState());
}

TEST_F(ControllerCueTest, DefaultGameStrikesThroughTheCore) {
    // Without a game view there is no list of hits to read, so the strike is proved by the core
    // going into action and the cue ball moving.
    controller->SetGameView(nullptr);
    PullCue(false, {200.0f});
    const glm::vec3 before = core->balls()->ball(core->balls()->cueballIndex()).body().position();
    Let(false);
    ASSERT_TRUE(backend.RunUntil([&] { return core->action(); }, 30));
    backend.RunFrames(10);
    const glm::vec3 after = core->balls()->ball(core->balls()->cueballIndex()).body().position();
    EXPECT_GT(glm::length(after - before), 1.0f);
}

TEST_F(ControllerCueTest, TiltStateRaisesTheCueWithTheDragAndResetsToLevel) {
    EnterAiming();
    controller->Tilt();
    EXPECT_EQ(controller->stateLabel(), "Tilt");
    // The tilt need not start at zero, so the drag is measured as a difference.
    const float start = cue().tilt();
    Press();
    MouseBy({0.0f, 10.0f});  // "Mouse Y" 1: 6 degrees
    EXPECT_NEAR(cue().tilt() - start, 6.0f * kDeg, 1e-4f);
    EXPECT_NEAR(ui.tiltDegrees, cue().tiltAngle(), 1e-4f);
    // Twenty more moves of 6 degrees ask for 120 more, well past the limit of 80.
    for (int i = 0; i < 20; ++i) MouseBy({0.0f, 10.0f});
    EXPECT_NEAR(cue().tilt(), 80.0f * kDeg, 1e-4f);
    Release();
    controller->ResetToDefaults();
    EXPECT_EQ(cue().tiltMem(), 0.0f);
    EXPECT_NEAR(ui.tiltDegrees, cue().tiltAngle(), 1e-4f);
}

TEST_F(ControllerCueTest, OffsetStateMovesTheTipWithinOneRadiusAndResetsToTheCentre) {
    EnterAiming();
    controller->Offset();
    EXPECT_EQ(controller->stateLabel(), "Offset");
    Press();
    MouseBy({10.0f, -5.0f});  // "Mouse X" 1, "Mouse Y" -0.5
    // The offset is counted in ball radii but uses the same factor as the tilt: one mouse unit
    // adds 6 degrees in radians, about 0.105.
    EXPECT_NEAR(cue().offset().x, 6.0f * kDeg, 1e-5f);
    EXPECT_NEAR(cue().offset().y, -3.0f * kDeg, 1e-5f);
    // 20 mouse units would add about 2.09; x is held at 1.
    MouseBy({200.0f, 0.0f});
    EXPECT_FLOAT_EQ(cue().offset().x, 1.0f);
    Release();
    controller->ResetToDefaults();
    EXPECT_EQ(cue().offset(), glm::vec2(0.0f));
    // Entering again starts from the cue's offset.
    controller->Aiming(false);
    // Set from outside the offset state, so the next drag gives the right sum only if entering the
    // state reads the cue's offset again.
    cue().Offset({0.25f, -0.5f});
    controller->Offset();
    Press();
    MouseBy({10.0f, 0.0f});
    EXPECT_NEAR(cue().offset().x, 0.25f + 6.0f * kDeg, 1e-5f);
    EXPECT_NEAR(cue().offset().y, -0.5f, 1e-6f);
}

// A tutorial level that accepts values near its targets.
struct NearTargets : ControllerTutorialView {
    float arrowsPan = 0.0f;
    std::vector<Action> raised;
    // A plain difference with no wrap at a full turn, so arrowsPan has to be set close to the
    // controller's own pan value. The margin of 0.05 radians is about 2.9 degrees.
    bool CheckCueMatchToDirectionArrows(float pan) override { return std::abs(pan - arrowsPan) < 0.05f; }
    bool CheckTiltAngleToTargetValue(float tilt) override { return std::abs(tilt - targetTilt()) < 0.05f; }
    bool CheckOffsetToTargetPoint(glm::vec2 o) override { return glm::length(o - targetOffsetPoint()) < 0.2f; }
    bool CheckPowerToTargetValue(float power) override { return std::abs(power - targetPower()) < 0.05f; }
    float directionArrowsPan() const override { return arrowsPan; }
    float targetTilt() const override { return 45.0f * kDeg; }
    glm::vec2 targetOffsetPoint() const override { return {0.0f, -0.62f}; }
    float targetPower() const override { return 0.5f; }
    void Raise(Action a) override { raised.push_back(a); }
    int count(Action a) const { return static_cast<int>(std::count(raised.begin(), raised.end(), a)); }
};

TEST_F(ControllerCueTest, TutorialSnapsAimTiltOffsetAndPowerOntoItsTargets) {
    using A = ControllerTutorialView::Action;
    NearTargets tutorial;
    scriptedGame.tutorialLevel = &tutorial;
    EnterAiming();
    // 0.06 is just outside the margin of 0.05, so the press alone must not snap. The drag of 1.5
    // degrees, about 0.026, leaves about 0.034 and does.
    tutorial.arrowsPan = controller->AimingState()->targetPan() - 0.06f;
    Press();
    EXPECT_EQ(tutorial.count(A::CueOverRightDirection), 0);
    MouseBy({4.0f, 0.0f});  // 1.5 degrees: within the arrows' reach
    EXPECT_FLOAT_EQ(controller->AimingState()->targetPan(), tutorial.arrowsPan);
    EXPECT_EQ(tutorial.count(A::CueOverRightDirection), 1);
    EXPECT_EQ(tutorial.count(A::AimingProcessed), 1);
    Release();
    Frame(Engine::InputEvent::Scroll(1.0f));
    EXPECT_EQ(tutorial.count(A::ZoomProcessed), 1);

    controller->Tilt();
    Press();
    // The drag goes in small moves because both outcomes are expected: some moves end outside the
    // margin around 45 degrees and raise the missed action, and a later one ends inside and snaps.
    for (int i = 0; i < 7; ++i) MouseBy({0.0f, 10.0f});  // towards 42 degrees and more
    Release();
    EXPECT_FLOAT_EQ(cue().tiltMem(), 45.0f * kDeg);
    EXPECT_GT(tutorial.count(A::TiltToTargetAngleSet), 0);
    EXPECT_GT(tutorial.count(A::TiltToTargetAngleMissed), 0);

    controller->Aiming(false);
    cue().setTilt(0.0f);
    controller->Offset();
    Press();
    // 5.5 mouse units of 6 degrees make 0.576, which is 0.044 short of the target and within its
    // reach of 0.2, so the offset becomes exactly -0.62.
    MouseBy({0.0f, -55.0f});  // (0, -0.576)
    EXPECT_EQ(cue().offset(), glm::vec2(0.0f, -0.62f));
    EXPECT_GT(tutorial.count(A::OffsetToCorrectPointSet), 0);
    Release();

    controller->Aiming(false);
    // Enters the drag state directly, without a press on the cue as in PullCue.
    controller->CueDrag();
    Press();
    MouseBy({0.0f, -70.0f});  // 210 mm: power 0.488, shown as 0.5
    EXPECT_FLOAT_EQ(ui.power, 0.5f);
}

}  // namespace
}  // namespace KorvuTest
