// ResolveDecision run to its event on the headless core of the 10-foot table, with every ball on
// the table a candidate cue ball. The bounce sweep is sliced by the process's steady clock, as in
// play; headless frames take no time of their own, so "frames" is the number of frames the search
// would span at 60 frames per second. Compare the CPU time with EmptyFrames, the same number of
// frames without a search.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/AIBrain.h"
#include "core/BallBase.h"
#include "core/BallsBase.h"
#include "core/Core.h"
#include "core/CorePrefabs.h"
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

class Table {
public:
    explicit Table(benchmark::State& state) {
        Engine::Engine::ResetForTests(3);
        Engine::Debug::SetConsoleEnabled(false);
        Managers::Settings::ResetToDefaults();
        GameCore::Balls::CorePrefabs::Register();
        GameCore::Cue::CuePrefabs::Register();
        Engine::GameObject* cameraObject = Engine::GameObject::Create("Main Camera");
        cameraObject->setTag(Engine::Camera::kMainCameraTag);
        cameraObject->AddComponent<Engine::Camera>();
        Engine::GameObject* game = Engine::GameObject::Create("Game");
        core = game->AddComponent<GameCore::Core>();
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

    // Frames until the event.
    int Decide() {
        done = false;
        const std::vector<int> onTable = core->balls()->ballsOnTable();
        const int start = backend.framesRun();
        core->StartRoutine(brain->ResolveDecision(onTable, onTable, true));
        backend.RunUntil([this] { return done; }, 100000);
        return backend.framesRun() - start;
    }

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

void Run(benchmark::State& state, bool rack) {
    Table table(state);
    if (!table.core) return;
    if (!rack) table.Layout(MID_GAME);
    int64_t frames = 0;
    table.clockReadings = 0;
    for (auto _ : state) {
        frames += table.Decide();
        if (!table.done) {
            state.SkipWithError("no decision");
            return;
        }
        benchmark::DoNotOptimize(table.decision);
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["sweep_steps"] =
        benchmark::Counter(static_cast<double>(table.clockReadings), benchmark::Counter::kAvgIterations);
    state.counters["weight"] = table.decision.weight;
    state.counters["balls"] = static_cast<double>(table.core->balls()->ballsOnTable().size());
}

void FullRack(benchmark::State& state) { Run(state, true); }
void MidGame(benchmark::State& state) { Run(state, false); }

// The frames of a decision on the full rack, without the decision.
void EmptyFrames(benchmark::State& state) {
    Table table(state);
    if (!table.core) return;
    const int frames = table.Decide();
    for (auto _ : state) table.backend.RunFrames(frames);
    state.counters["frames"] = frames;
}

BENCHMARK(FullRack)->Unit(benchmark::kMillisecond);
BENCHMARK(MidGame)->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
