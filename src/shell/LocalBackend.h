#pragma once
// The game's own stand-in for the cloud back-end: a dependency check that finishes one frame
// after it is asked for, an analytics collection switch with an event log of its own, and the
// push-messaging notifications. No network is involved; analytics go to analytics/backend.jsonl.
#include "engine/Event.h"
#include "shell/AnalyticsEvent.h"

#include <memory>
#include <string>
#include <string_view>

namespace Korvu::Backend {

enum class DependencyStatus {
    Available,
    UnavailableMissing,
    UnavailableDisabled,
    UnavailableUpdateRequired,
    UnavailableOther,
};

std::string_view DependencyStatusName(DependencyStatus status);

// A dependency check in progress; polled once per frame.
class DependencyCheck {
public:
    explicit DependencyCheck(int startFrame, DependencyStatus result) : _startFrame(startFrame), _result(result) {}
    // Done from the frame after the one it was started in.
    bool isCompleted() const;
    DependencyStatus result() const { return _result; }

private:
    int _startFrame;
    DependencyStatus _result;
};

class LocalBackend {
public:
    // The back-end's predefined level-up event.
    static constexpr const char* EVENT_LEVEL_UP = "level_up";
    static constexpr const char* SINK_NAME = "backend";

    static std::shared_ptr<DependencyCheck> CheckAndFixDependenciesAsync();
    // Tests: the status the next checks finish with (Available by default).
    static void SetDependencyCheckResult(DependencyStatus status) { s_checkResult = status; }

    static void SetAnalyticsCollectionEnabled(bool enabled) { s_collectionEnabled = enabled; }
    static bool analyticsCollectionEnabled() { return s_collectionEnabled; }
    // Delivers one event; dropped while collection is off.
    static void LogEvent(std::string_view name, const Analytics::AnalyticsParameters* parameters);

    // Push messaging: a new registration token, an incoming message (sender).
    static inline Engine::Event<const std::string&> TokenReceived;
    static inline Engine::Event<const std::string&> MessageReceived;

    static void Reset();

private:
    static inline DependencyStatus s_checkResult = DependencyStatus::Available;
    static inline bool s_collectionEnabled = false;
};

}  // namespace Korvu::Backend
