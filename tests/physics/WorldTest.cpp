// The world step: stop reports, silent skipping, pair handling, the cushion-top push and the
// allocation-free step.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "PhysicsTestUtil.h"

namespace {
// Initialised at compile time, so allocations made by other static objects before main are counted
// correctly.
std::atomic<long> g_allocations{0};
}  // namespace

// Counting replacements of the global allocation functions.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// This replaces the operator for the whole test program, not just this file. Array new is counted
// too, because its default form calls this one. malloc(0) may return null, which would look like a
// lack of memory, so at least one byte is requested.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the operator above comes from malloc, so both forms of delete must give it back with
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace Korvu::Tests {
namespace {

using Bodies::Body;
constexpr float R = TableSimulation::BALL_RADIUS;

TEST(World, StopIsReportedOnlyAfterMotionAndAgainOnEveryIdleStep) {
    auto sim = PlainTableSim();
    sim->AddBall({0.0f, R, 0.0f});
    sim->Skip();
    int stops = 0;
    // Subscribed after Skip, so only stops reported by the steps below are counted.
    sim->world().PhysicsStopped.Add([&stops] { ++stops; });
    EXPECT_TRUE(sim->world().Step()) << "nothing moved since Skip";
    EXPECT_EQ(stops, 0);

    sim->ball(0).ApplyBodyWorldImpulse({0.0f, 0.0f, 60.0f}, glm::vec3(0.0f), 1.0f);
    // The count limits the loop: a ball that never comes to rest fails the test instead of hanging
    // it.
    int steps = 0;
    while (sim->world().Step()) ASSERT_LT(++steps, 20000);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(sim->world().Step());
    EXPECT_EQ(stops, 2);
}

TEST(World, SkipMovesBallsExactlyAsStepsButSilently) {
    // Both runs build their own table and make the same stroke, so the way of advancing is the
    // only difference between the two hashes.
    auto run = [](bool skip, int& events) {
        auto sim = PlainTableSim();
        sim->AddRack();
        sim->Hit(0, CueStroke{0.6f, -3.14159265f / 2, 0.0f, 0.1f, 0.2f});
        sim->world().OnCollision.Add([&events](const Events::CollisionEventData&) { ++events; });
        if (skip)
            sim->Skip();
        else
            while (sim->world().Step()) {
            }
        return sim->StateHash();
    };
    int stepped = 0, skipped = 0;
    const uint64_t a = run(false, stepped);
    const uint64_t b = run(true, skipped);
    EXPECT_EQ(a, b);
    // Without this check the equal hashes would prove little, since a stroke that hit nothing
    // would pass as well.
    EXPECT_GT(stepped, 0);
    EXPECT_EQ(skipped, 0);
}

struct TrailCounter : Bodies::BallBodyOwner {
    int points = 0;
    void AddTrailPoint() override { ++points; }
};

TEST(World, SkipAddsNoTrailPoints) {
    for (bool skip : {false, true}) {
        auto sim = PlainTableSim();
        TrailCounter trail;
        sim->AddBall({0.0f, R, -300.0f}, {0.0f, 0.0f, 2000.0f});
        sim->AddBall({0.0f, R, 0.0f});
        // The owner is attached before the first step, so the whole roll and the collision can
        // reach the counter.
        sim->ball(0).ball = &trail;
        if (skip)
            sim->Skip();
        else
            sim->StepUntilRest();
        EXPECT_EQ(trail.points > 0, !skip) << (skip ? "skipped" : "stepped");
    }
}

// The first bounce on the cloth: 65 % normally, jumpDumping after a jump strike and
// hitRestitutionCoef after a massé strike, the last two without friction and clearing the flag.
TEST(World, ClothBounceByKindOfStrike) {
    struct Case {
        const char* what;
        bool justHit, masse;
        float restitution;
        bool friction;
    } cases[] = {
        {"plain drop", false, false, 0.65f, true},
        {"after a jump strike", true, false, PyramidBalls().settings.jumpDumping, false},
        {"after a masse strike", false, true, 0.2f, false},
    };
    for (const Case& c : cases) {
        auto sim = PlainTableSim();
        // The ball starts half a millimetre above the cloth at high speed, so it lands within the
        // few steps allowed below. The speed along z is there to show friction.
        sim->AddBall({0.0f, R + 0.5f, 0.0f}, {0.0f, -2000.0f, 1000.0f});
        Bodies::BallBody& b = sim->ball(0);
        b.justHit = c.justHit;
        b.masseMode = c.masse;
        b.hitRestitutionCoef = 0.2f;
        glm::vec3 before(0.0f), after(0.0f);
        for (int i = 0; i < 10; ++i) {
            before = b.currentState.linVelocity;
            sim->Step();
            after = b.currentState.linVelocity;
            if (after.y > 0.0f) break;
        }
        ASSERT_GT(after.y, 0.0f) << c.what;
        const float gravityStep = 9800.0f * TableSimulation::TIME_STEP;
        // One step of gravity has already been taken from the rising speed, so it is added back
        // before dividing. A plain drop arriving at 2000 should leave at 1300.
        EXPECT_NEAR((after.y + gravityStep) / -before.y, c.restitution, 1e-3f) << c.what;
        // Friction shows as a loss of speed along z; without it that speed must not fall.
        EXPECT_EQ(after.z < before.z, c.friction) << c.what;
        EXPECT_FALSE(b.justHit || b.masseMode) << c.what;
    }
}

TEST(World, TwoMovingBallsMakeOneContactHeldByTheLowerId) {
    auto sim = PlainTableSim();
    sim->AddBall({0.0f, R, -40.0f}, {0.0f, 0.0f, 500.0f});
    sim->AddBall({0.0f, R, 40.0f}, {0.0f, 0.0f, -500.0f});
    int pairEvents = 0;
    sim->world().OnCollision.Add([&](const Events::CollisionEventData& e) {
        // The event also reports contacts with other kinds of body, so only ball pairs are
        // counted.
        if (e.other->classID != Body::BALL) return;
        ++pairEvents;
        EXPECT_EQ(e.ball, &sim->ball(0));
    });
    for (int i = 0; i < 10 && pairEvents == 0; ++i) sim->Step();
    // The loop ends after the step with the first contact, so a count of 2 would mean both balls
    // had reported the same pair.
    EXPECT_EQ(pairEvents, 1);
    EXPECT_LT(sim->ball(0).currentState.linVelocity.z, 0.0f) << "they bounced apart";
}

TEST(World, ObjectBallTouchingTwoBallsGivesTheFirstOnly15Percent) {
    auto sim = PlainTableSim();
    // No ball is the cue ball here, so the moving ball is treated as an object ball.
    sim->SetCueball(-1);
    // The ball is about 69.1 from both others, the root of 36² + 59², so it reaches them in the
    // same step. The order of handling then decides which one is first.
    sim->AddBall({0.0f, R, -59.0f}, {0.0f, 0.0f, 1000.0f});  // meets both in the next step
    sim->AddBall({-36.0f, R, 0.0f});
    sim->AddBall({36.0f, R, 0.0f});
    for (int i = 0; i < 5 && glm::length(sim->ball(2).currentState.linVelocity) == 0.0f; ++i) sim->Step();
    const float first = glm::length(sim->ball(1).currentState.linVelocity);
    const float second = glm::length(sim->ball(2).currentState.linVelocity);
    ASSERT_GT(second, 0.0f);
    EXPECT_NEAR(first / second, 0.15f, 0.05f) << first << " vs " << second;
}

TEST(World, BallOnTopOfTheLeftCushionIsPushedTowardsTheField) {
    auto sim = PlainTableSim();
    // This lies 45 outside the left edge of the field, so a push towards the field is a positive
    // speed along x.
    const float x = -sim->table().halfWidth() - 45.0f;  // over the left cushion
    sim->AddBall({x, 50.0f + R, -600.0f});              // cushion top at 50
    sim->Step();
    sim->Step();
    EXPECT_GT(sim->ball(0).currentState.linVelocity.x, 0.0f);
}

TEST(World, AStepAllocatesNothing) {
    auto sim = PlainTableSim();
    sim->AddRack();
    int events = 0;
    sim->world().OnCollision.Add([&events](const Events::CollisionEventData&) { ++events; });
    sim->Hit(0, CueStroke{1.0f, -3.14159265f / 2, 0.0f, 0.0f, 0.0f});
    // The first steps may allocate while the lists grow. Counting starts only after them.
    for (int i = 0; i < 5; ++i) sim->world().Integrate();  // lists reach their working size
    const long before = g_allocations.load();
    for (int i = 0; i < 600; ++i) sim->world().Integrate();
    EXPECT_EQ(g_allocations.load() - before, 0);
    // Contacts must have occurred, otherwise the run would say nothing about the collision code.
    EXPECT_GT(events, 0);
}

}  // namespace
}  // namespace Korvu::Tests
