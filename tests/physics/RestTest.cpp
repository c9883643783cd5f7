// Every motion ends: a ball off the table lands on the room's floor, a ball in a pocket stays in
// its net, and a shot or a settle still moving after the bound is ended with a warning. (Touching
// balls that keep waking each other are the computer matches of StalledMatchTest.)
#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"

namespace Korvu::Tests {
namespace {

using Bodies::Body;
constexpr float R = TableSimulation::BALL_RADIUS;

// A field whose cloth and cushions take no energy and balls that lose no spin: a ball set moving
// there never stops on its own.
std::unique_ptr<TableSimulation> EndlessTableSim() {
    std::string xml = PlainTableXml(1778.0f, 3569.0f);
    const size_t at = xml.find("<settings");
    xml.replace(at, xml.find("/>", at) + 2 - at,
                "<settings border_friction=\"0\" border_restitution=\"1\" border_y=\"25\" plane_friction=\"0\"/>");
    auto table = TableFromText(xml, "endless table");
    BallDescription balls = PyramidBalls();
    balls.settings.friction = 0.0f;
    balls.settings.subtractRotVel = 0.0f;
    balls.settings.subtractVertSpinVel = 0.0f;
    return table ? TableSimulation::Create(std::move(table), balls) : nullptr;
}

bool Warned(std::string_view part) { return Engine::Debug::HasLineContaining(part); }

TEST(Rest, TheSettleEndsForBallsOffTheTableOrHighAboveIt) {
    auto sim = GameTableSim(0);
    ASSERT_TRUE(sim);
    const float floor = -sim->table().height();
    sim->AddBall({2000.0f, R, 0.0f});      // beyond the rails: falls to the floor
    sim->AddBall({0.0f, 30000.0f, 0.0f});  // 30 m above the cloth: at 24 m/s it goes through it
    sim->Skip();
    EXPECT_FLOAT_EQ(sim->ball(0).currentState.position.y, floor + R);
    const float y = sim->ball(1).currentState.position.y;
    EXPECT_TRUE(std::fabs(y - R) < 0.5f || y == floor + R) << y;
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(sim->ball(i).isActive) << i;
}

// Which kind of body a ball is, from where it is and what it was: once in a pocket, a ball stays
// in it while below the cloth; a ball put back on the cloth is a ball on the table again.
TEST(Rest, APocketedBallStaysInItsPocketWhileBelowTheCloth) {
    auto sim = GameTableSim(0);
    ASSERT_TRUE(sim);
    const float x = sim->table().halfWidth() + 60.0f, z = -sim->table().halfLength() - 60.0f;  // a corner pocket
    struct Case {
        float y;
        Body::ClassID before, after;
    };
    const Case cases[] = {
        {-50.0f, Body::BALL_ABOVE_POCKET, Body::BALL_IN_POCKET}, {-5.0f, Body::BALL_ABOVE_POCKET, Body::BALL_ABOVE_POCKET},
        {-5.0f, Body::BALL_IN_POCKET, Body::BALL_IN_POCKET},      {5.0f, Body::BALL_IN_POCKET, Body::BALL_ABOVE_POCKET},
    };
    sim->AddBall({x, -50.0f, z});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        Bodies::BallBody& b = sim->ball(0);
        b.currentState.position.y = c.y;
        b.classID = c.before;
        sim->world().UpdateBallLabels(b);
        EXPECT_EQ(b.classID, c.after);
    }
    // Back on the cloth from a pocket (a time-back, a rerack): on the table.
    Bodies::BallBody& b = sim->ball(0);
    b.currentState.position = {0.0f, R, 0.0f};
    b.classID = Body::BALL_IN_POCKET;
    sim->world().UpdateBallLabels(b);
    EXPECT_EQ(b.classID, Body::BALL);
}

TEST(Rest, AShotOrASettleThatNeverEndsIsEndedAfterTheBoundWithAWarning) {
    for (const bool settle : {false, true}) {
        SCOPED_TRACE(settle ? "settle" : "shot");
        Engine::Debug::ClearCaptured();
        auto sim = EndlessTableSim();
        ASSERT_TRUE(sim);
        sim->AddBall({0.0f, R, 0.0f}, {700.0f, 0.0f, 300.0f});
        const int bound = static_cast<int>(KorvuPhysics::MAX_MOTION_SECONDS / TableSimulation::TIME_STEP);
        if (settle) {
            sim->Skip();
            EXPECT_TRUE(Warned("did not settle within 120 s"));
        } else {
            const int steps = sim->StepUntilRest(bound + 300);
            ASSERT_GE(steps, 0) << "not ended by the bound";
            EXPECT_GT(steps, bound - 300);  // it really was still moving
            EXPECT_TRUE(Warned("still moving after 120 s"));
        }
        EXPECT_FALSE(sim->ball(0).isActive);
        EXPECT_EQ(sim->ball(0).currentState.linVelocity, glm::vec3(0.0f));
    }
}

}  // namespace
}  // namespace Korvu::Tests
