#include <algorithm>

#include "TrainingFixture.h"

namespace KorvuTest {
namespace {

constexpr const char* kStopLine = "==============================Core onPhysicsStopped";

int CountLinesEndingWith(const std::string& tail) {
    int n = 0;
    for (const auto& line : Engine::Debug::CapturedLines())
        if (line.text.size() >= tail.size() && line.text.compare(line.text.size() - tail.size(), tail.size(), tail) == 0)
            ++n;
    return n;
}

class TrainingShotTest : public TrainingFixture {};

// Break placement, aim, strike with the mouse, watch, judge, and the next aim: one stop
// notification and one stop line for the shot, on both ways of choosing the next cue ball.
TEST_F(TrainingShotTest, WholeShotFromTheBreakPlacementToTheNextShot) {
    struct Case {
        bool autoSelect;
        const char* next;
    };
    for (const Case c : {Case{true, "Aiming"}, Case{false, "Select Cueball"}}) {
        SCOPED_TRACE(c.autoSelect ? "cue ball chosen by the game" : "cue ball tapped by the player");
        SetUp();
        Managers::Settings::setCueballAutoSelect(c.autoSelect);
        StartTraining();
        EXPECT_TRUE(Engine::Debug::HasLineContaining("TrainingGame: OnCoreReady"));
        EXPECT_EQ(game()->currentState(), game()->DragState());
        EXPECT_FALSE(ui.timeBackEnabled);
        EXPECT_EQ(ui.timeBacksShown, 3);

        ConfirmBreakPlacement();
        EXPECT_EQ(game()->currentState(), game()->AimingState());
        EXPECT_EQ(controller().currentState(), controller().AimingState());
        EXPECT_TRUE(core().cue()->visible());
        const glm::vec3 cueballBefore = balls().ball(balls().cueballIndex()).body().position();

        Engine::Debug::ClearCaptured();
        ShootAndWait(300.0f, c.next);
        EXPECT_EQ(stops, 1);
        EXPECT_EQ(CountLinesEndingWith(kStopLine), 1);
        EXPECT_EQ(game()->hitCounter(), 1);
        EXPECT_TRUE(ui.timeBackEnabled);
        EXPECT_FALSE(core().firstHitInGame());
        EXPECT_GT(glm::length(balls().ball(0).body().position() - cueballBefore), 1.0f);
        // Training puts every potted or escaped ball back: nothing stays off the table.
        EXPECT_TRUE(balls().ballsPocket().empty());
        EXPECT_TRUE(balls().ballsOut().empty());

        if (c.autoSelect) {
            EXPECT_EQ(balls().cueballIndex(), balls().GetNearestBall());
        } else {
            // The player taps the ball to strike next.
            const int chosen = balls().ballsOnTable().back();
            TapBall(chosen);
            ASSERT_TRUE(WaitLabel("Aiming")) << game()->stateLabel();
            EXPECT_EQ(balls().cueballIndex(), chosen);
        }
        backend.RunFrames(60);
        EXPECT_EQ(stops, 1);  // nothing more after the balls came to rest
        TearDown();
    }
}

// Z and X open the tilt and offset screens without confirm buttons while held; letting go
// returns to aiming in place.
TEST_F(TrainingShotTest, HeldKeysEnterTiltAndOffsetAndReleaseReturnsToAiming) {
    StartTraining();
    ConfirmBreakPlacement();
    struct Case {
        Engine::Key key;
        Game::GameBaseState* (GameBase::*state)() const;
        const char* label;
        GameCore::Controllers::ControllerBaseState* (GameCore::Controllers::PlayerController::*controllerState)() const;
    };
    const Case cases[] = {
        {Engine::Key::Z, &GameBase::TiltState, "Tilt", &GameCore::Controllers::PlayerController::TiltState},
        {Engine::Key::X, &GameBase::OffsetState, "Offset Keyboard",
         &GameCore::Controllers::PlayerController::OffsetState},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ui.lastConfirmButtons = true;
        Frame(Engine::InputEvent::KeyDown(c.key));
        EXPECT_EQ(game()->currentState(), (game()->*c.state)());
        EXPECT_EQ(game()->stateLabel(), c.label);
        EXPECT_EQ(controller().currentState(), (controller().*c.controllerState)());
        EXPECT_FALSE(ui.lastConfirmButtons);
        backend.RunFrames(5);  // held: stays
        EXPECT_EQ(game()->currentState(), (game()->*c.state)());
        Frame(Engine::InputEvent::KeyUp(c.key));
        EXPECT_EQ(game()->currentState(), game()->AimingState());
        EXPECT_EQ(game()->stateLabel(), "Aiming");
        EXPECT_EQ(controller().currentState(), controller().AimingState());
    }
}

// The interface's toggles: in and out, the offset toggle telling which way it went.
TEST_F(TrainingShotTest, InterfaceTogglesLeaveTheModeWhenAlreadyInIt) {
    StartTraining();
    ConfirmBreakPlacement();
    EXPECT_TRUE(game()->OnOffsetModeToggle());
    EXPECT_EQ(game()->stateLabel(), "Offset");
    EXPECT_TRUE(ui.lastConfirmButtons);
    EXPECT_FALSE(game()->OnOffsetModeToggle());
    EXPECT_EQ(game()->currentState(), game()->AimingState());
    game()->OnTiltModeToggle();
    EXPECT_EQ(game()->currentState(), game()->TiltState());
    game()->OnTiltModeToggle();
    EXPECT_EQ(game()->currentState(), game()->AimingState());
}

// At the first strike of a game the cue ball cannot be changed by tapping another ball.
TEST_F(TrainingShotTest, CueBallChangeWaitsForTheFirstShotToStop) {
    StartTraining();
    ConfirmBreakPlacement();
    const int cueball = balls().cueballIndex();
    const int other = balls().ballsOnTable().back();
    ASSERT_NE(other, cueball);
    TapBall(other);
    backend.RunFrames(60);
    EXPECT_EQ(balls().cueballIndex(), cueball);

    ShootAndWait(300.0f);
    const int now = balls().cueballIndex();
    // The ball standing farthest from every other, so no ball in front hides it from the tap.
    int target = -1;
    float bestGap = -1.0f;
    for (int i : balls().ballsOnTable()) {
        if (i == now) continue;
        float gap = 1e9f;
        for (int j : balls().ballsOnTable())
            if (j != i)
                gap = std::min(gap, glm::distance(balls().ball(i).body().position(), balls().ball(j).body().position()));
        if (gap > bestGap) bestGap = gap, target = i;
    }
    ASSERT_GE(target, 0);
    TapBall(target);
    ASSERT_TRUE(WaitLabel("Aiming")) << game()->stateLabel();
    EXPECT_EQ(balls().cueballIndex(), target);
}

}  // namespace
}  // namespace KorvuTest
