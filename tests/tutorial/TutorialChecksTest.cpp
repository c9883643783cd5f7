// The four target checks of the tutorial levels and the snapping at the strike.
#include "tutorial/TutorialFixture.h"

namespace KorvuTest {
namespace {

class TutorialChecksTest : public TutorialFixture {
protected:
    // The notifications that bring level 1 (tutorial 01) or 3 (tutorial 022) to its step 4, where
    // the aim starts to count at once.
    void PassStep4(int level) {
        tutorial()->OnAimingProcessedAction.Invoke();
        tutorial()->OnGhostBallShownAction.Invoke();
        if (level == 3) tutorial()->OnCueOverRightDirectionAction.Invoke();
        ASSERT_FALSE(tutorial()->preciseWheelIsImportant());
        ASSERT_EQ(tutorial()->minTimeOnArrowsDirection(), 0.0f);
    }
    // The check asked `calls` times in a row, as the orbit asks it every frame (1/60 s each).
    bool AskDirection(float off, int calls) {
        bool result = false;
        for (int i = 0; i < calls; ++i)
            result = tutorial()->CheckCueMatchToDirectionArrows(tutorial()->directionArrowsPan() + off);
        return result;
    }
};

TEST_F(TutorialChecksTest, TheAimCountsOnTheArrowsWithTheWheelAndTimeEachLevelAndStepAsks) {
    struct Case {
        int level;  // 1..4: tutorials 01, 02, 022, 03
        const char* when;
        bool step4;
        bool wheel;
        float off;  // rad from the arrows
        int calls;
        bool counts;
    };
    const Case cases[] = {
        {1, "without the wheel", false, false, 0.0f, 90, false},
        {1, "with the wheel, for less than a second", false, true, 0.05f, 59, false},
        {1, "with the wheel, for more than a second", false, true, 0.05f, 61, true},
        {1, "after step 4, without the wheel, at once", true, false, -0.09f, 1, true},
        {1, "after step 4, beyond the tolerance", true, false, 0.11f, 1, false},
        {2, "without the wheel", false, false, 0.0f, 90, false},
        {2, "with the wheel, for less than a second", false, true, -0.09f, 59, false},
        {2, "with the wheel, for more than a second", false, true, -0.09f, 61, true},
        {2, "with the wheel, beyond the tolerance", false, true, 0.11f, 90, false},
        {3, "without the wheel", false, false, 0.0f, 90, false},
        {3, "with the wheel, for more than a second", false, true, 0.09f, 61, true},
        {3, "after step 4, without the wheel, at once", true, false, 0.09f, 1, true},
        {4, "without the wheel, at once", false, false, 0.09f, 1, true},
        {4, "with the wheel, at once", false, true, -0.09f, 1, true},
        {4, "beyond the tolerance", false, false, -0.11f, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + ": " + c.when);
        StartLevel(c.level, 1);
        if (c.step4) PassStep4(c.level);
        if (c.wheel) controller().Preciese();
        ASSERT_EQ(controller().precieseWheelMode(), c.wheel);
        EXPECT_EQ(AskDirection(c.off, c.calls), c.counts);
    }

    // Leaving the arrows starts the second over.
    StartLevel(2, 0);
    controller().Preciese();
    EXPECT_FALSE(AskDirection(0.0f, 50));
    EXPECT_FALSE(AskDirection(0.2f, 1));
    EXPECT_EQ(tutorial()->timeOnArrowsDirection(), 0.0f);
    EXPECT_FALSE(AskDirection(0.0f, 50));
}

TEST_F(TutorialChecksTest, InTheOverviewTheAimNeverCounts) {
    for (const int level : {1, 2, 3, 4}) {
        SCOPED_TRACE(level);
        StartLevel(level, 0);
        if (level == 1 || level == 3) PassStep4(level);
        game()->ChangeState(game()->AroundState(), Game::CallBackGameStateEntered([] {}));
        controller().Preciese();
        EXPECT_FALSE(AskDirection(0.0f, 90));
    }
}

// Tilt, tip offset and power: within the tolerance of the level's target, and never where the
// level has none.
TEST_F(TutorialChecksTest, TiltOffsetAndPowerCountWithinTheirTolerances) {
    constexpr float kDeg = kPi / 180.0f;
    struct Case {
        int level;
        float tilt;  // rad
        glm::vec2 offset;
        float power;
        bool tiltCounts, offsetCounts, powerCounts;
    };
    const Case cases[] = {
        // Tutorial 01: power 0.75 only.
        {1, 0.0f, {0.0f, 0.0f}, 0.46f, false, false, true},
        {1, 45.0f * kDeg, {0.0f, -0.62f}, 0.44f, false, false, false},
        {1, 0.0f, {0.0f, 0.0f}, 1.0f, false, false, true},
        // Tutorial 02: power 0.4, backspin (0, -0.62).
        {2, 0.0f, {0.0f, -0.43f}, 0.11f, false, true, true},
        {2, 0.0f, {0.0f, -0.41f}, 0.69f, false, false, true},
        {2, 0.0f, {0.15f, -0.75f}, 0.09f, false, true, false},
        {2, 0.0f, {0.0f, 0.0f}, 0.71f, false, false, false},
        // Tutorial 022: power 0.75, the same backspin.
        {3, 0.0f, {0.0f, -0.81f}, 0.46f, false, true, true},
        {3, 0.0f, {0.0f, -0.83f}, 0.44f, false, false, false},
        // Tutorial 03: power 0.6, 45 degrees, (-0.51, -0.47).
        {4, 45.0f * kDeg + 0.049f, {-0.32f, -0.47f}, 0.31f, true, true, true},
        {4, 45.0f * kDeg - 0.049f, {-0.51f, -0.66f}, 0.89f, true, true, true},
        {4, 45.0f * kDeg + 0.051f, {-0.30f, -0.47f}, 0.29f, false, false, false},
        {4, 45.0f * kDeg - 0.051f, {-0.51f, -0.68f}, 0.91f, false, false, false},
        {4, 0.0f, {0.0f, 0.0f}, 0.6f, false, false, true},
    };
    int started = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", tilt " << c.tilt << ", offset (" << c.offset.x
                                          << ", " << c.offset.y << "), power " << c.power);
        if (started != c.level) StartLevel(started = c.level, 0);
        EXPECT_EQ(tutorial()->CheckTiltAngleToTargetValue(c.tilt), c.tiltCounts);
        EXPECT_EQ(tutorial()->CheckOffsetToTargetPoint(c.offset), c.offsetCounts);
        EXPECT_EQ(tutorial()->CheckPowerToTargetValue(c.power), c.powerCounts);
    }
}

// A strike close to the targets goes off with the targets themselves: the cue ball leaves exactly
// as from a stroke with every value on its target; one outside a window keeps its own value.
TEST_F(TutorialChecksTest, TheStrikeSnapsWhatIsCloseOntoTheTargets) {
    struct Stroke {
        float panOff;  // rad from the arrows
        float tiltOff; // rad from the target tilt
        glm::vec2 offsetOff;
        float power;
    };
    // The cue ball's velocity and spin just after the strike.
    const auto strike = [this](int level, const Stroke& s) {
        StartLevel(level, 1);
        if (level == 1) {
            tutorial()->OnAimingProcessedAction.Invoke();
            tutorial()->OnGhostBallShownAction.Invoke();
        }
        TutorialGameBase& t = *tutorial();
        GameCore::Cue::CueBase& cue = *core().cue();
        cue.setPan(t.directionArrowsPan() + s.panOff);
        if (t.targetTilt() > 0.0f) cue.setTilt(t.targetTilt() + s.tiltOff);
        if (level >= 3) cue.Offset(t.targetOffsetPoint() + s.offsetOff);
        t.Hit(s.power);
        const auto& state = balls().ball(0).body().currentState;
        return std::pair{state.linVelocity, state.rotVelocity};
    };
    struct Case {
        int level;
        Stroke close, onTarget;
        bool snapped;
    };
    const Case cases[] = {
        {1, {0.08f, 0.0f, {}, 0.46f}, {0.0f, 0.0f, {}, 0.75f}, true},
        {1, {0.0f, 0.0f, {}, 1.0f}, {0.0f, 0.0f, {}, 0.75f}, true},
        {1, {0.0f, 0.0f, {}, 0.44f}, {0.0f, 0.0f, {}, 0.75f}, false},
        {2, {0.0f, 0.0f, {}, 0.11f}, {0.0f, 0.0f, {}, 0.4f}, true},
        {2, {0.0f, 0.0f, {}, 0.69f}, {0.0f, 0.0f, {}, 0.4f}, true},
        {2, {0.0f, 0.0f, {}, 0.72f}, {0.0f, 0.0f, {}, 0.4f}, false},
        {3, {0.0f, 0.0f, {0.1f, 0.12f}, 0.95f}, {0.0f, 0.0f, {}, 0.75f}, true},
        {3, {0.0f, 0.0f, {0.0f, 0.25f}, 0.75f}, {0.0f, 0.0f, {}, 0.75f}, false},
        {4, {-0.09f, 0.04f, {0.12f, -0.1f}, 0.31f}, {0.0f, 0.0f, {}, 0.6f}, true},
        {4, {0.0f, 0.0f, {}, 0.89f}, {0.0f, 0.0f, {}, 0.6f}, true},
        {4, {0.0f, 0.06f, {}, 0.6f}, {0.0f, 0.0f, {}, 0.6f}, false},
        {4, {0.11f, 0.0f, {}, 0.6f}, {0.0f, 0.0f, {}, 0.6f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", power " << c.close.power << ", pan "
                                          << c.close.panOff << ", tilt " << c.close.tiltOff);
        const auto reference = strike(c.level, c.onTarget);
        const auto close = strike(c.level, c.close);
        EXPECT_EQ(close == reference, c.snapped);
        EXPECT_GT(glm::length(close.first), 100.0f);
    }
}

}  // namespace
}  // namespace KorvuTest
