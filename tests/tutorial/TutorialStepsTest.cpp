// Each tutorial level's chain of steps, followed through the player's own mouse and keys: the
// panels shown and hidden in order, the step events (once where the level guards them, again where
// it does not), and the level won at the end by the stroke the panels led to.
#include "tutorial/TutorialFixture.h"

namespace KorvuTest {
namespace {

using History = std::vector<std::string>;

class TutorialStepsTest : public TutorialFixture {
protected:
    void StartLevel(int number, int tableSize) {
        TutorialFixture::StartLevel(number, tableSize);
        seen = 0;
    }
    // The panel changes since the last call.
    History NewChanges() {
        const History& all = panels().history();
        History out(all.begin() + static_cast<long>(seen), all.end());
        seen = all.size();
        return out;
    }
    // How often the tutorial event `name` was sent in this run.
    int Sent(const std::string& name) const {
        int n = 0;
        for (const SinkLine& l : ReadAnalyticsSink(dir)) n += l.event == name ? 1 : 0;
        return n;
    }
    // The offset-mode and tilt-mode buttons of the interface.
    void OffsetButton() { game()->OnOffsetModeToggle(); }
    // Lets the pulled cue go and waits for the strike to reach the ball.
    void LetGoUntilStruck() {
        LetGo();
        ASSERT_TRUE(backend.RunUntil([this] { return game()->hitCounter() == 1; }, 120));
    }
    void Strike(float power) {
        PullPower(power);
        LetGoUntilStruck();
    }
    bool Won() { return WaitLabel("Win", 60 * 60); }

    size_t seen = 0;
};

TEST_F(TutorialStepsTest, FirstLevelAimPowerThenAroundAndZoomWhileTheBallsRun) {
    StartLevel(1, 1);
    EXPECT_EQ(NewChanges(), (History{"show Aiming"}));
    EXPECT_EQ(Sent("TUTORIAL_01_STARTED"), 1);
    EXPECT_EQ(Sent("GOAL_GAME_STARTED"), 0);

    // The first drag, and the aim line meeting ball 1 on the way to the arrows: the fine-aim step
    // is passed at once, and from then on the aim snaps onto the arrows without the wheel.
    Managers::Settings::setTutorialAimingDone(true);
    DragAim(offArrows());
    EXPECT_EQ(NewChanges(), (History{"hide Aiming", "show SetPower"}));
    EXPECT_FALSE(Managers::Settings::tutorialAimingDone());
    for (const char* e : {"TUTORIAL_01_AIMING_DONE", "TUTORIAL_01_AIMED_TO_ARROWS", "TUTORIAL_01_PRECISE_AIMING_DONE"})
        EXPECT_EQ(Sent(e), 1) << e;
    EXPECT_NEAR(offArrows(), 0.0f, 1e-3f);
    // Every frame's turn within the tolerance lands on the arrows; a quicker one leaves them.
    DragAim(0.3f);
    EXPECT_EQ(aimPan(), tutorial()->directionArrowsPan());
    Press();
    MouseBy({-30.0f, 0.0f});
    Release();
    EXPECT_NEAR(offArrows(), -30.0f * 0.375f / kRadToDeg, 1e-4f);
    DragAim(offArrows() + 0.05f);
    EXPECT_EQ(aimPan(), tutorial()->directionArrowsPan());
    EXPECT_EQ(Sent("TUTORIAL_01_AIMING_DONE"), 1);

    PullPower(0.9f);
    EXPECT_EQ(NewChanges(), (History{"finger off"}));
    LetGoUntilStruck();
    EXPECT_EQ(NewChanges(), (History{"hide all"}));
    EXPECT_EQ(Sent("TUTORIAL_01_HIT_DONE"), 1);

    // The overview: look round, then zoom; the gestures' 3D finger shows only out of the top view.
    ASSERT_TRUE(WaitLabel("Around", 300)) << game()->stateLabel() << " after " << backend.framesRun();
    EXPECT_EQ(NewChanges(), (History{"show Around"}));
    EXPECT_TRUE(panels().aroundGestureShown());
    game()->setTopViewIsActive(true);
    EXPECT_FALSE(panels().aroundGestureShown());
    game()->setTopViewIsActive(false);
    EXPECT_TRUE(panels().aroundGestureShown());
    Press();
    MouseBy({30.0f, 0.0f});
    Release();
    EXPECT_EQ(NewChanges(), (History{"hide Around", "show Zoom"}));
    Frame(Engine::InputEvent::Scroll(1.0f));
    EXPECT_EQ(NewChanges(), (History{"hide Zoom"}));
    Frame(Engine::InputEvent::Scroll(-1.0f));
    EXPECT_TRUE(NewChanges().empty());

    ASSERT_TRUE(Won()) << game()->stateLabel();
    EXPECT_EQ(Sent("TUTORIAL_01_COMPLETED"), 1);
    EXPECT_EQ(Sent("AVERAGE_FPS"), 1);
    EXPECT_TRUE(Managers::Settings::tutorialComplete());
}

TEST_F(TutorialStepsTest, SecondLevelTheAimCountsOnlyWithTheWheelHeldForASecond) {
    StartLevel(2, 0);
    EXPECT_EQ(NewChanges(), (History{"show PreciseAiming"}));
    EXPECT_EQ(Sent("TUTORIAL_02_STARTED"), 1);
    EXPECT_EQ(Sent("TUTORIAL_02_AIMING_DONE"), 1);

    // A plain drag onto the arrows does not count, nor does the wheel held for half a second.
    DragAim(offArrows() + 0.03f);
    EXPECT_TRUE(NewChanges().empty());
    EXPECT_NEAR(offArrows(), -0.03f, 1e-3f);
    WheelAim(-0.01f, 0.5f);
    EXPECT_TRUE(NewChanges().empty());
    WheelAim(0.0f, 1.2f);
    EXPECT_EQ(NewChanges(), (History{"hide PreciseAiming", "show SetPower"}));
    EXPECT_EQ(aimPan(), tutorial()->directionArrowsPan());

    Strike(0.6f);
    EXPECT_EQ(NewChanges(), (History{"finger off", "hide all"}));
    EXPECT_EQ(Sent("TUTORIAL_02_HIT_DONE"), 1);
    ASSERT_TRUE(Won()) << game()->stateLabel();
    EXPECT_EQ(Sent("TUTORIAL_02_COMPLETED"), 1);
    EXPECT_EQ(Sent("AVERAGE_FPS"), 0);
    EXPECT_FALSE(Managers::Settings::tutorialComplete());
}

// Tutorial 022: its events have no once-guard, so a step that runs again sends its event again.
TEST_F(TutorialStepsTest, DrawLevelAimFineAimBackspinAndPower) {
    StartLevel(3, 1);
    EXPECT_EQ(NewChanges(), (History{"show Aiming"}));
    EXPECT_EQ(Sent("TUTORIAL_02_STARTED"), 1);

    DragAim(offArrows() - 0.05f);
    EXPECT_EQ(NewChanges(), (History{"hide Aiming", "show PreciseAiming"}));
    EXPECT_TRUE(Managers::Settings::tutorialAimingDone());
    EXPECT_EQ(Sent("TUTORIAL_02_AIMING_DONE"), 1);
    WheelAim(0.02f, 1.2f);
    EXPECT_EQ(NewChanges(), (History{"hide PreciseAiming", "show OffsetMode"}));
    EXPECT_EQ(Sent("TUTORIAL_02_PRECISE_AIMING_DONE"), 1);
    EXPECT_FALSE(tutorial()->preciseWheelIsImportant());

    OffsetButton();
    EXPECT_EQ(game()->currentState(), game()->OffsetState());
    EXPECT_EQ(NewChanges(), (History{"toggle root", "hide OffsetMode", "show OffsetToTargetPoint"}));
    EXPECT_EQ(Sent("TUTORIAL_02_OFFSET_MODE_OPENED"), 1);
    // Down to the backspin point, off it again, and back.
    const float down = -0.62f / kModePixel;
    ModeDrag({0.0f, down});
    EXPECT_EQ(NewChanges(), (History{"hide OffsetToTargetPoint", "show OffsetConfirm"}));
    EXPECT_EQ(core().cue()->offset(), tutorial()->targetOffsetPoint());
    ModeDrag({0.0f, -down / 2.0f});
    EXPECT_EQ(NewChanges(), (History{"show OffsetToTargetPoint", "hide OffsetConfirm"}));
    ModeDrag({0.0f, down / 2.0f});
    EXPECT_EQ(NewChanges(), (History{"hide OffsetToTargetPoint", "show OffsetConfirm"}));
    EXPECT_EQ(Sent("TUTORIAL_02_OFFSET_MODE_OPENED"), 2);
    EXPECT_EQ(Sent("TUTORIAL_02_OFFSET_SET"), 2);

    OffsetButton();
    EXPECT_EQ(game()->currentState(), game()->AimingState());
    EXPECT_EQ(NewChanges(), (History{"toggle root", "hide OffsetConfirm", "show SetPower"}));
    EXPECT_EQ(Sent("TUTORIAL_02_OFFSET_CONFIRMED"), 1);
    EXPECT_TRUE(panels().rootShown());

    Strike(0.95f);
    EXPECT_EQ(NewChanges(), (History{"finger off", "hide all"}));
    ASSERT_TRUE(Won()) << game()->stateLabel();
    EXPECT_EQ(balls().ball(0).pocketNumber(), TutorialGameBase::RIGHT_MIDDLE_POCKET);
    EXPECT_EQ(balls().ball(1).pocketNumber(), TutorialGameBase::LEFT_MIDDLE_POCKET);
    EXPECT_EQ(Sent("TUTORIAL_02_COMPLETED"), 1);
    EXPECT_EQ(Sent("TUTORIAL_02_HIT_DONE"), 0);
}

// Tutorial 03 guards every step event: sent the first time only.
TEST_F(TutorialStepsTest, MasseLevelAimTiltOffsetAndPowerWithEachEventOnce) {
    StartLevel(4, 0);
    EXPECT_EQ(NewChanges(), (History{"show Aiming"}));
    EXPECT_EQ(Sent("TUTORIAL_03_STARTED"), 1);

    // The aim counts at once, without the wheel.
    DragAim(offArrows() - 0.05f);
    DragAim(0.04f);
    EXPECT_EQ(NewChanges(), (History{"hide Aiming", "show TiltMode"}));
    EXPECT_EQ(aimPan(), tutorial()->directionArrowsPan());
    EXPECT_EQ(Sent("TUTORIAL_03_AIMING_DONE"), 1);

    // Z held: the tilt mode; the cue up to 45 degrees, where it snaps.
    Key(Engine::Key::Z, true);
    EXPECT_EQ(game()->currentState(), game()->TiltState());
    EXPECT_EQ(NewChanges(), (History{"toggle root", "hide TiltMode", "show TiltToTargetAngle"}));
    ModeDrag({0.0f, 45.0f * kPi / 180.0f / kModePixel});
    EXPECT_EQ(NewChanges(), (History{"hide TiltToTargetAngle", "show TiltConfirm"}));
    EXPECT_EQ(core().cue()->tilt(), tutorial()->targetTilt());
    // A jump off 45 degrees brings the target panel back; back on it, the confirm panel.
    Press();
    MouseBy({0.0f, 10.0f});
    Release();
    EXPECT_EQ(NewChanges(), (History{"show TiltToTargetAngle", "hide TiltConfirm"}));
    ModeDrag({0.0f, -6.0f});
    EXPECT_EQ(NewChanges(), (History{"hide TiltToTargetAngle", "show TiltConfirm"}));
    EXPECT_EQ(Sent("TUTORIAL_03_TILT_MODE_OPENED"), 1);
    EXPECT_EQ(Sent("TUTORIAL_03_TILT_SET"), 1);
    Key(Engine::Key::Z, false);
    EXPECT_EQ(game()->currentState(), game()->AimingState());
    EXPECT_EQ(NewChanges(), (History{"toggle root", "hide TiltConfirm", "show OffsetMode"}));
    EXPECT_EQ(Sent("TUTORIAL_03_TILT_CONFIRMED"), 1);

    // The offset button: low on the left.
    OffsetButton();
    EXPECT_EQ(NewChanges(), (History{"toggle root", "hide OffsetMode", "show OffsetToTargetPoint"}));
    ModeDrag(tutorial()->targetOffsetPoint() / kModePixel);
    EXPECT_EQ(NewChanges(), (History{"hide OffsetToTargetPoint", "show OffsetConfirm"}));
    ModeDrag({0.0f, 30.0f});
    ModeDrag({0.0f, -30.0f});
    EXPECT_EQ(NewChanges(), (History{"show OffsetToTargetPoint", "hide OffsetConfirm", "hide OffsetToTargetPoint",
                                     "show OffsetConfirm"}));
    EXPECT_EQ(Sent("TUTORIAL_03_OFFSET_MODE_OPENED"), 1);
    EXPECT_EQ(Sent("TUTORIAL_03_OFFSET_SET"), 1);
    OffsetButton();
    EXPECT_EQ(NewChanges(), (History{"toggle root", "hide OffsetConfirm", "show SetPower"}));
    EXPECT_EQ(Sent("TUTORIAL_03_OFFSET_CONFIRMED"), 1);

    Strike(0.4f);
    EXPECT_EQ(NewChanges(), (History{"finger off", "hide all"}));
    EXPECT_FALSE(tutorial()->directionArrows()->activeSelf());
    EXPECT_EQ(Sent("TUTORIAL_03_HIT_DONE"), 1);
    ASSERT_TRUE(Won()) << game()->stateLabel();
    EXPECT_EQ(Sent("TUTORIAL_03_COMPLETED"), 1);
    for (const char* e : {"TUTORIAL_03_AIMING_DONE", "TUTORIAL_03_TILT_MODE_OPENED", "TUTORIAL_03_TILT_SET",
                          "TUTORIAL_03_TILT_CONFIRMED", "TUTORIAL_03_OFFSET_MODE_OPENED", "TUTORIAL_03_OFFSET_SET",
                          "TUTORIAL_03_OFFSET_CONFIRMED"})
        EXPECT_EQ(Sent(e), 1) << e;
}

// Leaving the tilt mode short of 45 degrees still completes the tilt step, with the tilt button
// as well as the key; the offset key opens the offset step as the button does.
TEST_F(TutorialStepsTest, MasseLevelLeavingTheTiltModeEarlyStillMovesOn) {
    StartLevel(4, 1);
    DragAim(offArrows());
    NewChanges();
    game()->OnTiltModeToggle();
    ModeDrag({0.0f, 20.0f * kPi / 180.0f / kModePixel});
    EXPECT_EQ(NewChanges(), (History{"toggle root", "hide TiltMode", "show TiltToTargetAngle"}));
    game()->OnTiltModeToggle();
    EXPECT_EQ(NewChanges(), (History{"toggle root", "hide TiltToTargetAngle", "show OffsetMode"}));
    EXPECT_EQ(Sent("TUTORIAL_03_TILT_CONFIRMED"), 1);
    EXPECT_EQ(Sent("TUTORIAL_03_TILT_SET"), 0);

    Key(Engine::Key::X, true);
    EXPECT_EQ(game()->currentState(), game()->OffsetState());
    EXPECT_EQ(NewChanges(), (History{"toggle root", "hide OffsetMode", "show OffsetToTargetPoint"}));
    Key(Engine::Key::X, false);
    EXPECT_EQ(game()->currentState(), game()->AimingState());
    // Letting X go confirms the offset, on the target or not.
    EXPECT_EQ(NewChanges(), (History{"toggle root", "hide OffsetToTargetPoint", "show SetPower"}));
    EXPECT_EQ(Sent("TUTORIAL_03_OFFSET_CONFIRMED"), 1);
}

}  // namespace
}  // namespace KorvuTest
