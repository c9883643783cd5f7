/*
 * Drives the player controller through whole camera moves and compares the outcome with numbers
 * worked out from the table length. A test usually waits for the overview or the aiming state,
 * sends input a frame at a time and lets the orbit settle, then reads either the orbit's goal
 * (targetPan, targetRadius) or the camera itself. Callbacks are counted in local integers, which
 * shows both that a move reported its end and that it did so just once. Positions and radii are in
 * millimetres, pan and tilt in radians.
 */
#include <algorithm>

#include "ControllerFixture.h"

namespace KorvuTest {
namespace {

class PlayerControllerTest : public ControllerFixture {};

// The tolerance is absolute and applies to each component. An eps of 0 demands equal values, which
// is how tests show that the camera did not move at all.
void ExpectVec(const glm::vec3& a, const glm::vec3& b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The expected angle is 28 degrees up to a radius of 2000, then grows in a straight line to 34 at
// 1.5 table lengths. For a length of 3000 the span is 4500 - 2000 = 2500, so a radius of 3250
// gives 28 + 6 * 0.5 = 31. The length must exceed 1333.3, or the divisor is no longer positive.
float FieldOfViewFor(float radius, float length) {
    return 28.0f + 6.0f * std::clamp(std::max(radius - 2000.0f, 0.0f) / (1.5f * length - 2000.0f), 0.0f, 1.0f);
}

TEST_F(PlayerControllerTest, CoreFactoryPutsAnIdleControllerOnTheMainCamera) {
    EXPECT_EQ(cameraObject->GetComponent<PlayerController>(), controller);
    EXPECT_EQ(controller->core(), core);
    EXPECT_EQ(controller->currentState(), controller->IdleState());
    EXPECT_EQ(controller->stateLabel(), "Idle");
    ExpectVec(controller->cameraPositionInKorvuUnits(), {0.0f, 400.0f, -3000.0f}, 0.0f);
    ExpectVec(controller->targetPositionInKorvuUnits(), glm::vec3(0.0f), 0.0f);
    ExpectVec(controller->cameraOnBallPositionInKorvuUnits(), {0.0f, 400.0f - R, 2000.0f}, 0.0f);
    // The core reads the camera through the controller.
    ExpectVec(core->cameraPositionInKorvuUnits(), {0.0f, 400.0f, -3000.0f}, 0.0f);
    // The radius is the distance from camera to target, here the origin: the root of 9,160,000,
    // about 3026.5.
    EXPECT_FLOAT_EQ(core->cameraRadius(), std::sqrt(400.0f * 400.0f + 3000.0f * 3000.0f));
}

// The template's child supplies both parts of the first view: its position in metres becomes the
// target in millimetres, and its yaw turns the default camera offset. A second controller is
// initialised by hand for this, since the one from the factory was already set up without a
// template.
TEST_F(PlayerControllerTest, CueOrientationTemplateTurnsAndMovesTheFirstView) {
    Engine::GameObject* tmpl = Engine::GameObject::Create("CueOrientation");
    Engine::GameObject* child = Engine::GameObject::Create("Point", tmpl);
    child->transform().setPosition({0.5f, 0.0f, 0.2f});
    child->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    Engine::GameObject* other = Engine::GameObject::Create("Other Camera");
    auto* c = other->AddComponent<PlayerController>();
    c->Init(core, &tmpl->transform());
    // (0, 400, -3000) turned by 90 degrees is (-3000, 400, 0); the sum with the target, times 1.1.
    ExpectVec(c->targetPositionInKorvuUnits(), {500.0f, 0.0f, 200.0f}, 0.05f);
    // Worked through: (-3000, 400, 0) + (500, 0, 200) = (-2500, 400, 200), and 1.1 times that is
    // the value expected here.
    ExpectVec(c->cameraPositionInKorvuUnits(), {-2750.0f, 440.0f, 220.0f}, 0.5f);
    // With a template the on-ball height is 800 - 34 = 766 instead of 366; the distance of 2000
    // stays the same.
    ExpectVec(c->cameraOnBallPositionInKorvuUnits(), {0.0f, 800.0f - R, 2000.0f}, 0.0f);
}

TEST_F(PlayerControllerTest, AroundMovesToTheOverviewBehindTheCameraAndCallsBackOnce) {
    int calls = 0;
    controller->Around([&] { ++calls; });
    EXPECT_EQ(controller->stateLabel(), "To Around");
    EXPECT_FALSE(controller->AroundState()->stateEntered());
    // The hidden cue makes it immediate: no delay, 1.9 s of move.
    backend.RunSeconds(1.8f);
    EXPECT_EQ(calls, 0);
    // The move is checked from both sides: not finished at 1.8 s, finished shortly after, so
    // neither a shorter nor a much longer duration passes.
    ASSERT_TRUE(backend.RunUntil([&] { return calls > 0; }, 30));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(controller->stateLabel(), "Around");
    // The scene camera looked towards +z from z < 0: the overview is at the near end.
    const glm::vec3 expected(0.0f, 1000.0f, -1.25f * L);
    ExpectVec(controller->cameraPositionInKorvuUnits(), expected, 1e-2f);
    // The scene camera is read only after a further frame. It works in metres, hence the factor
    // 0.001: a height of 1000 becomes 1.
    backend.RunFrames(1);
    ExpectVec(cameraObject->transform().position(), expected * 0.001f, 1e-5f);
    EXPECT_NEAR(camera->fieldOfView(), FieldOfViewFor(glm::length(expected), L), 1e-3f);
    EXPECT_NEAR(controller->AroundState()->maxTilt(), 23.0f * kDeg, 1e-6f);
    EXPECT_NEAR(controller->AroundState()->maxRadius(), 1.5f * L, 1e-3f);

    // Entering it again: the callback at once, no move and no new entry.
    const glm::vec3 before = controller->cameraPositionInKorvuUnits();
    int again = 0;
    controller->Around([&] { ++again; });
    // No frame has run since the call, so the callback must have been made inside Around() itself.
    EXPECT_EQ(again, 1);
    EXPECT_TRUE(Entered(controller->AroundState()));
    EXPECT_EQ(controller->stateLabel(), "Around");
    // Three seconds outlast a full 1.9 s move, so a second move started by mistake would show up
    // as a shifted camera or another call.
    backend.RunSeconds(3.0f);
    EXPECT_EQ(calls, 1);
    ExpectVec(controller->cameraPositionInKorvuUnits(), before, 0.0f);
}

TEST_F(PlayerControllerTest, InterruptedCameraMoveNeverCallsItsCallback) {
    EnterAround();
    int toBall = 0, back = 0;
    controller->MoveToBall(0, [&] { ++toBall; });
    // A move to a ball lasts at least 0.6 s, so after 20 frames, a third of a second, it is still
    // under way.
    backend.RunFrames(20);
    controller->Around([&] { ++back; });  // another move
    // Long enough for either move to finish, so a callback that was merely late would be counted
    // too.
    backend.RunSeconds(4.0f);
    EXPECT_EQ(toBall, 0);
    EXPECT_EQ(back, 1);
    // The abandoned move did not finish behind the overview's back either.
    EXPECT_FALSE(controller->AimingState()->stateEntered());
    EXPECT_FALSE(cue().visible());

    // The same for bare camera moves.
    int first = 0, second = 0;
    GameCore::Controllers::CameraState a{{0.0f, 2000.0f, -3000.0f}, glm::vec3(0.0f), 0.0f};
    // Every part of this goal differs from the first one, including the nonzero drx, so a leftover
    // from the abandoned move cannot pass for the new result.
    GameCore::Controllers::CameraState b{{1000.0f, 1500.0f, 0.0f}, {100.0f, 0.0f, 0.0f}, -3.0f};
    controller->TweenCamera(a, 0.0f, 0.5f, [&] { ++first; });
    backend.RunFrames(5);
    controller->TweenCamera(b, 0.0f, 0.5f, [&] { ++second; });
    backend.RunSeconds(1.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    ExpectVec(controller->cameraPositionInKorvuUnits(), b.cameraPosition, 1e-3f);
    ExpectVec(controller->targetPositionInKorvuUnits(), b.cameraTargetPosition, 1e-3f);
    EXPECT_FLOAT_EQ(controller->drx(), -3.0f);

    // The stop state abandons a move as well; the aiming state stays not entered.
    controller->MoveToBall(0, [&] { ++toBall; });
    backend.RunFrames(10);
    // Taken mid-move and compared exactly three seconds later: stopping must freeze the camera
    // where it is, neither finishing the move nor going back.
    const glm::vec3 halfway = controller->cameraPositionInKorvuUnits();
    controller->Stop();
    EXPECT_EQ(controller->stateLabel(), "Stop");
    backend.RunSeconds(3.0f);
    EXPECT_EQ(toBall, 0);
    EXPECT_FALSE(controller->AimingState()->stateEntered());
    ExpectVec(controller->cameraPositionInKorvuUnits(), halfway, 0.0f);
}

// The game chains moves from their callbacks: arriving in the overview starts the move to a ball
// from inside the finishing move.
TEST_F(PlayerControllerTest, MoveStartedFromAFinishedMovesCallbackRuns) {
    int aiming = 0;
    controller->Around([&] { controller->MoveToBall(0, [&] { ++aiming; }); });
    // A move that cleared its running state after calling back would wipe out the one just
    // started, and this wait would time out. The limit is doubled because two moves run in a row.
    ASSERT_TRUE(backend.RunUntil([&] { return aiming > 0; }, 600));
    EXPECT_EQ(aiming, 1);
    EXPECT_TRUE(Entered(controller->AimingState()));
    ExpectVec(controller->targetPositionInKorvuUnits(), core->balls()->ball(0).body().position(), 1e-2f);
}

TEST_F(PlayerControllerTest, MoveToBallFramesTheBallAndShowsTheCue) {
    EnterAround();
    int calls = 0;
    const glm::vec3 b = core->balls()->ball(0).body().position();
    // The move keeps the current pan, so the camera ends on the side of the ball it already looks
    // from. It must be read before the move starts.
    const float pan = controller->pan();
    const glm::vec3 end(b.x + std::cos(pan) * 2000.0f, b.y + 400.0f - R, b.z + std::sin(pan) * 2000.0f);
    // The travel time is the distance at 1500 mm/s, capped at 0.8 s, plus a fixed 0.6 s. A
    // distance of 900 gives 0.6 + 0.6 = 1.2 s, or 72 frames; from 1200 on it stays at 1.4 s.
    const float seconds = std::min(glm::length(controller->cameraPositionInKorvuUnits() - end) / 1500.0f, 0.8f) + 0.6f;
    controller->MoveToBall(0, [&] { ++calls; });
    EXPECT_EQ(controller->stateLabel(), "To Aiming");
    // The camera arrives after its move; the cue then slides in.
    const int frames = static_cast<int>(seconds * 60.0f);
    // Stops two frames short of the computed arrival and then runs four, leaving a margin of two
    // frames either way for rounding.
    backend.RunFrames(frames - 2);
    EXPECT_FALSE(controller->AimingState()->stateEntered());
    backend.RunFrames(4);
    // Arrival comes in two steps: the state is entered when the camera stands still, but the label
    // and the callback wait for the cue.
    EXPECT_TRUE(controller->AimingState()->stateEntered());
    EXPECT_EQ(controller->stateLabel(), "To Aiming");
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(backend.RunUntil([&] { return calls > 0; }, 300));
    EXPECT_EQ(controller->stateLabel(), "Aiming");
    EXPECT_TRUE(cue().visible());
    ExpectVec(controller->targetPositionInKorvuUnits(), b, 1e-2f);
    EXPECT_FLOAT_EQ(controller->drx(), -6.0f);
    // Framed like the last ball: the horizontal distance and height of the on-ball offset.
    const glm::vec3 d = controller->cameraPositionInKorvuUnits() - b;
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.z * d.z), 2000.0f, 0.05f);
    EXPECT_NEAR(d.y, 400.0f - R, 0.05f);
    EXPECT_NEAR(controller->AimingState()->maxTilt(), 40.0f * kDeg, 1e-6f);
    EXPECT_NEAR(controller->AimingState()->maxRadius(), 1.1f * L, 1e-3f);
    // The cue lies between camera and ball.
    EXPECT_NEAR(cue().pan(), controller->pan(), 1e-4f);
}

// Drags and wheel turns far beyond the limits end on them, in each state's own range.
TEST_F(PlayerControllerTest, OrbitAndZoomClampToTheStateLimits) {
    // maxTilt is in radians, while maxRadius is a multiple of the table length.
    struct Case {
        const char* name;
        bool aiming;
        float maxTilt, maxRadius;
    };
    for (const Case& c : {Case{"around", false, 23.0f * kDeg, 1.5f}, Case{"aiming", true, 40.0f * kDeg, 1.1f}}) {
        SCOPED_TRACE(c.name);
        if (c.aiming)
            EnterAiming();
        else
            EnterAround();
        // The button stays down through all thirty moves, so they form one drag.
        Press();
        for (int i = 0; i < 10; ++i) MouseBy({0.0f, -300.0f});  // down: the camera rises
        Settle();
        EXPECT_NEAR(controller->tilt(), c.maxTilt, 1e-3f);
        // Twenty moves up against ten down: the drag has to cross the whole tilt range and still
        // push against the lower limit of 3 degrees. The pointer goes far outside the window on
        // the way, from 700 to -2300 and then to 3700.
        for (int i = 0; i < 20; ++i) MouseBy({0.0f, 300.0f});
        Settle();
        EXPECT_NEAR(controller->tilt(), 3.0f * kDeg, 1e-3f);
        Release();
        // Brings the pointer back from y = 3700 with no button held, so the next round's press
        // starts clear of the cue and the balls.
        MouseTo({20.0f, 700.0f});

        // Negative notches zoom out. The far limit depends on the state, whereas the near limit of
        // 700 is shared by both.
        Frame(Engine::InputEvent::Scroll(-200.0f));
        Settle();
        EXPECT_NEAR(controller->radius(), c.maxRadius * L, 0.5f);
        Frame(Engine::InputEvent::Scroll(200.0f));
        Settle();
        EXPECT_NEAR(controller->radius(), 700.0f, 0.5f);
    }
}

TEST_F(PlayerControllerTest, LeftShiftSlowsTheOrbitToThreeHundredths) {
    EnterAround();
    auto turn = [&] {
        // Measures the orbit's goal, not the camera's current pan, so the smoothing on the way
        // there does not enter the ratio.
        const float before = controller->AroundState()->targetPan();
        Press();
        MouseBy({40.0f, 0.0f});  // "Mouse X" 4
        Release();
        Settle();
        return controller->AroundState()->targetPan() - before;
    };
    const float normal = turn();
    // That is -15 degrees: dragging right lowers the pan.
    EXPECT_NEAR(normal, -4.0f * 3.0f * 1.25f * kDeg, 1e-5f);
    // The key is never released, so it is still held during the frames of the second turn, which
    // should come to -0.45 degrees.
    Frame(Engine::InputEvent::KeyDown(Engine::Key::LeftShift));
    const float slow = turn();
    EXPECT_NEAR(slow / normal, 0.03f, 1e-4f);
}

TEST_F(PlayerControllerTest, FieldOfViewWidensFromTwoMetresToTheFarthestOrbit) {
    EnterAround();
    struct Case {
        float scroll;  // wheel notches
        float radius;
        float fov;
    };
    // The order matters to what follows: the second case leaves the orbit at 700, where the zoom
    // out to 2000 begins.
    for (const Case& c : {Case{-200.0f, 1.5f * L, 34.0f}, Case{200.0f, 700.0f, 28.0f}}) {
        SCOPED_TRACE(c.radius);
        Frame(Engine::InputEvent::Scroll(c.scroll));
        Settle();
        EXPECT_NEAR(controller->radius(), c.radius, 0.5f);
        EXPECT_NEAR(camera->fieldOfView(), c.fov, 1e-3f);
    }
    // Radius 2000 exactly: zoom out from 700 by 1300 mm.
    Frame(Engine::InputEvent::Scroll(-1300.0f / (0.5f * L) / 0.1f));
    // One notch changes the radius by 0.1 * 0.5 * L. With a length of 2600 that would be 130 mm,
    // so 1300 mm would take ten notches.
    Settle();
    EXPECT_NEAR(controller->radius(), 2000.0f, 0.5f);
    // 2000 is the last radius with the narrow angle. The tolerance is wider here because the
    // radius may settle slightly beyond it.
    EXPECT_NEAR(camera->fieldOfView(), 28.0f, 0.01f);

    // Settled: the scene camera is left alone.
    camera->setFieldOfView(50.0f);
    // 50 lies outside the 28 to 34 degrees the controller produces, so a single write by it during
    // these frames would be noticed.
    backend.RunFrames(5);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 50.0f);
}

// Windows over the table, or a ball being dragged under the pointer, keep the camera still.
TEST_F(PlayerControllerTest, OverviewIgnoresInputMeantForTheInterfaceOrABall) {
    EnterAround();
    // Each round turns one blocker on and the other off, so each must hold the camera by itself.
    for (int blocker = 0; blocker < 2; ++blocker) {
        SCOPED_TRACE(blocker == 0 ? "interface" : "ball drag");
        ui.blocked = blocker == 0;
        core->balls()->setDragMouseOver(blocker == 1);
        const glm::vec3 before = controller->cameraPositionInKorvuUnits();
        Press();
        MouseBy({100.0f, 100.0f});
        Frame(Engine::InputEvent::Scroll(5.0f));
        Release();
        Settle();
        ExpectVec(controller->cameraPositionInKorvuUnits(), before, 0.0f);
    }
    ui.blocked = false;
    core->balls()->setDragMouseOver(false);
    // The counter-check: with both blockers off a similar drag moves the camera by more than 100
    // mm, so the stillness above was not due to input that never arrived.
    const glm::vec3 before = controller->cameraPositionInKorvuUnits();
    Press();
    MouseBy({100.0f, 0.0f});
    Release();
    Settle();
    EXPECT_GT(glm::length(controller->cameraPositionInKorvuUnits() - before), 100.0f);
}

TEST_F(PlayerControllerTest, TopViewMovesAtOnceAndHasNoPinchZoom) {
    Engine::Application::SetMobilePlatform(true);
    scriptedGame.topView = true;
    int arrived = 0;
    controller->Around([&] { ++arrived; });
    // Three frames are far fewer than the 1.9 s move of the normal view, so only an immediate jump
    // passes.
    backend.RunFrames(3);
    EXPECT_EQ(arrived, 1);
    controller->MoveToBall(0, [&] { ++arrived; });
    backend.RunFrames(3);
    // The camera is there at once; the cue still slides in.
    const glm::vec3 b = core->balls()->ball(0).body().position();
    ExpectVec(controller->targetPositionInKorvuUnits(), b, 1e-3f);
    ASSERT_TRUE(backend.RunUntil([&] { return arrived == 2; }, 120));

    const float radius = controller->radius();
    Frame(Engine::InputEvent::TouchDown(0, {300.0f, 300.0f}));
    Frame(Engine::InputEvent::TouchDown(1, {500.0f, 300.0f}));
    // Submitted without a frame of its own so that both fingers move in the same one: the gap goes
    // from 200 to 600 pixels in a single step.
    Engine::Input::Submit(Engine::InputEvent::TouchMove(0, {100.0f, 300.0f}));
    Frame(Engine::InputEvent::TouchMove(1, {700.0f, 300.0f}));
    Settle();
    EXPECT_FLOAT_EQ(controller->radius(), radius);

    // Without the top view the same spread zooms in.
    scriptedGame.topView = false;
    Engine::Input::Submit(Engine::InputEvent::TouchMove(0, {0.0f, 300.0f}));
    Frame(Engine::InputEvent::TouchMove(1, {800.0f, 300.0f}));
    Settle();
    // The gap grows from 600 to 800 pixels, and 200 * 0.002 * 0.5 * L takes 0.2 table lengths off
    // the radius. For a length of 2500 that is 500 mm. The near limit of 700 still holds.
    EXPECT_NEAR(controller->radius(), std::max(radius - 0.5f * L * 200.0f * 0.002f, 700.0f), 0.5f);
}

// In the top view a drag circles the cue ball: which way the aim turns depends on the side of
// the ball the pointer is on. The wheel does not zoom there.
TEST_F(PlayerControllerTest, TopViewDragAroundTheBallTurnsTheAim) {
    Engine::GameObject* topObject = Engine::GameObject::Create("Top Camera");
    auto* top = topObject->AddComponent<Engine::Camera>();
    top->setOrthographic(true);
    top->setOrthographicSize(1.0f);
    topObject->transform().setPosition({0.0f, 5.0f, 0.0f});
    topObject->transform().LookAt(glm::vec3(0.0f));
    scriptedGame.topView = true;
    scriptedGame.top = top;
    EnterAiming();
    // The ball's place on the top camera's screen; the sides in the cases are offsets from it.
    const glm::vec2 ball(top->WorldToScreenPoint(core->balls()->cueballPosition()));

    struct Case {
        const char* name;
        bool touch;
        glm::vec2 side;  // pointer from the ball, pixels
        glm::vec2 move;  // pixels
        float turn;      // change of pan, degrees
    };
    // Dragging counter-clockwise around the ball raises the pan and clockwise lowers it, so up on
    // the right and right below it are both positive. The same 20 pixels count differently by
    // direction and device: with the mouse a vertical drag turns twice as far as a horizontal one,
    // by touch half as far.
    const Case cases[] = {
        {"mouse right, up", false, {200.0f, 0.0f}, {0.0f, 20.0f}, 7.5f},
        {"mouse left, up", false, {-200.0f, 0.0f}, {0.0f, 20.0f}, -7.5f},
        {"mouse above, right", false, {0.0f, 200.0f}, {20.0f, 0.0f}, -3.75f},
        {"mouse below, right", false, {0.0f, -200.0f}, {20.0f, 0.0f}, 3.75f},
        {"touch right, up", true, {200.0f, 0.0f}, {0.0f, 20.0f}, 1.25f},
        {"touch left, up", true, {-200.0f, 0.0f}, {0.0f, 20.0f}, -1.25f},
        {"touch above, right", true, {0.0f, 200.0f}, {20.0f, 0.0f}, -2.5f},
        {"touch below, right", true, {0.0f, -200.0f}, {20.0f, 0.0f}, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Application::SetMobilePlatform(c.touch);
        // Read before the pointer is brought to its side of the ball, so that jump, made without a
        // button or as a fresh touch, must not turn the aim either.
        const float before = controller->AimingState()->targetPan();
        if (c.touch) {
            TouchDown(ball + c.side);
            TouchBy(c.move);
            TouchUp();
        } else {
            MouseTo(ball + c.side);
            Press();
            MouseBy(c.move);
            Release();
        }
        // Letting go must leave the player aiming; otherwise the pan compared next would belong to
        // a state no longer in use.
        ASSERT_EQ(controller->currentState(), controller->AimingState());
        EXPECT_NEAR(controller->AimingState()->targetPan() - before, c.turn * kDeg, 1e-5f);
    }
    Engine::Application::SetMobilePlatform(false);
    const float radius = controller->AimingState()->targetRadius();
    Frame(Engine::InputEvent::Scroll(3.0f));
    EXPECT_FLOAT_EQ(controller->AimingState()->targetRadius(), radius);
}

TEST_F(PlayerControllerTest, OverviewWaitsForAShownCueToSlideOut) {
    EnterAiming();
    ASSERT_TRUE(cue().visible());
    int calls = 0;
    controller->Around([&] { ++calls; });
    // Half a second of delay, then 1.9 s of move.
    backend.RunSeconds(2.3f);
    EXPECT_EQ(calls, 0);
    // Delay and move add up to 2.4 s, between the checks at 2.3 and 2.5 s. With a hidden cue the
    // move would have ended at 1.9 s.
    backend.RunSeconds(0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(cue().visible());
}

TEST_F(PlayerControllerTest, PreciseWheelTurnsTheAimSlowlyUntilReleased) {
    EnterAiming();
    // The finger on the wheel itself (over the interface) or dragged off it.
    for (bool overWheel : {false, true}) {
        SCOPED_TRACE(overWheel ? "over the wheel" : "off the wheel");
        // A blocked interface stops drags in the overview, but here the finger rests on an
        // interface element by design, so the turn has to work either way.
        ui.blocked = overWheel;
        // The scripted interface sums the offsets, so the previous round's must be cleared.
        ui.wheel = 0.0f;
        controller->Preciese();
        EXPECT_TRUE(controller->precieseWheelMode());
        const float pan = controller->AimingState()->targetPan();
        Press();
        MouseBy({0.0f, 10.0f});  // "Mouse Y" 1: a = -3
        // The aim turns by 0.09 degrees, opposite in sign to the drag value of -3. The wheel moves
        // with the drag by four times that amount, -0.36.
        EXPECT_NEAR(controller->AimingState()->targetPan() - pan, 3.0f * 0.03f * kDeg, 1e-6f);
        EXPECT_NEAR(ui.wheel, -3.0f * 0.03f * 4.0f, 1e-6f);
        Release();
        // Release ends the mode, which is why each round switches it on again.
        EXPECT_FALSE(controller->precieseWheelMode());
    }
    ui.blocked = false;
}

TEST_F(PlayerControllerTest, StrikeSavesTheViewAndTimeBackRestoresIt) {
    EnterAiming();
    const glm::vec3 camera0 = controller->cameraPositionInKorvuUnits();
    const glm::vec3 target0 = controller->targetPositionInKorvuUnits();
    core->Hit(0.1f);
    // Compared exactly: the strike stores the view itself, not one rebuilt from pan, tilt and
    // radius.
    EXPECT_EQ(controller->lastView().position, camera0);
    EXPECT_EQ(controller->lastView().target, target0);
    EXPECT_FLOAT_EQ(controller->lastView().drx, -6.0f);
    // Moves the camera well away first; otherwise the restore would pass without doing anything.
    EnterAround();
    controller->TimeBack();
    // No frame runs after TimeBack(), so the saved view has to be back within the call, with no
    // camera move in between.
    EXPECT_EQ(controller->cameraPositionInKorvuUnits(), camera0);
    EXPECT_EQ(controller->targetPositionInKorvuUnits(), target0);
    EXPECT_FLOAT_EQ(controller->drx(), -6.0f);
}

}  // namespace
}  // namespace KorvuTest
