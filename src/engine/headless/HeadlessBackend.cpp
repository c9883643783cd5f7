/*
 * Drives the engine by hand: each run method comes down to RunFrames, which steps a simulated
 * clock by a fixed amount and runs one engine frame.
 */
#include "engine/headless/HeadlessBackend.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/EventSystem.h"

namespace Korvu::Engine {

HeadlessBackend::HeadlessBackend() {
    Engine::SetBackend(this);
    EventSystem::Install();  // input update and pointer events, as a real backend has them
}

HeadlessBackend::~HeadlessBackend() {
    if (Engine::backend() == this) Engine::SetBackend(nullptr);
}

void HeadlessBackend::SetFrameRate(int fps) {
    m_fps = fps < 1 ? 1 : fps;
    m_frameTime = 1.0f / static_cast<float>(m_fps);
}

void HeadlessBackend::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock and the count move first, so code inside the frame already sees the new
        // values.
        m_realTime += static_cast<double>(m_frameTime);
        ++m_frames;
        Engine::Frame(m_frameTime);
    }
}

bool HeadlessBackend::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done && done()) return true;
        RunFrames(1);
    }
    // Catches a condition that the last frame made true.
    return done && done();
}

void HeadlessBackend::RunSeconds(float seconds) {
    if (!(seconds > 0.0f)) return;
    // At 60 fps 0.004 s rounds to 0 frames, so one is run.
    int frames = static_cast<int>(std::lround(static_cast<double>(seconds) * m_fps));
    RunFrames(frames < 1 ? 1 : frames);
}

}  // namespace Korvu::Engine
