/*
 * Drives the static Input class with hand-made events and checks what its queries report frame by
 * frame. Events go in through Input::Submit and take effect at the next Input::Update, so a test
 * submits, updates, then queries. Pressed and released flags, axis values and touch phases
 * describe the latest update alone, while held buttons, the pointer position and fingers still
 * down carry over. Mouse and touch can each stand in for the other, and two settings switch these
 * directions separately.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Application.h"
#include "engine/Input.h"

namespace Korvu::Engine {
namespace {

// Input is static, so its state and settings would leak from one test into the next. The fixture
// puts the same known values back both before and after each test.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::setMouseEmulatesTouch(false);
        Input::setTouchesEmulateMouse(true);
        // With a scale of 0.1, ten pixels of movement or ten scroll steps give an axis value of 1.
        Input::setMouseAxisScale(0.1f);
        Input::setScrollAxisScale(0.1f);
    }
    void TearDown() override { SetUp(); }

    // Submits `events` and runs one input update.
    static void Frame(std::initializer_list<InputEvent> events = {}) {
        // Submission order matters, since later events build on earlier ones. An empty list still
        // runs an update, and that is what ends the previous frame's edges and movement.
        for (const auto& e : events) Input::Submit(e);
        Input::Update();
    }
};

TEST_F(InputTest, KeyHeldDownAndUpAcrossFrames) {
    struct Expect {
        bool held, down, up;
    };
    // Each row holds the events of one frame and the state expected after its update. Rows build
    // on each other: the third row's KeyDown counts as a repeat only because the key is still held
    // from the first.
    std::vector<std::pair<std::vector<InputEvent>, Expect>> frames = {
        {{InputEvent::KeyDown(Key::Space)}, {true, true, false}},
        {{}, {true, false, false}},
        {{InputEvent::KeyDown(Key::Space)}, {true, false, false}},  // key repeat is not a new press
        {{InputEvent::KeyUp(Key::Space)}, {false, false, true}},
        {{}, {false, false, false}},
        {{InputEvent::KeyDown(Key::Space), InputEvent::KeyUp(Key::Space)}, {false, true, true}},  // a tap within a frame
        {{}, {false, false, false}},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        for (const auto& e : frames[i].first) Input::Submit(e);
        Input::Update();
        SCOPED_TRACE(i);
        EXPECT_EQ(Input::IsKeyHeld(Key::Space), frames[i].second.held);
        EXPECT_EQ(Input::WasKeyPressed(Key::Space), frames[i].second.down);
        EXPECT_EQ(Input::WasKeyReleased(Key::Space), frames[i].second.up);
        // Events for one key must not show up on another.
        EXPECT_FALSE(Input::IsKeyHeld(Key::LeftShift));
    }
}

TEST_F(InputTest, KeyNamesRoundTrip) {
    for (Key k : {Key::A, Key::Z, Key::Alpha0, Key::Alpha9, Key::Escape, Key::Return, Key::LeftShift, Key::F12}) {
        auto back = KeyFromName(KeyName(k));
        ASSERT_TRUE(back.has_value()) << KeyName(k);
        EXPECT_EQ(*back, k);
    }
    // Both names give an empty optional, so a caller has to test the result before dereferencing
    // it.
    EXPECT_FALSE(KeyFromName("Shift").has_value());
    EXPECT_FALSE(KeyFromName("None").has_value());
}

TEST_F(InputTest, MouseAxesFollowMovementOfTheFrameOnly) {
    // Sets the starting point from which the next frame's movement is measured.
    Frame({InputEvent::MouseMove({100, 100})});
    // Moves within a frame add up: from (100, 100) to (130, 90) is 30 and -10 px, which scale to
    // 3.0 and -1.0. Two scroll steps give 0.2.
    Frame({InputEvent::MouseMove({110, 95}), InputEvent::MouseMove({130, 90}), InputEvent::Scroll(2)});
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);  // 30 px * 0.1
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(130, 90));

    // Without new events the axes fall back to zero, because they hold a frame's movement and not
    // a position.
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);

    // A press that places the pointer is a jump, not a movement.
    InputEvent down = InputEvent::MouseDown(0);
    // The position goes together with hasPosition. Counted as movement, the step from x = 130 to x
    // = 500 would read as 37 on "Mouse X".
    down.position = {500, 500};
    down.hasPosition = true;
    Frame({down});
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_TRUE(Input::WasMouseButtonPressed(0));
    EXPECT_TRUE(Input::IsMouseButtonHeld(0));
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(500, 500));
}

TEST_F(InputTest, TouchPhasesAndDeltas) {
    // A new touch has no earlier position to compare with, so its delta is zero.
    Frame({InputEvent::TouchDown(3, {10, 10})});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::touch(0).fingerId, 3);
    EXPECT_EQ(Input::touch(0).deltaPosition, glm::vec2(0.0f));

    // The delta is taken from the position of the previous frame: (14, 7) minus (10, 10) is (4,
    // -3).
    Frame({InputEvent::TouchMove(3, {14, 7})});
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::touch(0).deltaPosition, glm::vec2(4, -3));

    Frame();
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::touch(0).deltaPosition, glm::vec2(0.0f));

    // A lifted finger stays listed for the frame of its release, still with its last movement of
    // (15 - 14, 7 - 7). The new finger is therefore second.
    Frame({InputEvent::TouchDown(5, {50, 50}), InputEvent::TouchUp(3, {15, 7})});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::touch(0).deltaPosition, glm::vec2(1, 0));
    EXPECT_EQ(Input::touch(1).phase, TouchPhase::Began);

    // Finger 3 has left the list by now, so finger 5 moves from index 1 to index 0. An index is
    // good for one frame only; fingerId is what follows a finger.
    Frame({InputEvent::TouchCancel(5)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).fingerId, 5);
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Canceled);

    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameIsSeenAsBeganThenEnded) {
    Frame({InputEvent::TouchDown(0, {20, 30}), InputEvent::TouchUp(0, {20, 30})});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began);
    // A touch reports a single phase per frame, so the release is held back and delivered by the
    // next update even though no event arrives.
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FirstTouchHoldsMouseButtonZeroAndDrivesTheAxes) {
    Frame({InputEvent::TouchDown(0, {100, 100})});
    EXPECT_TRUE(Input::WasMouseButtonPressed(0));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);  // touching down is not a movement
    // Finger 0 moves 20 px, giving 2.0 on the axis. The 600 px of finger 1 would swamp that if it
    // were counted.
    Frame({InputEvent::TouchDown(1, {300, 300}), InputEvent::TouchMove(0, {120, 100}),
           InputEvent::TouchMove(1, {900, 300})});
    EXPECT_TRUE(Input::IsMouseButtonHeld(0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);  // only the first finger counts
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(120, 100));
    Frame({InputEvent::TouchUp(0, {120, 100})});
    EXPECT_TRUE(Input::WasMouseButtonReleased(0));
    EXPECT_FALSE(Input::IsMouseButtonHeld(0));

    // With the emulation off, a touch must leave the mouse button alone. The empty frame first
    // lets the ended touch drop out of the list.
    Input::setTouchesEmulateMouse(false);
    Frame();
    Frame({InputEvent::TouchDown(2, {10, 10})});
    EXPECT_FALSE(Input::IsMouseButtonHeld(0));
}

TEST_F(InputTest, MouseEmulatesOneTouchOnlyWhenAsked) {
    InputEvent down = InputEvent::MouseDown(0);
    Frame({InputEvent::MouseMove({40, 40}), down});
    EXPECT_EQ(Input::touchCount(), 0);
    // Releases the button so that the press below is a new one, made after the setting has
    // changed.
    Frame({InputEvent::MouseUp(0)});

    Input::setMouseEmulatesTouch(true);
    // This press carries no position, so the emulated touch starts at the last known pointer
    // position, (40, 40).
    Frame({InputEvent::MouseDown(0)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::touch(0).position, glm::vec2(40, 40));
    Frame({InputEvent::MouseMove({45, 40})});
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::touch(0).deltaPosition, glm::vec2(5, 0));
    Frame({InputEvent::MouseDown(1)});  // other buttons make no touch
    EXPECT_EQ(Input::touchCount(), 1);
    Frame({InputEvent::MouseUp(0)});
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MobileFlagComesFromTheApplication) {
    // Input reads the flag from Application, so a change is visible without an update. The test
    // ends with the flag false for those that follow.
    Application::SetMobilePlatform(true);
    EXPECT_TRUE(Input::isMobilePlatform());
    Application::SetMobilePlatform(false);
    EXPECT_FALSE(Input::isMobilePlatform());
}

}  // namespace
}  // namespace Korvu::Engine
