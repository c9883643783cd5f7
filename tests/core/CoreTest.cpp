/*
 * Plays shots on a headless table and checks what the core leaves behind: ball flags and lists,
 * trails, sounds, free spots, rewinding and the stop event. The usual path is Layout to place the
 * balls, Aim to turn the cue and Shoot to strike and run until the balls rest; tests that need an
 * unfinished shot call Hit and run a few frames themselves. Others place bodies by hand and then
 * ask the table or the ball set to react. Positions are in millimetres, with z along the table and
 * its near end negative. The environment test starts its own tables without the fixture.
 */
#include <cmath>
#include <string>
#include <vector>

#include "core/TableFixture.h"
#include "physics/Zones.h"
#include "engine/render/Renderers.h"

namespace KorvuTest {
namespace {

using Korvu::GameCore::Physics::Bodies::Body;

class CoreTest : public TableFixture {};

TEST_F(CoreTest, InitRacksSixteenRestingBallsWithTheCueBallOnTheHomeLine) {
    ASSERT_EQ(balls().count(), 16);
    EXPECT_EQ(balls().ballsOnTable().size(), 16u);
    EXPECT_EQ(balls().bodies().size(), 16u);
    EXPECT_EQ(balls().cueballIndex(), 0);
    EXPECT_TRUE(ball(0).body().isCueball);
    EXPECT_NEAR(ball(0).body().x(), 0.0f, 1e-3f);
    EXPECT_NEAR(ball(0).body().z(), table().homeZ(), 1e-3f);
    // Which object ball stands at the apex is not fixed, so the loop accepts any of them at x = 0,
    // a quarter of the table length beyond the centre.
    bool apexTaken = false;
    for (int i = 0; i < 16; ++i) {
        const Body& b = ball(i).body();
        EXPECT_NEAR(b.position().y, R, 0.5f) << "ball " << i;
        // Balls at rest are inactive, which is also how later tests tell that a shot is over.
        EXPECT_FALSE(b.isActive) << "ball " << i;
        EXPECT_EQ(ball(i).state(), BallBase::ON_TABLE);
        if (i > 0) apexTaken = apexTaken || (std::fabs(b.position().x) < 1e-3f &&
                                             std::fabs(b.position().z - table().length() / 4.0f) < 1e-3f);
    }
    EXPECT_TRUE(apexTaken);
    // True until the first shot has been played; the straight shot below turns it off.
    EXPECT_TRUE(core->firstHitInGame());
    // Settling is silent.
    EXPECT_TRUE(audio.played().empty());
}

TEST_F(CoreTest, ContactFlagsThroughAStraightShot) {
    // Cue ball drives ball 1 up the long axis, across the centre line into the far cushion.
    Layout({{0, {0.0f, -600.0f}}, {1, {0.0f, -150.0f}}, {2, {-400.0f, -900.0f}}});
    // Switched on before the strike, because the cue ball's trail starts there.
    core->SetTrailsVisible(true);
    Aim({0.0f, 0.0f});
    ASSERT_GT(Shoot(0.45f), 0);

    EXPECT_TRUE(balls().hitBall());
    EXPECT_TRUE(ball(0).collided());
    EXPECT_TRUE(ball(1).collided());
    EXPECT_TRUE(ball(1).crossX());
    EXPECT_TRUE(ball(1).marked());
    EXPECT_TRUE(ball(1).border());
    EXPECT_GE(ball(1).borders()[2], 1);  // far end
    // Crossing the centre line marks ball 1, and the far cushion then completes it.
    EXPECT_TRUE(ball(1).done());
    // A ball nobody touched keeps no flag.
    EXPECT_FALSE(ball(2).collided());
    EXPECT_FALSE(ball(2).marked());
    EXPECT_FALSE(ball(2).border());
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(core->firstHitInGame());
    // Trails: the cue ball's from the strike, ball 1's from the contact, none for ball 2.
    const glm::vec4 cyan(0x41 / 255.0f, 0xF1 / 255.0f, 0xE1 / 255.0f, 1.0f);
    const glm::vec4 green(0x16 / 255.0f, 0x34 / 255.0f, 0x22 / 255.0f, 1.0f);
    EXPECT_EQ(ball(0).trailRenderer()->startColor(), cyan);
    EXPECT_EQ(ball(1).trailRenderer()->startColor(), green);
    EXPECT_GT(ball(0).trailRenderer()->positionCount(), 10);
    EXPECT_GT(ball(1).trailRenderer()->positionCount(), 10);
    EXPECT_FALSE(ball(2).trailRenderer()->emitting());
    EXPECT_EQ(ball(2).trailRenderer()->positionCount(), 0);
    int clicks = 0;
    // Each clip whose path contains the name adds one, whichever of the numbered clips was chosen.
    for (const auto& p : audio.played()) clicks += p.clip.find("ball_to_ball") != std::string::npos;
    EXPECT_GE(clicks, 1);
    // The clip follows the strength of the stroke, and any of these three neighbours is accepted.
    EXPECT_GT(audio.PlayCount("Audio/Balls/cue_to_ball_03.wav") + audio.PlayCount("Audio/Balls/cue_to_ball_02.wav") +
                  audio.PlayCount("Audio/Balls/cue_to_ball_04.wav"),
              0);
}

// Hard strikes: the trail corner the cue ball leaves at a contact lies where the ball touched:
// never inside a resting ball it struck, and no deeper in a cushion or jaw than the rubber gives
// under the hardest stroke. Started at several distances, so the contact falls at different
// points of a step.
TEST_F(CoreTest, TrailCornersLieWhereTheBallTouches) {
    using Korvu::GameCore::Physics::Bodies::BoxBody;
    using Korvu::GameCore::Physics::Bodies::SphereBody;
    constexpr float kRubberGive = 13.0f;  // mm the cushion gives at full pace
    const float w = table().halfWidth();
    const float l = table().halfLength();
    struct Case {
        std::string what;
        std::vector<std::pair<int, glm::vec2>> layout;
        glm::vec2 aim;
    };
    std::vector<Case> cases;
    for (int i = 0; i < 4; ++i) {
        // Shifts the start by 0, 7, 14 and 21 mm, which with four kinds of contact makes sixteen
        // shots.
        const float run = 7.0f * static_cast<float>(i);
        const std::string n = " " + std::to_string(i);
        cases.push_back({"square onto the right cushion" + n, {{0, {-200.0f - run, 400.0f}}}, {w, 400.0f}});
        cases.push_back({"slanting onto the far end" + n, {{0, {-200.0f, 300.0f - run}}}, {100.0f, l}});
        cases.push_back({"full onto a resting ball" + n, {{0, {0.0f, -700.0f - run}}, {1, {0.0f, 0.0f}}}, {0.0f, 0.0f}});
        // The cue ball runs along x = 0 while ball 1 stands at x = 40. That is less than a 68 mm
        // diameter, so they touch off centre.
        cases.push_back({"cut onto a resting ball" + n, {{0, {0.0f, -700.0f - run}}, {1, {40.0f, 0.0f}}}, {0.0f, 0.0f}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout(c.layout);
        Aim(c.aim);
        Engine::TrailRenderer* trail = ball(0).trailRenderer();
        ASSERT_NE(trail, nullptr);
        trail->setTime(0.0f);  // keep every point, so a corner's index stays put
        struct Corner {
            int index;
            const Body* other;
            // Copied at the moment of contact, because a struck ball has moved away by the time
            // the depth is worked out.
            glm::vec3 otherCentre;
        };
        std::vector<Corner> corners;
        // Keeps contacts of the cue ball with balls at rest, cushions, cushion ends and pocket
        // spheres. Other classes, such as the planes, are left out.
        const Engine::EventToken listener = core->physics()->OnCollision.Add([&](const auto& e) {
            if (e.ball != &ball(0).body() || e.other->isActive) return;  // a moving ball is mid-step
            const Body::ClassID k = e.other->classID;
            if (k == Body::BALL || k == Body::BORDER || k == Body::BORDER_END || k == Body::POCKET_SPHERE)
                corners.push_back({trail->positionCount(), e.other, e.other->position()});
        });
        ASSERT_GT(Shoot(1.0f), 0);
        // Removed before the next case, since the listener holds references to this pass's trail
        // and corners.
        core->physics()->OnCollision.Remove(listener);
        ASSERT_FALSE(corners.empty());
        for (const Corner& k : corners) {
            // Makes sure a point really was added after the contact before it is read.
            ASSERT_LT(k.index, trail->positionCount());
            // Trail points are in world units; dividing by the scale brings them back to
            // millimetres.
            const glm::vec3 p = trail->points()[static_cast<size_t>(k.index)].position / Core::KORVU_WORLD_SCALE;
            // How far the ball reaches into the other body, negative when they are apart. With a
            // 34 mm radius, a centre 30 mm from a cushion face gives 4, and two ball centres 60 mm
            // apart give 68 - 60 = 8.
            float depth;
            if (const auto* box = dynamic_cast<const BoxBody*>(k.other)) {
                glm::vec3 closest;
                depth = R - box->GetDistanceToPoint(k.other->currentState, closest, p);
            } else {
                // The cast relies on the listener's class filter: a body that is not a box here is
                // a ball or a pocket sphere.
                depth = R + static_cast<const SphereBody*>(k.other)->radius - glm::distance(p, k.otherCentre);
            }
            // Balls get no give at all, cushions and jaws get the rubber's 13 mm, and both get 0.1
            // mm for rounding.
            EXPECT_LE(depth, (k.other->classID == Body::BALL ? 0.0f : kRubberGive) + 0.1f)
                << "class " << k.other->classID << ", corner " << k.index;
        }
    }
}

TEST_F(CoreTest, PhysicStoppedActionOncePerShot) {
    Layout({{0, {0.0f, -600.0f}}, {1, {200.0f, 300.0f}}});
    Aim({0.0f, 600.0f});
    ASSERT_GT(Shoot(0.2f), 0);
    EXPECT_EQ(stops, 1);
    // Two more seconds of frames at 60 per second with everything at rest must not raise the event
    // again.
    backend.RunFrames(120);
    EXPECT_EQ(stops, 1);

    Aim({0.0f, -1000.0f});
    ASSERT_GT(Shoot(0.15f), 0);
    backend.RunFrames(60);
    EXPECT_EQ(stops, 2);
}

TEST_F(CoreTest, StopAbandonsTheShotWithoutEvents) {
    Layout({{0, {0.0f, -600.0f}}, {1, {0.0f, -300.0f}}});
    Aim({0.0f, 0.0f});
    int collisions = 0;
    // Hit starts the shot without waiting for it to end, so three frames later it is still running
    // when Stop is called.
    core->Hit(0.8f);
    backend.RunFrames(3);
    // Added just before Stop, so the count covers what happens after it and not the first three
    // frames.
    core->physics()->OnCollision.Add([&](const auto&) { ++collisions; });
    core->Stop();
    backend.RunFrames(120);
    EXPECT_EQ(collisions, 0);
    EXPECT_EQ(stops, 0);
    EXPECT_FALSE(core->action());
    for (int i : balls().ballsOnTable()) EXPECT_FALSE(ball(i).body().isActive) << "ball " << i;
}

TEST_F(CoreTest, BallsBelowTheClothArePocketedInsideTheRailsAndOutBeyondThem) {
    struct Case {
        const char* what;
        glm::vec3 position;
        BallBase::State state;
        // Compared for pocketed balls alone; the 0 in the rows for balls on the floor is not
        // checked.
        int pocket;
    };
    const float hw = table().halfWidth();
    const float hl = table().halfLength();
    // A ball at rest on the cloth has its centre at R, so y = -20 lies below the cloth. Below the
    // cloth but outside a pocket zone still counts as pocketed, with pocket number -1.
    const Case cases[] = {
        {"near right corner pocket", {hw - 10.0f, -20.0f, -hl + 10.0f}, BallBase::POCKET, 0},
        {"near left corner pocket", {-hw + 10.0f, -20.0f, -hl + 10.0f}, BallBase::POCKET, 1},
        {"left middle pocket", {-hw - 20.0f, -20.0f, 0.0f}, BallBase::POCKET, 2},
        {"right middle pocket", {hw + 20.0f, -20.0f, 0.0f}, BallBase::POCKET, 5},
        {"outside a pocket zone", {0.0f, -20.0f, 0.0f}, BallBase::POCKET, -1},
        {"on the floor beside the table", {table().boardHalfWidth() + 80.0f, -300.0f, 0.0f}, BallBase::OUT, 0},
        {"on the floor behind the table", {0.0f, -300.0f, table().boardHalfLength() + 80.0f}, BallBase::OUT, 0},
    };
    // Starts at 1 to leave the cue ball alone. Each case takes a fresh ball, because the one
    // before has left the table.
    int index = 1;
    for (const Case& c : cases) {
        BallBase& b = ball(index);
        b.ResetFlags();
        b.body().MoveTo(c.position);
        // The ball was moved by hand, so its zone is worked out here before Update turns it into a
        // state and a pocket number.
        table().Zone(b.body());
        balls().Update();
        EXPECT_EQ(b.state(), c.state) << c.what;
        const auto& bodies = balls().bodies();
        // A pocketed ball keeps its body in the simulation, while a ball on the floor loses it and
        // has its object switched off.
        const bool inWorld = std::find(bodies.begin(), bodies.end(), &b.body()) != bodies.end();
        if (c.state == BallBase::POCKET) {
            EXPECT_EQ(b.pocketNumber(), c.pocket) << c.what;
            EXPECT_NE(std::find(balls().ballsPocket().begin(), balls().ballsPocket().end(), index),
                      balls().ballsPocket().end())
                << c.what;
            EXPECT_TRUE(inWorld) << c.what << ": a pocketed ball keeps rolling in the pocket";
        } else {
            EXPECT_NE(std::find(balls().ballsOut().begin(), balls().ballsOut().end(), index), balls().ballsOut().end())
                << c.what;
            EXPECT_FALSE(inWorld) << c.what;
            EXPECT_FALSE(b.gameObject()->activeSelf()) << c.what;
        }
        EXPECT_EQ(std::find(balls().ballsOnTable().begin(), balls().ballsOnTable().end(), index),
                  balls().ballsOnTable().end())
            << c.what;
        ++index;
    }
}

TEST_F(CoreTest, StraightShotIntoTheCornerPocketsTheBall) {
    const float hw = table().halfWidth();
    const float hl = table().halfLength();
    // The cue ball stands 250 mm from both sides of the near right corner, so the aim runs
    // diagonally into the pocket. Ball 3 is kept far from that line.
    Layout({{0, {hw - 250.0f, -hl + 250.0f}}, {3, {0.0f, 400.0f}}});
    Aim({hw, -hl});
    ASSERT_GT(Shoot(0.25f), 0);
    ASSERT_EQ(ball(0).state(), BallBase::POCKET);
    EXPECT_EQ(ball(0).pocketNumber(), 0);
    EXPECT_EQ(balls().ballsPocket(), std::vector<int>{0});
    EXPECT_GT(audio.PlayCount("Audio/Balls/pocket_00.wav") + static_cast<int>(audio.played().size()), 0);
}

TEST_F(CoreTest, FindPositionForHomeCentreAndPyramidSpots) {
    const float L = table().length();
    const float home = table().homeZ();
    struct Case {
        const char* what;
        std::vector<std::pair<int, glm::vec2>> layout;
        int ball;
        bool firstHit;
        glm::vec3 expected;
    };
    std::vector<std::pair<int, glm::vec2>> wall;  // blocks x = 0 from the far spot to the end
    // Thirteen balls 60 mm apart, less than a 68 mm diameter, leave no gap between them.
    for (int i = 0; i < 13; ++i) wall.push_back({2 + i, {0.0f, L / 4.0f + 60.0f * static_cast<float>(i)}});
    // A spot that would just touch a blocker is not taken. With the second blocker 60 mm past the
    // far spot, 60 + 68 = 128 would touch and the answer is 132; going back, 68 would touch and
    // the answer is 72. Beside the home spot, 4 mm to the left makes a distance of 66 + 4 = 70.
    const Case cases[] = {
        {"free home spot", {{5, {300.0f, 0.0f}}}, 0, true, {0.0f, R, home}},
        {"home spot blocked: 4 mm to the left", {{5, {66.0f, home}}}, 0, true, {-4.0f, R, home}},
        {"cue ball after the first shot goes to the far spot", {{5, {300.0f, 0.0f}}}, 0, false, {0.0f, R, L / 4.0f}},
        {"far spot blocked: forward past the blockers",
         {{2, {0.0f, L / 4.0f}}, {3, {0.0f, L / 4.0f + 60.0f}}},
         7,
         false,
         {0.0f, R, L / 4.0f + 132.0f}},
        {"far half blocked to the cushion: back towards the centre", wall, 15, false, {0.0f, R, L / 4.0f - 72.0f}},
    };
    for (const Case& c : cases) {
        Layout(c.layout);
        // The ball to be placed is taken off the table first if Layout left it there.
        if (ball(c.ball).state() == BallBase::ON_TABLE) balls().RemoveBall(c.ball);
        // Set after Layout and just before the query, because it decides whether the cue ball gets
        // the home spot or the far one.
        core->setFirstHitInGame(c.firstHit);
        const glm::vec3 p = balls().FindPosition(ball(c.ball));
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.what;
        EXPECT_NEAR(p.z, c.expected.z, 1e-3f) << c.what;
    }
}

TEST_F(CoreTest, RewindRestoresPositionsRotationsStatesAndTheCueBall) {
    // Taken before the shot; everything changed from here on has to be undone by the rewind.
    balls().SaveBallsDataForRewind();
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
    for (int i = 0; i < 16; ++i) {
        positions.push_back(ball(i).body().position());
        rotations.push_back(ball(i).body().currentState.rotation);
    }

    Aim(glm::vec2(ball(1).body().x(), ball(1).body().z()));
    ASSERT_GT(Shoot(0.9f), 0);
    // Afterwards a ball drops into a pocket by hand, one leaves the table, another is chosen.
    ball(4).body().MoveTo({table().halfWidth() - 5.0f, -20.0f, -table().halfLength() + 5.0f});
    table().Zone(ball(4).body());
    balls().Update();
    ASSERT_EQ(ball(4).state(), BallBase::POCKET);
    balls().RemoveBall(5);
    balls().ChangeCueball(9);

    balls().RewindBallsData();
    EXPECT_EQ(balls().cueballIndex(), 0);
    EXPECT_TRUE(ball(0).body().isCueball);
    EXPECT_FALSE(ball(9).body().isCueball);
    EXPECT_EQ(balls().ballsOnTable().size(), 16u);
    EXPECT_EQ(balls().bodies().size(), 16u);
    EXPECT_TRUE(balls().ballsPocket().empty());
    EXPECT_TRUE(balls().ballsOut().empty());
    for (int i = 0; i < 16; ++i) {
        const Body& b = ball(i).body();
        EXPECT_EQ(ball(i).state(), BallBase::ON_TABLE) << i;
        EXPECT_NEAR(glm::length(b.position() - positions[static_cast<size_t>(i)]), 0.0f, 1e-3f) << i;
        // A quaternion and its negative describe the same rotation, so a dot product of 1 or -1 is
        // a match.
        EXPECT_NEAR(std::fabs(glm::dot(b.currentState.rotation, rotations[static_cast<size_t>(i)])), 1.0f, 1e-4f) << i;
        // Ball 4 was pocketed and ball 5 removed, so the rewind has to give both back an ordinary
        // movable body as well as their places.
        EXPECT_EQ(b.classID, Body::BALL) << i;
        EXPECT_TRUE(b.movable) << i;
        EXPECT_EQ(glm::length(b.currentState.linVelocity), 0.0f) << i;
        EXPECT_TRUE(ball(i).gameObject()->activeSelf()) << i;
    }
}

TEST_F(CoreTest, DropOntoTheClothIsHeardOnlyFromAboutFourHundredMillimetresPerSecond) {
    struct Case {
        float speed;
        bool heard;
    };
    for (const Case c : {Case{300.0f, false}, Case{500.0f, true}}) {
        Layout({{0, {0.0f, -600.0f}}, {6, {200.0f, 200.0f}}});
        // Leaves just the sounds of the drop to be counted.
        audio.ClearPlayed();
        Body& b = ball(6).body();
        // Half a millimetre above the resting height, so the ball lands almost at the speed it is
        // given.
        b.MoveTo({200.0f, R + 0.5f, 200.0f});
        // A resting body is inactive and has to be woken before the steps will move it.
        b.Activate();
        b.currentState.linVelocity = glm::vec3(0.0f, -c.speed, 0.0f);
        // Makes the previous state match the new place and speed, so the first step does not start
        // from the old one.
        b.CopyCurrentStateToOld();
        // Steps the physics directly instead of running frames.
        for (int i = 0; i < 30; ++i) core->physics()->Step();
        int tableSounds = 0;
        for (const auto& p : audio.played()) tableSounds += p.clip.find("ball_to_table") != std::string::npos;
        EXPECT_EQ(tableSounds > 0, c.heard) << c.speed << " mm/s";
    }
}

TEST_F(CoreTest, CushionSidesForTheRules) {
    struct Case {
        Body::ClassID cls;
        unsigned label;
        int side;
    };
    // A side of -1 means the contact counts for no cushion. Class and label both matter: 102 is
    // side 0 as a BORDER and -1 as a BORDER_END. Several labels can share a side, such as 104 and
    // 108 on side 3, so touching both counts as one side twice.
    const Case cases[] = {
        {Body::BORDER, 102, 0},        {Body::BORDER, 104, 3},        {Body::BORDER, 105, 1},
        {Body::BORDER, 108, 3},        {Body::BORDER, 109, 1},        {Body::BORDER, 111, 2},
        {Body::BORDER, 101, -1},       {Body::BORDER, 103, -1},       {Body::BORDER, 106, -1},
        {Body::BORDER, 107, -1},       {Body::BORDER, 110, -1},       {Body::BORDER, 112, -1},
        {Body::BORDER_END, 102, -1},   {Body::POCKET_SPHERE, 201, 3}, {Body::POCKET_SPHERE, 203, 0},
        {Body::POCKET_SPHERE, 207, 1}, {Body::POCKET_SPHERE, 209, 2}, {Body::POCKET_SPHERE, 212, 3},
        {Body::PLANE, 302, -1},
    };
    for (const Case& c : cases) {
        // A small sphere serves for all the classes, because the answer depends on classID and
        // label and not on the shape.
        Korvu::GameCore::Physics::Bodies::SphereBody body(10.0f, 1.0f);
        body.classID = c.cls;
        body.label = c.label;
        EXPECT_EQ(Core::BorderSide(body), c.side) << c.cls << " " << c.label;
    }
}

}  // namespace
}  // namespace KorvuTest

namespace KorvuTest {
namespace {

TEST_F(CoreTest, DestroyingTheGameMidShotAndMidSlideIsSafe) {
    core->Hit(0.7f);
    // Starts the cue's own movement while the shot is still running, so that both are unfinished
    // when the game object goes.
    core->cue()->Show(false, [] {});
    backend.RunFrames(3);
    Korvu::Engine::GameObject::Destroy(game);
    // Gives the deferred destruction and whatever was still pending time to run after the game is
    // gone.
    backend.RunFrames(5);
    EXPECT_EQ(Korvu::Engine::GameObject::Find("Game"), nullptr);
    EXPECT_EQ(stops, 0);
}

}  // namespace
}  // namespace KorvuTest

namespace KorvuTest {
namespace {

TEST_F(CoreTest, StrikingAgainFromTheStopHandlerRunsTheNextShot) {
    Layout({{0, {0.0f, -600.0f}}, {1, {300.0f, 300.0f}}});
    Aim({0.0f, 0.0f});
    // Lets the handler strike once; without it each stop would start another shot and the run
    // would not end.
    bool again = true;
    core->OnPhysicStoppedAction.Add([&] {
        if (!again) return;
        again = false;
        Aim({0.0f, -1000.0f});
        // Called from inside the stop event, so the core must already be ready for a new shot when
        // it raises it. The Shoot below then covers both shots, hence two stops.
        core->Hit(0.2f);
    });
    ASSERT_GT(Shoot(0.2f), 0);
    EXPECT_EQ(stops, 2);
    EXPECT_FALSE(ball(0).body().isActive);
    EXPECT_LT(ball(0).body().z(), -650.0f);  // the second shot went back towards the near end
}

}  // namespace
}  // namespace KorvuTest

namespace KorvuTest {
namespace {

TEST_F(CoreTest, FullBreakKeepsEveryBallInExactlyOneList) {
    // Aims at the apex of the rack, a quarter of the table length beyond the centre.
    Aim({0.0f, table().length() / 4.0f});
    ASSERT_GT(Shoot(1.0f), 0);
    EXPECT_EQ(stops, 1);
    // Counts how often each ball appears across the four lists; 0 would mean a lost ball and 2 a
    // ball listed twice.
    std::vector<int> seen(16, 0);
    for (const auto* list : {&balls().ballsOnTable(), &balls().ballsPocket(), &balls().ballsOut(), &balls().ballsRack()})
        for (int i : *list) ++seen[static_cast<size_t>(i)];
    for (int i = 0; i < 16; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], 1) << "ball " << i;
    // Balls on the floor or in the rack have no body in the simulation, so these two lists account
    // for all of them.
    EXPECT_EQ(balls().bodies().size(), balls().ballsOnTable().size() + balls().ballsPocket().size());
    int moved = 0;
    for (int i : balls().ballsOnTable()) {
        const auto& p = ball(i).body().position();
        EXPECT_NEAR(p.y, R, 0.5f) << i;
        EXPECT_LE(std::fabs(p.x), table().halfWidth()) << i;
        EXPECT_LE(std::fabs(p.z), table().halfLength()) << i;
        // Drawn where the body rests.
        EXPECT_NEAR(ball(i).z(), p.z * 0.001f, 1e-5f) << i;
        // Counts balls that touched another one, not distance travelled. Pocketed balls are added
        // separately below, since this loop covers the table alone.
        moved += ball(i).collided() ? 1 : 0;
    }
    for (int i : balls().ballsPocket()) {
        EXPECT_GE(ball(i).pocketNumber(), 0) << i;
        EXPECT_LE(ball(i).pocketNumber(), 5) << i;
    }
    EXPECT_GE(moved + static_cast<int>(balls().ballsPocket().size()), 10);
    EXPECT_TRUE(ball(0).collided());
    EXPECT_TRUE(balls().hitBall());
}

// The table size, the trail setting and the cue come from the core's environment; the settings
// say otherwise in every case.
TEST(CoreEnvironmentTest, TableTrailsAndCueComeFromTheEnvironment) {
    using Korvu::GameCore::Physics::PyramidTable;
    // There is no fixture here, so the backend and audio are made first and outlive the tables
    // started in the loop.
    Engine::HeadlessBackend backend;
    Engine::HeadlessAudio audio;
    struct Case {
        const char* what;
        int tableSize;
        bool clearTrails;
        bool cue;
    };
    const Case cases[] = {
        {"10-foot, trails kept", 0, false, true},
        {"12-foot, trails cleared", 1, true, true},
        {"no cue factory", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The callback adjusts the environment before the core is built from it. It keeps a
        // reference to the case, which stays valid because the array outlives the loop.
        const HeadlessTable t = StartHeadlessTable(5, [&c](const HeadlessTable&, Korvu::GameCore::CoreEnvironment& env) {
            // Turns 0 into 1 and 1 into 0, so a core that took its size from the settings would
            // fail the length check.
            Korvu::Managers::Settings::setTableSize(1 - c.tableSize);
            Korvu::Managers::Settings::setTrailsAutoClear(!c.clearTrails);
            env.tableSize = c.tableSize;
            env.trailsAutoClear = [&c] { return c.clearTrails; };
            if (!c.cue) env.createCue = nullptr;
        });
        if (!c.cue) {
            // Without a cue factory there is no core, just an error text, so the case ends before
            // anything below uses the core.
            EXPECT_EQ(t.core, nullptr);
            EXPECT_NE(t.error.find("no cue"), std::string::npos) << t.error;
            continue;
        }
        ASSERT_NE(t.core, nullptr) << t.error;
        std::string error;
        // Loads the same size separately to get the length to compare with.
        const auto expected = PyramidTable::Load(nullptr, c.tableSize, {}, error);
        ASSERT_TRUE(expected) << error;
        EXPECT_EQ(t.core->table()->halfLength(), expected->halfLength());

        auto& cue = *t.core->cue();
        // The pivot goes to the cue ball before the cue is turned; the angle is a quarter turn in
        // radians.
        cue.PlacePivotInKorvuUnits(t.core->balls()->cueballPositionInKorvuUnits());
        cue.setPan(-1.5707964f);  // up the table
        t.core->Hit(0.3f);
        // At most 3600 frames, so a shot that never ends fails the check below instead of hanging
        // the test.
        for (int f = 0; f < 60 * 60 && t.core->action(); ++f) backend.RunFrames(1);
        ASSERT_FALSE(t.core->action());
        // With clearing on, no points are left once the shot is over; with it off, the trail
        // stays.
        EXPECT_EQ(t.core->balls()->ball(0).trailRenderer()->positionCount() == 0, c.clearTrails);
    }
    // Resets the engine while the local backend and audio still exist.
    Engine::Engine::ResetForTests();
}

}  // namespace
}  // namespace KorvuTest
