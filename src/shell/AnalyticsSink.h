#pragma once
// Local stand-in for an analytics service's delivery: every event becomes one JSON line
// {"time": <seconds since start-up>, "event": <name>, "parameters": {...}} appended to
// analytics/<service>.jsonl in the data folder. A real service client would take its place
// behind the same adapter.
#include "shell/AnalyticsEvent.h"

#include <string>
#include <string_view>

namespace Korvu::Analytics {

class AnalyticsSink {
public:
    explicit AnalyticsSink(std::string serviceName) : _serviceName(std::move(serviceName)) {}

    const std::string& serviceName() const { return _serviceName; }
    // Full path of the sink file under the current data folder.
    std::string filePath() const;

    // Appends one line; `parameters` may be null (an event without parameters). Write failures
    // are dropped, as a service that cannot be reached would drop them.
    void Record(std::string_view eventName, const AnalyticsParameters* parameters) const;

private:
    std::string _serviceName;
};

}  // namespace Korvu::Analytics
