/*
 * Delivers events to two local sinks, one directly and one through a small state machine. For the
 * latter, LogEvent holds, writes or drops an event according to the state, Initialize settles that
 * state and empties the queue, and Reset returns to the start.
 */
#include "shell/LocalAnalyticsClients.h"

#include "engine/Log.h"
#include "shell/AnalyticsSink.h"

namespace Korvu::Analytics {

void MobileAnalyticsClient::ReportEvent(std::string_view name, const AnalyticsParameters* parameters) {
    static const AnalyticsSink sink(SINK_NAME);
    sink.Record(name, parameters);
}

ProductAnalyticsClient& ProductAnalyticsClient::DefaultInstance() {
    static ProductAnalyticsClient client;
    return client;
}

bool ProductAnalyticsClient::IsValidApiKey(std::string_view key) {
    if (key.size() != API_KEY_LENGTH) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool ProductAnalyticsClient::Initialize(std::string_view apiKey) {
    // Only the first call decides. Later calls ignore their key and repeat the outcome until
    // Reset.
    if (_state != State::NotInitialized) return _state == State::Enabled;
    if (!IsValidApiKey(apiKey)) {
        _state = State::Disabled;
        _pending.clear();
        Engine::Debug::LogWarning(apiKey.empty()
                                      ? "Product analytics disabled: no API key configured"
                                      : "Product analytics disabled: the configured API key is not 31 lowercase hexadecimal characters");
        return false;
    }
    _state = State::Enabled;
    // Held events go out in arrival order, but the sink stamps the time as it writes, so they
    // carry the time of this flush rather than of their logging.
    for (const Pending& p : _pending) Deliver(p.name, p.hasParameters ? &p.parameters : nullptr);
    _pending.clear();
    return true;
}

void ProductAnalyticsClient::LogEvent(std::string_view name, const AnalyticsParameters* parameters) {
    switch (_state) {
        case State::Enabled: Deliver(name, parameters); break;
        case State::Disabled: break;
        case State::NotInitialized:
            // With 512 waiting, the next event pushes out the oldest, so the latest 512 survive.
            if (_pending.size() >= MAX_PENDING_EVENTS) _pending.pop_front();
            // Name and parameters are copied because the caller's may be gone by the time of the
            // flush.
            _pending.push_back({std::string(name), parameters != nullptr, parameters ? *parameters : AnalyticsParameters{}});
            break;
    }
}

void ProductAnalyticsClient::Deliver(std::string_view name, const AnalyticsParameters* parameters) const {
    static const AnalyticsSink sink(SINK_NAME);
    sink.Record(name, parameters);
}

void ProductAnalyticsClient::Reset() {
    _state = State::NotInitialized;
    _pending.clear();
}

}  // namespace Korvu::Analytics
