/*
 * Runs the game one frame at a time. Run works out how much time has passed and calls Frame, which
 * steps the subsystems in a fixed order and fires the phase hooks between them. Both work on the
 * statics below. While Frame has its flag set, a nested Frame, Shutdown or FlushDestroyQueue
 * returns without doing its work, so the destroy queue is not run from inside an update through
 * these calls.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Backend.h"
#include "engine/Log.h"
#include "engine/ObjectLifecycle.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace Korvu::Engine {

namespace {

struct PhaseHook {
    int id;
    FramePhase phase;
    Engine::Hook hook;
};

std::vector<PhaseHook> s_phaseHooks;
std::vector<std::pair<int, Engine::Hook>> s_resetHooks;
// Shared by both hook lists, so a phase hook and a reset hook do not get the same id. It is
// incremented before use: the first id is 1.
int s_nextHookId = 0;
Backend* s_backend = nullptr;
float s_fixedFrameTime = 0.0f;  // 0: the real clock
int s_frameRateOverride = -1;   // -1: the game's target frame rate
bool s_inFrame = false;

void RunHooks(FramePhase phase) {
    // Copy: a hook may add or remove hooks.
    std::vector<Engine::Hook> hooks;
    for (auto& h : s_phaseHooks)
        if (h.phase == phase) hooks.push_back(h.hook);
    // Runs the snapshot: a hook removed by an earlier one still runs this time, and one added now
    // waits for the next pass of its phase.
    for (auto& h : hooks) h();
}

}  // namespace

void Engine::Frame(float dt) {
    if (s_inFrame) {
        Debug::LogError("Engine::Frame called from inside a frame; ignored");
        return;
    }
    s_inFrame = true;
    // The negated comparison also catches NaN, which compares false with everything.
    if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;  // a bad clock must not poison the time
    Time::BeginFrame(dt);
    SceneManager::UpdateAsyncOperations();

    if (s_backend) s_backend->PumpEvents();
    RunHooks(FramePhase::Input);

    ObjectLifecycle::RunStartAndUpdate();
    Routines::ResumeAll();
    ObjectLifecycle::RunLateUpdate();
    Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime());
    RunHooks(FramePhase::PointerEvents);

    // Objects queued for destruction during the updates or by pointer hooks are handled here,
    // before the frame is drawn.
    ObjectLifecycle::ProcessDestroyQueue();
    SceneManager::ReleaseUnloadedScenes();

    if (s_backend) s_backend->RenderFrame();
    RunHooks(FramePhase::Render);
    if (s_backend) s_backend->Present();
    RunHooks(FramePhase::EndOfFrame);
    s_inFrame = false;
}

int Engine::AddPhaseHook(FramePhase phase, Hook hook) {
    const int id = ++s_nextHookId;
    s_phaseHooks.push_back({id, phase, std::move(hook)});
    return id;
}

void Engine::RemovePhaseHook(int id) {
    std::erase_if(s_phaseHooks, [id](const PhaseHook& h) { return h.id == id; });
}

int Engine::AddResetHook(Hook hook) {
    const int id = ++s_nextHookId;
    s_resetHooks.emplace_back(id, std::move(hook));
    return id;
}

void Engine::RemoveResetHook(int id) {
    std::erase_if(s_resetHooks, [id](const auto& h) { return h.first == id; });
}

void Engine::SetBackend(Backend* backend) { s_backend = backend; }
void Engine::SetFixedFrameTime(float seconds) { s_fixedFrameTime = std::max(seconds, 0.0f); }
// Values below -1 become -1. 0 is kept as a real override, which Run reads as "do not wait".
void Engine::OverrideFrameRate(int fps) { s_frameRateOverride = std::max(fps, -1); }
Backend* Engine::backend() { return s_backend; }

int Engine::Run(Backend& backend, int maxFrames) {
    Backend* previous = s_backend;
    s_backend = &backend;
    // The rate the run starts with; Time logs every change from here.
    Debug::Log("Target frame rate: " + std::to_string(Time::targetFrameRate()));
    int frames = 0;
    double last = backend.RealTimeSeconds();
    while (maxFrames < 0 || frames < maxFrames) {
        if (backend.QuitRequested() || Application::quitRequested()) break;
        const int fps = s_frameRateOverride >= 0 ? s_frameRateOverride : Time::targetFrameRate();
        // The deadline counts from the previous frame's measured start, so a late frame shifts the
        // schedule and is not caught up.
        if (fps > 0) backend.WaitUntil(last + 1.0 / fps);
        const double now = backend.RealTimeSeconds();
        // After a stall of 0.25 s the game advances 0.1 s and the other 0.15 s is dropped, since
        // `last` still moves to `now`. A clock that steps back gives 0. A fixed time is not
        // capped.
        const float dt =
            s_fixedFrameTime > 0.0f ? s_fixedFrameTime : static_cast<float>(std::clamp(now - last, 0.0, 0.1));
        last = now;
        Frame(dt);
        ++frames;
    }
    // Puts back the earlier backend, so the static does not keep pointing at the caller's object.
    s_backend = previous;
    return frames;
}

void Engine::Shutdown() {
    if (s_inFrame) {
        Debug::LogError("Engine::Shutdown called inside a frame; ignored");
        return;
    }
    ObjectLifecycle::QuitAll();
    Tweens::Reset();
    Routines::Reset();
    SceneManager::Reset();
}

bool Engine::inFrame() { return s_inFrame; }

void Engine::FlushDestroyQueue() {
    if (s_inFrame) {
        Debug::LogWarning("FlushDestroyQueue inside a frame; the destroy phase will run it");
        return;
    }
    ObjectLifecycle::ProcessDestroyQueue();
    SceneManager::ReleaseUnloadedScenes();
}

void Engine::ResetForTests(unsigned long long seed) {
    Tweens::Reset();
    Routines::Reset();
    ObjectLifecycle::Reset();
    SceneManager::Reset();
    Time::Reset();
    Random::Seed(seed);
    Application::ResetQuit();
    s_fixedFrameTime = 0.0f;
    s_frameRateOverride = -1;
    // Iterates over a copy, so a reset hook may add or remove reset hooks.
    auto hooks = s_resetHooks;
    for (auto& h : hooks) h.second();
}

}  // namespace Korvu::Engine
