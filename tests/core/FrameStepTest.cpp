// The physics steps of a frame follow the game clock: fixed steps of 1/300 s, five for a frame of
// 1/60 s, up to ten for longer frames, and the same shot ends the same whatever the frame rate.
#include <cmath>
#include <limits>
#include <vector>

#include "core/PhysicsClock.h"
#include "core/TableFixture.h"

namespace KorvuTest {
namespace {

using GameCore::PhysicsClock;

PhysicsClock GameClock() {
    return PhysicsClock(Core::BASE_FRAMERATE * Core::PHYSICS_SUB_STEPS, Core::MAX_SUB_STEPS);
}

TEST(PhysicsClockTest, StepsPerFrameFollowTheFrameTime) {
    struct Case {
        int fps;
        int fewest, most;    // steps of one frame
        int stepsPerSecond;  // over ten minutes of frames
        int slack;           // steps the total may be off over those ten minutes
    };
    // A frame of 1/45 s is 6666.67 ticks and counts as 6667: a third of a tick too much per frame.
    const std::vector<Case> cases = {
        {120, 2, 3, 300, 0}, {60, 5, 5, 300, 0}, {45, 6, 7, 300, 9}, {30, 10, 10, 300, 0}, {20, 10, 10, 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        PhysicsClock clock = GameClock();
        const float frame = 1.0f / static_cast<float>(c.fps);  // as the engine hands it over
        int total = 0;
        // A float sum of frame times may drift by a step over a long run; whole ticks do not.
        for (int f = 0; f < c.fps * 600; ++f) {
            const int steps = clock.Advance(frame);
            total += steps;
            ASSERT_GE(steps, c.fewest) << "frame " << f;
            ASSERT_LE(steps, c.most) << "frame " << f;
        }
        EXPECT_NEAR(total, c.stepsPerSecond * 600, c.slack);
    }
}

TEST(PhysicsClockTest, TimeBeyondTheCapIsDroppedAndBadFrameTimesCountAsNone) {
    PhysicsClock clock = GameClock();
    EXPECT_EQ(clock.Advance(0.5f), 10);
    EXPECT_EQ(clock.Advance(1.0f / 60.0f), 5);  // nothing owed from the long frame
    for (float bad : {0.0f, -1.0f / 60.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()})
        EXPECT_EQ(clock.Advance(bad), 0) << bad;
    EXPECT_EQ(clock.Advance(1.0f / 120.0f), 2);
    clock.Reset();  // the half step is forgotten
    EXPECT_EQ(clock.Advance(1.0f / 120.0f), 2);
}

// The break on the 10-foot table run through the core at one frame rate.
struct BreakRun {
    std::vector<int> firstSteps;  // world steps of the first six frames
    int frames = 0;
    std::vector<glm::vec3> positions;
    std::vector<BallBase::State> states;
};

BreakRun Break(int fps) {
    BreakRun run;
    Engine::HeadlessBackend backend;
    backend.SetFrameRate(fps);
    Engine::HeadlessAudio audio;
    HeadlessTable t = StartHeadlessTable(7);
    if (!t.core) {
        ADD_FAILURE() << t.error;
        return run;
    }
    Core& core = *t.core;
    BallsBase& balls = *core.balls();
    const glm::vec3 cueball = balls.cueballPositionInKorvuUnits();
    core.cue()->PlacePivotInKorvuUnits(cueball);
    core.cue()->setPan(std::atan2(-(core.table()->length() / 4.0f - cueball.z), cueball.x));
    core.Hit(1.0f);
    while (core.action() && run.frames < fps * 120) {
        backend.RunFrames(1);
        ++run.frames;
        if (run.firstSteps.size() < 6) run.firstSteps.push_back(core.lastFrameSteps());
    }
    EXPECT_FALSE(core.action()) << "no rest at " << fps << " fps";
    for (int i = 0; i < balls.count(); ++i) {
        run.positions.push_back(balls.ball(i).body().position());
        run.states.push_back(balls.ball(i).state());
    }
    return run;
}

TEST(CoreFrameStepTest, TheSameBreakEndsTheSameAtEveryFrameRate) {
    struct Case {
        int fps;
        std::vector<int> firstSteps;
        bool realTime;  // false: slow motion, the frames of 30 fps
    };
    const std::vector<Case> cases = {
        {120, {2, 3, 2, 3, 2, 3}, true},      {60, {5, 5, 5, 5, 5, 5}, true},
        {45, {6, 7, 7, 6, 7, 7}, true},       {30, {10, 10, 10, 10, 10, 10}, true},
        {20, {10, 10, 10, 10, 10, 10}, false},
    };
    const BreakRun at60 = Break(60);
    const BreakRun at30 = Break(30);
    ASSERT_GT(at60.frames, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        const BreakRun run = Break(c.fps);
        EXPECT_EQ(run.firstSteps, c.firstSteps);
        if (c.realTime) EXPECT_NEAR(run.frames, at60.frames * c.fps / 60.0, 1.0);
        else EXPECT_EQ(run.frames, at30.frames);
        // The same fixed steps in the same order: every ball ends where it ends at 60 fps.
        EXPECT_EQ(run.states, at60.states);
        ASSERT_EQ(run.positions.size(), at60.positions.size());
        for (size_t i = 0; i < run.positions.size(); ++i) EXPECT_EQ(run.positions[i], at60.positions[i]) << "ball " << i;
    }
}

}  // namespace
}  // namespace KorvuTest
