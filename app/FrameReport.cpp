/*
 * Turns successive clock readings into average costs per frame. EndOfFrame keeps a baseline at the
 * warm-up frame and the latest reading for SteadyCpuMsPerFrame.
 */
#include "FrameReport.h"

#include <ctime>

#include <fmt/format.h>

#include "engine/Log.h"

namespace Korvu::App {

double FrameReport::ProcessCpuSeconds() {
    timespec ts{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0) return 0.0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void FrameReport::EndOfFrame(int frame, double realSeconds) {
    const double cpu = ProcessCpuSeconds();
    if (frame == m_warmUp) m_warmCpu = cpu;
    m_lastFrame = frame;
    m_lastCpu = cpu;
    // The warm-up readings above come first because the steady figure is wanted even with periodic
    // logging off.
    if (m_every <= 0) return;
    // The first call just opens a window. With m_every 10 and a first frame of 1, the lines cover
    // frames 2-11, then 12-21.
    if (m_windowStart < 0 || frame - m_windowStart >= m_every) {
        if (m_windowStart >= 0) {
            const int n = frame - m_windowStart;
            Engine::Debug::Log(fmt::format("Frames {}-{}: CPU {:.2f} ms per frame, {:.2f} ms real", m_windowStart + 1,
                                           frame, (cpu - m_windowCpu) * 1000.0 / n,
                                           (realSeconds - m_windowReal) * 1000.0 / n));
        }
        m_windowStart = frame;
        m_windowCpu = cpu;
        m_windowReal = realSeconds;
    }
}

double FrameReport::SteadyCpuMsPerFrame() const {
    if (m_warmCpu < 0.0 || m_lastFrame <= m_warmUp) return -1.0;
    return (m_lastCpu - m_warmCpu) * 1000.0 / (m_lastFrame - m_warmUp);
}

}  // namespace Korvu::App
