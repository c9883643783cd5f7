// ResolveDecision run to its event on the headless core: the full rack and a mid-game layout with
// every ball on the table a candidate cue ball (argument: the table in feet, 10 or 12), and the
// break's rack with ball 0 only (10 feet). Counters per decision: cpu_ms, the CPU time of the whole search (this thread's
// clock, the headless frames it spans included; compare EmptyFrames); frames, the frames it spans
// when the bounce sweep is sliced by the process's steady clock and a headless frame takes no time
// of its own; sweep_steps, the slicing clock's readings (one per sweep step).
//
// DeviceFrames/<layout>/<slowdown>: the same decision sliced by a device clock: the sweep's work
// takes `slowdown` times this machine's time, and a frame lasts whole display periods of 1/60 s
// covering that work plus 4 ms for the rest of the frame (drawing, the other updates). Once the
// sweep has spent its first frame's 1/60 s, the wait for the next frame counts as time spent, so
// each later frame runs only about two steps: a sweep that outlasts one frame spans many.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/AIBrain.h"
#include "core/BallBase.h"
#include "core/BallsBase.h"
#include "core/Core.h"
#include "core/CorePrefabs.h"
#include "cue/CueFactory.h"
#include "cue/CuePrefabs.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/headless/HeadlessBackend.h"
#include "shell/Settings.h"

namespace {

using namespace Korvu;
using Game::AI::AIBrain;
using Game::AI::AIDecision;
using GameCore::Balls::BallBase;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr double REST_OF_FRAME_SECONDS = 0.004;

class Table {
public:
    explicit Table(benchmark::State& state, int feet = 10) {
        Engine::Engine::ResetForTests(3);
        Engine::Debug::SetConsoleEnabled(false);
        Managers::Settings::ResetToDefaults();
        Managers::Settings::setTableSize(feet == 12 ? 1 : 0);
        GameCore::Balls::CorePrefabs::Register();
        GameCore::Cue::CuePrefabs::Register();
        Engine::GameObject* cameraObject = Engine::GameObject::Create("Main Camera");
        cameraObject->setTag(Engine::Camera::kMainCameraTag);
        cameraObject->AddComponent<Engine::Camera>();
        Engine::GameObject* game = Engine::GameObject::Create("Game");
        core = game->AddComponent<GameCore::Core>();
        core->environment().tableSize = Managers::Settings::TableSize();
        GameCore::Cue::InstallCue(core->environment());
        std::string error;
        if (!core->Init(Game::GameType::PYRAMID, nullptr, nullptr, &error)) {
            state.SkipWithError(error.c_str());
            core = nullptr;
            return;
        }
        brain = std::make_unique<AIBrain>(core, core);
        // Every reading but the routine's first comes before one step of the sweep.
        brain->SetSliceClock([this] {
            ++clockReadings;
            return SteadySeconds();
        });
        brain->DecisionDone.Add([this](AIDecision d) {
            decision = d;
            done = true;
        });
    }
    ~Table() {
        brain.reset();
        Engine::Engine::ResetForTests();
    }

    // Only the listed balls stay, at (x, z).
    void Layout(const std::vector<std::pair<int, glm::vec2>>& spots) {
        auto& balls = *core->balls();
        for (int i = 0; i < balls.count(); ++i) balls.RemoveBall(i);
        for (auto& s : spots) balls.PutonBall(s.first, glm::vec3(s.second.x, balls.radius(), s.second.y));
    }

    // Slices the sweep by a device's clock: the work of a frame is the steady time between its
    // readings times `slowdown`; the frame lasts the display periods that cover it and the rest.
    void UseDeviceClock(double slowdown) {
        auto state = std::make_shared<DeviceClock>();
        state->slowdown = slowdown;
        brain->SetSliceClock([this, state] {
            ++clockReadings;
            DeviceClock& d = *state;
            const double now = SteadySeconds();
            const int frame = backend.framesRun();
            if (frame != d.frame) {
                d.elapsed += std::ceil((d.work + REST_OF_FRAME_SECONDS) / FRAME_SECONDS) * FRAME_SECONDS;
                d.work = 0.0;
                d.frame = frame;
            } else {
                d.work += (now - d.last) * d.slowdown;
            }
            d.last = now;
            return d.elapsed + d.work;
        });
    }

    // Frames until the event; the candidate cue balls are every ball on the table unless given.
    int Decide(const std::vector<int>& cueballs = {}) {
        done = false;
        const std::vector<int> onTable = core->balls()->ballsOnTable();
        const int start = backend.framesRun();
        core->StartRoutine(brain->ResolveDecision(cueballs.empty() ? onTable : cueballs, onTable, true));
        backend.RunUntil([this] { return done; }, 100000);
        return backend.framesRun() - start;
    }

    struct DeviceClock {
        double slowdown = 1.0;
        double elapsed = 0.0;  // device time at the start of the current frame
        double work = 0.0;     // device time spent in the current frame
        double last = 0.0;
        int frame = -1;
    };

    Engine::HeadlessBackend backend;
    Engine::HeadlessAudio audio;
    GameCore::Core* core = nullptr;
    std::unique_ptr<AIBrain> brain;
    AIDecision decision;
    bool done = false;
    int64_t clockReadings = 0;
};

// Eleven balls left after a few shots, spread over the field, two of them near pockets.
const std::vector<std::pair<int, glm::vec2>> MID_GAME = {
    {0, {-120, -820}}, {1, {310, 640}},   {3, {-520, 1180}}, {4, {90, 90}},
    {6, {560, -1240}}, {7, {-260, 420}},  {9, {420, -300}},  {10, {-560, -450}},
    {12, {150, 1020}}, {13, {-380, -980}}, {15, {520, 560}},
};

enum class Layout { FULL_RACK, MID_GAME, BREAK };

void Run(benchmark::State& state, Layout layout, int feet) {
    Table table(state, feet);
    if (!table.core) return;
    if (layout == Layout::MID_GAME) table.Layout(MID_GAME);
    const std::vector<int> cueballs = layout == Layout::BREAK ? std::vector<int>{0} : std::vector<int>{};
    int64_t frames = 0;
    double cpu = 0.0;
    table.clockReadings = 0;
    for (auto _ : state) {
        const double before = ThreadCpuSeconds();
        frames += table.Decide(cueballs);
        cpu += ThreadCpuSeconds() - before;
        if (!table.done) {
            state.SkipWithError("no decision");
            return;
        }
        benchmark::DoNotOptimize(table.decision);
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["sweep_steps"] =
        benchmark::Counter(static_cast<double>(table.clockReadings), benchmark::Counter::kAvgIterations);
    state.counters["weight"] = table.decision.weight;
    state.counters["balls"] = static_cast<double>(table.core->balls()->ballsOnTable().size());
}

void FullRack(benchmark::State& state) { Run(state, Layout::FULL_RACK, static_cast<int>(state.range(0))); }
void MidGame(benchmark::State& state) { Run(state, Layout::MID_GAME, static_cast<int>(state.range(0))); }
void Break(benchmark::State& state) { Run(state, Layout::BREAK, 10); }

// Arguments: 0 the full rack, 1 the mid-game layout; the device's slowdown against this machine.
void DeviceFrames(benchmark::State& state) {
    Table table(state);
    if (!table.core) return;
    if (state.range(0) == 1) table.Layout(MID_GAME);
    table.UseDeviceClock(static_cast<double>(state.range(1)));
    int64_t frames = 0;
    for (auto _ : state) {
        frames += table.Decide();
        if (!table.done) {
            state.SkipWithError("no decision");
            return;
        }
    }
    const double perDecision = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["device_frames"] = perDecision;
    state.counters["device_seconds"] = perDecision * FRAME_SECONDS;
}

// The frames of a decision on the full rack, without the decision.
void EmptyFrames(benchmark::State& state) {
    Table table(state);
    if (!table.core) return;
    const int frames = table.Decide();
    for (auto _ : state) table.backend.RunFrames(frames);
    state.counters["frames"] = frames;
}

BENCHMARK(FullRack)->Arg(10)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(MidGame)->Arg(10)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(Break)->Unit(benchmark::kMillisecond);
BENCHMARK(DeviceFrames)->ArgsProduct({{0, 1}, {1, 10, 30}})->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
