#pragma once
// Holds frames to the target frame rate: sleeps most of the remaining time, then yields.
#include <cstdint>

namespace Korvu::Engine::Sdl {

class FramePacer {
public:
    FramePacer();
    // Waits until the next frame is due at `targetFps` (no wait when <= 0) and returns the real
    // seconds since the previous call. The first call returns the target period (or 1/60 s).
    double WaitForNextFrame(int targetFps);

private:
    uint64_t m_frequency = 1;
    uint64_t m_last = 0;
    uint64_t m_deadline = 0;
    bool m_started = false;
};

}  // namespace Korvu::Engine::Sdl
