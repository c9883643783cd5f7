#pragma once
// The game's own stand-ins for the two mobile analytics services' clients. Each writes its events
// to its own sink (analytics/mobile.jsonl, analytics/product.jsonl).
#include "shell/AnalyticsEvent.h"

#include <deque>
#include <string>
#include <string_view>

namespace Korvu::Analytics {

// The second service: one shared client, reports at once.
class MobileAnalyticsClient {
public:
    static constexpr const char* SINK_NAME = "mobile";
    static void ReportEvent(std::string_view name, const AnalyticsParameters* parameters);
};

// The product-analytics service: a default client initialised with an API key. Events logged
// before initialisation wait (up to a limit) and go out once it succeeds; without a valid key
// the client is disabled and drops them. The key itself is never kept, logged or written.
class ProductAnalyticsClient {
public:
    static constexpr const char* SINK_NAME = "product";
    static constexpr size_t API_KEY_LENGTH = 31;
    static constexpr size_t MAX_PENDING_EVENTS = 512;

    enum class State { NotInitialized, Enabled, Disabled };

    static ProductAnalyticsClient& DefaultInstance();

    // 31 lowercase hexadecimal characters.
    static bool IsValidApiKey(std::string_view key);

    // Returns whether the client is enabled. An invalid key disables it with one warning line.
    bool Initialize(std::string_view apiKey);
    void LogEvent(std::string_view name, const AnalyticsParameters* parameters);

    State state() const { return _state; }
    void Reset();

private:
    struct Pending {
        std::string name;
        bool hasParameters;
        AnalyticsParameters parameters;
    };
    void Deliver(std::string_view name, const AnalyticsParameters* parameters) const;

    State _state = State::NotInitialized;
    std::deque<Pending> _pending;
};

}  // namespace Korvu::Analytics
