/*
 * Checks how pointer input on the balls turns into selections, takes and drags. A test puts the
 * ball set into a state with a callback that appends to the reported list, then sends pointer
 * events and looks at that list and at the ball positions. Most tests call the ball's PointerRelay
 * directly; the event carries no position, so PointerAt has to place the pointer first. One test
 * sends mouse input through the event system instead.
 */
#include "core/BallsStateMachine.h"
#include "core/PointerRelay.h"
#include "core/TableFixture.h"
#include "engine/EventSystem.h"
#include "engine/PointerEvents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"

namespace KorvuTest {
namespace {

class BallsStateTest : public TableFixture {
protected:
    void Prepare(Korvu::GameCore::CoreEnvironment& env) override {
        // The lambda reads the member at call time, so a test can switch the top view on after the
        // core is built.
        env.topViewActive = [this] { return topView; };
    }

    // What the event system delivers to a ball object.
    void Relay(int index, void (Korvu::GameCore::PointerRelay::*fn)(Korvu::Engine::PointerEventData&)) {
        Korvu::Engine::PointerEventData data;
        auto* relay = ball(index).gameObject()->GetComponent<Korvu::GameCore::PointerRelay>();
        ASSERT_NE(relay, nullptr);
        (relay->*fn)(data);
    }
    void Down(int i) { Relay(i, &Korvu::GameCore::PointerRelay::OnPointerDown); }
    void Up(int i) { Relay(i, &Korvu::GameCore::PointerRelay::OnPointerUp); }
    void Drag(int i) { Relay(i, &Korvu::GameCore::PointerRelay::OnDrag); }
    void Click(int i) { Relay(i, &Korvu::GameCore::PointerRelay::OnPointerClick); }

    // Touch the ball, then drag the finger over the cloth point (x, z) in mm.
    void DragTo(int i, glm::vec2 to) {
        const glm::vec3 p = ball(i).body().position();
        // The body is in millimetres and the pointer in metres, hence 0.001; y = 0 puts the
        // pointer on the cloth below the ball.
        PointerAt(glm::vec3(p.x, 0.0f, p.z) * 0.001f);
        Down(i);
        PointerAt(glm::vec3(to.x, 0.0f, to.y) * 0.001f);
        // No release is sent, so the drag is still going on when this returns and the caller
        // decides when the finger lifts.
        Drag(i);
    }

    std::vector<int> reported;
    bool topView = false;
};

TEST_F(BallsStateTest, SelectForAimingIgnoresTheCueBallAndDisabledBalls) {
    Layout({{0, {0.0f, -600.0f}}, {3, {200.0f, 0.0f}}, {4, {-200.0f, 0.0f}}});
    balls().Select({0, 3}, [this](int i) { reported.push_back(i); });
    Click(0);
    Click(4);  // not selectable: disabled
    Click(3);
    EXPECT_EQ(reported, std::vector<int>{3});
    EXPECT_EQ(balls().currentState(), balls().SelectState());

    reported.clear();
    // With the last argument true the cue ball is reported as well, although the list of balls is
    // the same as before.
    balls().Select({0, 3}, [this](int i) { reported.push_back(i); }, true);
    Click(0);
    EXPECT_EQ(reported, std::vector<int>{0});

    // Idle drops the callback's state: the click on ball 3 adds nothing, and its collider is
    // switched off.
    balls().Idle();
    Click(3);
    EXPECT_EQ(reported, std::vector<int>{0});
    EXPECT_FALSE(ball(3).colliderEnabled());
}

TEST_F(BallsStateTest, RealPointerTapsAndDragsReachTheStates) {
    Korvu::Engine::EventSystem::Install();
    Layout({{0, {0.0f, -600.0f}}, {3, {200.0f, 0.0f}}});
    auto press = [&](glm::vec3 world) {
        // The pointer set by PointerAt and the mouse the event system sees are put on the same
        // point, and the frame afterwards lets the input be handled before the next one is sent.
        PointerAt(world);
        Korvu::Engine::Input::Submit(Korvu::Engine::InputEvent::MouseMove(
            glm::vec2(camera->WorldToScreenPoint(world))));
        Korvu::Engine::Input::Submit(Korvu::Engine::InputEvent::MouseDown(0));
        backend.RunFrames(1);
    };
    auto moveTo = [&](glm::vec3 world) {
        Korvu::Engine::Input::Submit(Korvu::Engine::InputEvent::MouseMove(
            glm::vec2(camera->WorldToScreenPoint(world))));
        backend.RunFrames(1);
    };
    auto release = [&] {
        Korvu::Engine::Input::Submit(Korvu::Engine::InputEvent::MouseUp(0));
        backend.RunFrames(1);
    };

    balls().Select({0, 3}, [this](int i) { reported.push_back(i); });
    press(ball(3).body().position() * 0.001f);
    release();
    EXPECT_EQ(reported, std::vector<int>{3});

    // Ball in hand: press on the cue ball, slide the finger 100 mm sideways, lift, then tap.
    reported.clear();
    balls().Drag(0, [this](int i) { reported.push_back(i); }, true);
    const glm::vec3 start = ball(0).body().position();
    press(glm::vec3(start.x, 0.0f, start.z) * 0.001f);
    for (int step = 1; step <= 10; ++step)
        moveTo(glm::vec3(start.x + 10.0f * static_cast<float>(step), 0.0f, start.z) * 0.001f);
    release();
    EXPECT_NEAR(ball(0).body().x(), start.x + 100.0f, 2.0f);
    // Lifting after a slide leaves the ball in its new place without confirming it; the press and
    // release below, with no movement between them, do confirm.
    EXPECT_TRUE(reported.empty());
    press(ball(0).body().position() * 0.001f);
    release();
    EXPECT_EQ(reported, std::vector<int>{0});
}

TEST_F(BallsStateTest, TakeReportsAnyEnabledBall) {
    Layout({{0, {0.0f, -600.0f}}, {3, {200.0f, 0.0f}}, {4, {-200.0f, 0.0f}}});
    // Unlike Select with its default argument, Take reports the cue ball too; ball 3 is ignored
    // because it is not in the list.
    balls().Take({0, 4}, [this](int i) { reported.push_back(i); });
    Click(3);
    Click(0);
    Click(4);
    EXPECT_EQ(reported, (std::vector<int>{0, 4}));
}

TEST_F(BallsStateTest, TapsOverABlockingPanelAreIgnored) {
    Layout({{0, {0.0f, -600.0f}}, {3, {200.0f, 0.0f}}});
    auto* canvas = Korvu::Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Korvu::Engine::Canvas>();
    auto* panel = Korvu::Engine::GameObject::Create("Blocker", canvas);
    panel->setTag("BlockMouseUI");
    // Stretched over the whole canvas, the panel covers the point where ball 3 is clicked.
    panel->AddComponent<Korvu::Engine::RectTransform>()->Stretch();
    panel->AddComponent<Korvu::Engine::Panel>();
    PointerAt(glm::vec3(0.2f, 0.0f, 0.0f));

    balls().Select({0, 3}, [this](int i) { reported.push_back(i); });
    Click(3);
    balls().Take({0, 3}, [this](int i) { reported.push_back(i); });
    Click(3);
    EXPECT_TRUE(reported.empty());

    // The Take state from above is still active, so the same click gets through once the panel is
    // gone, and is reported a single time.
    panel->SetActive(false);
    Click(3);
    EXPECT_EQ(reported, std::vector<int>{3});
}

TEST_F(BallsStateTest, TopViewTouchRadiiMeetBetweenNeighbours) {
    Layout({{0, {0.0f, -600.0f}}, {1, {0.0f, 0.0f}}, {2, {100.0f, 0.0f}}, {3, {-400.0f, 600.0f}}});
    // The flag is set before Select, which sizes the touch areas.
    topView = true;
    balls().Select({1, 2, 3}, nullptr);
    // Radii are in ball diameters of 68 mm. Balls 1 and 2 are 100 mm apart, so each gets half the
    // gap, 50 / 68 = 0.735, and the areas meet midway. Ball 3 is over 700 mm from the others,
    // where half the gap would be more than 5, so it is capped at 3.
    EXPECT_NEAR(ball(1).selectionRadius(), 50.0f / 68.0f, 1e-4f);
    EXPECT_NEAR(ball(2).selectionRadius(), 50.0f / 68.0f, 1e-4f);
    EXPECT_NEAR(ball(3).selectionRadius(), 3.0f, 1e-6f);
    balls().SetBallsColliderRadiusToTopView(false);
    for (int i : {1, 2, 3}) EXPECT_EQ(ball(i).selectionRadius(), BallBase::COLLIDER_SELECT_RADIUS);
    // Neighbours closer than 95 mm keep the floor of 0.7.
    Layout({{0, {0.0f, -600.0f}}, {1, {0.0f, 0.0f}}, {2, {70.0f, 0.0f}}});
    // Half of 70 mm is 35 / 68 = 0.51, which is raised to 0.7, so these two areas overlap.
    balls().Select({1, 2}, nullptr);
    balls().SetBallsColliderRadiusToTopView(true);
    EXPECT_EQ(ball(1).selectionRadius(), 0.7f);
}

TEST_F(BallsStateTest, DragMovesTheBallAndOnlyATapConfirms) {
    Layout({{0, {0.0f, -800.0f}}, {5, {300.0f, 300.0f}}});
    // False lets the ball go anywhere on the cloth; true, as in the ball-in-hand tests, holds it
    // behind the home line.
    balls().Drag(0, [this](int i) { reported.push_back(i); }, false);
    ASSERT_NE(balls().currentState(), nullptr);
    EXPECT_EQ(balls().arrowUnderBallIndex(), 0);

    DragTo(0, {-150.0f, -700.0f});
    EXPECT_TRUE(balls().dragMouseOver());
    EXPECT_NEAR(ball(0).body().x(), -150.0f, 0.5f);
    EXPECT_NEAR(ball(0).body().z(), -700.0f, 0.5f);
    EXPECT_NEAR(ball(0).body().y(), R, 1e-3f);
    Up(0);
    EXPECT_FALSE(balls().dragMouseOver());
    EXPECT_TRUE(reported.empty());

    // A tap on the ball confirms the spot.
    Down(0);
    Up(0);
    EXPECT_EQ(reported, std::vector<int>{0});

    // Off the cloth the ball stops at the cushion.
    DragTo(0, {5000.0f, -700.0f});
    // The finger is far off the table, and the centre stops one radius short of the cushion.
    EXPECT_NEAR(ball(0).body().x(), table().halfWidth() - R, 1e-3f);
    Up(0);
}

TEST_F(BallsStateTest, BallInHandStaysBehindTheHomeLine) {
    Layout({{0, {0.0f, -900.0f}}, {5, {300.0f, 300.0f}}});
    balls().Drag(0, nullptr, true);
    DragTo(0, {100.0f, 200.0f});
    // The near end has negative z. The finger is past the line at z = 200, so z is held at the
    // line while x still follows.
    EXPECT_NEAR(ball(0).body().z(), -table().halfLength() / 2.0f, 1e-3f);
    EXPECT_NEAR(ball(0).body().x(), 100.0f, 0.5f);
}

TEST_F(BallsStateTest, DragCannotPushIntoAnotherBall) {
    Layout({{0, {0.0f, -900.0f}}, {5, {0.0f, -700.0f}}});
    balls().Drag(0, nullptr, false);
    const glm::vec3 p = ball(0).body().position();
    PointerAt(glm::vec3(p.x, 0.0f, p.z) * 0.001f);
    Down(0);
    // Creep towards ball 5 in 10 mm steps, then on past it: the finger leaves the ball behind.
    for (float z = -890.0f; z <= -600.0f; z += 10.0f) {
        PointerAt(glm::vec3(0.0f, 0.0f, z) * 0.001f);
        Drag(0);
    }
    const float gap = std::fabs(ball(0).body().z() - ball(5).body().z());
    // With 68 mm balls the last free step is z = -770, a gap of 70 mm; the next would leave 60.
    // The later finger positions beyond ball 5 have room again, for example 100 mm at z = -600, so
    // checking the target alone would let the ball jump across.
    EXPECT_GT(gap, 2.0f * R);
    EXPECT_LT(gap, 2.0f * R + 11.0f);
    EXPECT_LT(ball(0).body().z(), ball(5).body().z());

    // One long move from behind to beyond it is held back too.
    PointerAt(glm::vec3(0.0f, 0.0f, -500.0f) * 0.001f);
    Drag(0);
    EXPECT_LT(ball(0).body().z(), ball(5).body().z());
    // Sideways it moves freely.
    PointerAt(glm::vec3(200.0f, 0.0f, -800.0f) * 0.001f);
    Drag(0);
    EXPECT_NEAR(ball(0).body().x(), 200.0f, 0.5f);
}

TEST_F(BallsStateTest, StopStateHaltsBodiesAndDragPlaneGoesWithTheDragState) {
    balls().Drag(0, nullptr, false);
    // The cast to the concrete state gives access to its drag plane, which exists while that state
    // is active and is gone after Stop.
    auto* drag = static_cast<Korvu::GameCore::Balls::BallsStateMachine::BallsDragState*>(balls().DragState());
    ASSERT_NE(drag->dragPlane(), nullptr);
    EXPECT_EQ(drag->dragPlane()->layer(), 8);
    // Ball 3 is set moving by hand so that Stop has a body to halt.
    ball(3).body().Activate();
    ball(3).body().currentState.linVelocity = glm::vec3(500.0f, 0.0f, 0.0f);
    balls().Stop();
    EXPECT_EQ(drag->dragPlane(), nullptr);
    EXPECT_EQ(glm::length(ball(3).body().currentState.linVelocity), 0.0f);
    EXPECT_FALSE(ball(3).body().isActive);
    EXPECT_EQ(balls().arrowUnderBallIndex(), -1);
}

}  // namespace
}  // namespace KorvuTest
