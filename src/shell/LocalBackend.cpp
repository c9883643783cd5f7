/*
 * Plays the back-end from static state, without threads or callbacks: a check is a start frame
 * plus a status, and it finishes when the frame counter moves on. Events are written only while
 * collection is on.
 */
#include "shell/LocalBackend.h"

#include "engine/Time.h"
#include "shell/AnalyticsSink.h"

namespace Korvu::Backend {

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "Unknown";
}

// A check started in frame 10 is pending throughout frame 10 and done from frame 11.
bool DependencyCheck::isCompleted() const { return Engine::Time::frameCount() > _startFrame; }

std::shared_ptr<DependencyCheck> LocalBackend::CheckAndFixDependenciesAsync() {
    // The status is copied now, so a later SetDependencyCheckResult affects only later checks.
    return std::make_shared<DependencyCheck>(Engine::Time::frameCount(), s_checkResult);
}

void LocalBackend::LogEvent(std::string_view name, const Analytics::AnalyticsParameters* parameters) {
    if (!s_collectionEnabled) return;
    static const Analytics::AnalyticsSink sink(SINK_NAME);
    sink.Record(name, parameters);
}

void LocalBackend::Reset() {
    s_checkResult = DependencyStatus::Available;
    s_collectionEnabled = false;
    TokenReceived.Clear();
    MessageReceived.Clear();
}

}  // namespace Korvu::Backend
