#include "engine/render/PixelBudget.h"

#include <algorithm>
#include <cmath>

namespace Korvu::Engine {

namespace {

// Over this share of the frame the picture shrinks; under this one it may grow.
constexpr double kSlow = 1.05;
constexpr double kQuick = 0.75;
// A shrink aims a little under the frame, in one step of at most this much.
constexpr double kAim = 0.9;
constexpr float kLeastStep = 0.6f, kMostStep = 0.9f;
constexpr float kGrowth = 1.15f;

}  // namespace

PixelBudget::PixelBudget(float minShare) { SetMinShare(minShare); }

void PixelBudget::SetMinShare(float minShare) {
    m_min = std::isfinite(minShare) ? std::clamp(minShare, 0.01f, 1.0f) : 1.0f;
    if (m_share < m_min) Change(m_min);
}

void PixelBudget::Reset() {
    m_share = 1.0f;
    m_ceiling = 2.0f;
    m_ceilingAge = 0;
    m_sinceChange = 0;
    m_measured = 0;
    m_average = 0.0;
}

void PixelBudget::Change(float share) {
    m_share = share;
    m_sinceChange = 0;
    m_measured = 0;
}

bool PixelBudget::FrameDrawn(double seconds, double target) {
    if (!(target > 0.0) || !(seconds >= 0.0) || !std::isfinite(seconds) || !std::isfinite(target)) return false;
    if (++m_ceilingAge > kCeilingFrames) m_ceiling = 2.0f;
    if (++m_sinceChange <= kSettleFrames) return false;
    // A one-off stall (a scene loading, a room probe taken) weighs no more than four frames.
    seconds = std::min(seconds, 4.0 * target);
    m_average = m_measured == 0 ? seconds : m_average * 0.85 + seconds * 0.15;
    ++m_measured;
    if (m_measured >= kFramesToShrink && m_average > target * kSlow && m_share > m_min) {
        m_ceiling = m_share;
        m_ceilingAge = 0;
        const float step = std::clamp(static_cast<float>(target * kAim / m_average), kLeastStep, kMostStep);
        Change(std::max(m_min, m_share * step));
        return true;
    }
    if (m_measured >= kFramesToGrow && m_average < target * kQuick && m_share < 1.0f) {
        // Up to just under the share that was too slow, while that is remembered.
        const float next = std::min({1.0f, m_share * kGrowth, m_ceiling * 0.97f});
        if (next > m_share * 1.01f) {
            Change(next);
            return true;
        }
    }
    return false;
}

}  // namespace Korvu::Engine
