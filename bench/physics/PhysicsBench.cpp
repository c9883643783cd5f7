// The physics world on the real table: a full-power break run to rest, and single steps with
// sixteen balls moving. Read the counters: steps per second and simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "physics/TableSimulation.h"

namespace {

using Korvu::GameCore::Physics::TableSimulation;

// On failure the benchmark is already marked as skipped and the pointer is null, so a caller has
// to test it and return before its first use.
std::unique_ptr<TableSimulation> NewTable(benchmark::State& state) {
    Korvu::Engine::Debug::SetConsoleEnabled(false);
    std::string error;
    auto sim = TableSimulation::Create(1, error);
    if (!sim) state.SkipWithError(error.c_str());
    return sim;
}

// Each iteration plays a new break on a new table. Building it happens with the timer paused, so
// the time covers StepUntilRest alone.
void Break12(benchmark::State& state) {
    int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto sim = NewTable(state);
        if (!sim) return;
        sim->AddRack();
        auto& cue = sim->ball(0);
        cue.currentState.linVelocity = glm::vec3(0.0f, 0.0f, 8000.0f);
        // The speed was written to the current state only; the copy makes the old state agree with
        // it before the first step.
        cue.CopyCurrentStateToOld();
        cue.Activate();
        state.ResumeTiming();
        // The limit is 36000 steps. A negative result counts as a break that never settled and
        // ends the benchmark with an error.
        const int taken = sim->StepUntilRest(300 * 120);
        benchmark::DoNotOptimize(taken);
        if (taken < 0) {
            state.SkipWithError("the break did not come to rest");
            return;
        }
        steps += taken;
    }
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    // Steps times the step length is simulated time; as a rate it tells how many times faster than
    // real time the simulation runs.
    state.counters["sim_s/s"] = benchmark::Counter(static_cast<double>(steps) * TableSimulation::TIME_STEP,
                                                   benchmark::Counter::kIsRate);
    state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(Break12)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Sixteen balls spread over the field, all rolling at 1-3 m/s in different directions.
void Step16Moving(benchmark::State& state) {
    auto sim = NewTable(state);
    if (!sim) return;
    struct Start {
        glm::vec3 p, v, w;
    };
    std::vector<Start> starts;
    // Lays out a 4 by 4 grid, x from -600 to 600 and z from -1350 to 1350. Ball 5 has column 1 and
    // row 1, so it starts at (-200, -450).
    for (int i = 0; i < 16; ++i) {
        const float x = -600.0f + 400.0f * static_cast<float>(i % 4);
        const float z = -1350.0f + 900.0f * static_cast<float>(i / 4);
        const float a = 0.7f * static_cast<float>(i) + 0.3f;
        const float speed = 1000.0f + 125.0f * static_cast<float>(i);
        const glm::vec3 v(speed * std::cos(a), 0.0f, speed * std::sin(a));
        // The spin matches rolling without slipping for a radius of 34: at the contact point it
        // cancels the linear velocity.
        starts.push_back({{x, 34.0f, z}, v, glm::vec3(v.z, 0.0f, -v.x) / 34.0f});
        sim->AddBall(starts.back().p, v, starts.back().w);
    }
    // Restores position, velocity and spin, since the steps change all three. Relies on ball i
    // being the i-th one added.
    auto reset = [&] {
        for (int i = 0; i < 16; ++i) {
            auto& b = sim->ball(i);
            b.MoveTo(starts[static_cast<size_t>(i)].p);
            b.currentState.linVelocity = starts[static_cast<size_t>(i)].v;
            b.currentState.rotVelocity = starts[static_cast<size_t>(i)].w;
            b.CopyCurrentStateToOld();
            b.StoreState();
            b.Activate();
        }
    };
    // 60 steps (0.2 s) from the start every ball is still moving; start over then.
    int64_t n = 0;
    for (auto _ : state) {
        // Also true at n = 0, so the first iteration starts from a reset too. The pause keeps the
        // reset out of the measured time.
        if (n % 60 == 0) {
            state.PauseTiming();
            reset();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(sim->Step());
        ++n;
    }
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}
BENCHMARK(Step16Moving)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
