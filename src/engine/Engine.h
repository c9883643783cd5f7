#pragma once
// The frame loop. Engine::Frame(dt) runs, in order:
//   time advance, queued asynchronous scene operations,
//   Input (backend events, then input hooks), Start + Update of active behaviours,
//   resumed routines, LateUpdate, tweens, PointerEvents hooks, destroy queue,
//   Render (backend draw, render hooks, present), EndOfFrame hooks.
#include <functional>

namespace Korvu::Engine {

class Backend;

enum class FramePhase { Input, PointerEvents, Render, EndOfFrame };

class Engine {
public:
    using Hook = std::function<void()>;

    static void Frame(float dt);

    // Hooks of one phase run in the order they were added. Returns an id for RemovePhaseHook.
    static int AddPhaseHook(FramePhase phase, Hook hook);
    static void RemovePhaseHook(int id);

    // Called by ResetForTests so that other modules drop their state too. Stays registered.
    static int AddResetHook(Hook hook);
    static void RemoveResetHook(int id);

    static void SetBackend(Backend* backend);
    static Backend* backend();

    // Runs frames with the backend's real clock until it or the application asks to quit, or
    // `maxFrames` frames have run (-1: no limit). dt is capped at 0.1 s. Returns frames run.
    // Logs the target frame rate it starts with, as Time logs each change of it.
    static int Run(Backend& backend, int maxFrames = -1);
    // Every frame of Run advances game time by exactly `seconds` whatever the real clock says
    // (scripted runs: frame N is the same moment on any machine); 0 goes back to the real clock.
    static void SetFixedFrameTime(float seconds);
    // Paces Run at `fps` (0: no limit) whatever target frame rate the game sets; -1 lifts it.
    static void OverrideFrameRate(int fps);

    // Ends the run: OnApplicationQuit on every awake behaviour, then every scene (the persistent
    // one included) is destroyed with OnDisable / OnDestroy, and routines and tweens stop. The
    // program calls it once after its last frame.
    static void Shutdown();

    static bool inFrame();  // inside Frame()
    // Runs the destroy queue now; for tools and tests outside a frame.
    static void FlushDestroyQueue();

    // Destroys every scene, object, tween and routine at once, resets Time, reseeds Random with
    // `seed` and runs the reset hooks. Phase hooks, the build and templates stay registered.
    static void ResetForTests(unsigned long long seed = 0);
};

}  // namespace Korvu::Engine
