#pragma once
// Backend with no window: every frame is exactly 1/60 s of real and game time (or 1/N s for a rate
// N chosen with SetFrameRate), so tests and simulations repeat bit for bit.
#include <functional>

#include "engine/Backend.h"

namespace Korvu::Engine {

class HeadlessBackend : public Backend {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // Installs itself as the engine's backend (with the input and pointer-event frame hooks);
    // the destructor uninstalls it.
    HeadlessBackend();
    ~HeadlessBackend() override;

    // Frames of 1/fps s from now on (fps of at least 1).
    void SetFrameRate(int fps);
    int frameRate() const { return m_fps; }
    float frameTime() const { return m_frameTime; }

    void RunFrames(int frames);
    // Runs frames until `done` is true (checked before every frame) or `maxFrames` have run.
    // Returns whether `done` became true.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    // Runs the whole number of frames closest to `seconds` (at least one for a positive value).
    void RunSeconds(float seconds);

    int framesRun() const { return m_frames; }
    void RequestQuit() { m_quit = true; }

    void PumpEvents() override {}
    void RenderFrame() override {}
    void Present() override {}
    double RealTimeSeconds() const override { return m_realTime; }
    bool QuitRequested() const override { return m_quit; }

private:
    int m_fps = 60;
    float m_frameTime = kFrameTime;
    int m_frames = 0;
    double m_realTime = 0.0;
    bool m_quit = false;
};

}  // namespace Korvu::Engine
