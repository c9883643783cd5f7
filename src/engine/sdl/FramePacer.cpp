#include "engine/sdl/FramePacer.h"

#include <SDL.h>

namespace Korvu::Engine::Sdl {

FramePacer::FramePacer() : m_frequency(SDL_GetPerformanceFrequency()) {}

double FramePacer::WaitForNextFrame(int targetFps) {
    const uint64_t period = targetFps > 0 ? m_frequency / static_cast<uint64_t>(targetFps) : 0;
    uint64_t now = SDL_GetPerformanceCounter();
    if (!m_started) {
        m_started = true;
        m_last = now;
        m_deadline = now + period;
        return period > 0 ? static_cast<double>(period) / static_cast<double>(m_frequency) : 1.0 / 60.0;
    }
    if (period > 0) {
        // Sleep in whole milliseconds while more than two remain; SDL_Delay may oversleep by one.
        const uint64_t twoMs = m_frequency / 500;
        while (now + twoMs < m_deadline) {
            const uint64_t ms = (m_deadline - now - twoMs) * 1000 / m_frequency;
            SDL_Delay(ms > 0 ? static_cast<Uint32>(ms) : 1);
            now = SDL_GetPerformanceCounter();
        }
        while (now < m_deadline) {
            SDL_Delay(0);
            now = SDL_GetPerformanceCounter();
        }
        // A frame that ran late starts a new schedule instead of rushing to catch up.
        m_deadline = (now - m_deadline > period) ? now + period : m_deadline + period;
    }
    const double dt = static_cast<double>(now - m_last) / static_cast<double>(m_frequency);
    m_last = now;
    return dt;
}

}  // namespace Korvu::Engine::Sdl
