#pragma once
// The three analytics adapters. Each turns the front's operations into one service's events:
// the back-end's analytics (queued until the back-end is ready, one event per frame), the
// second mobile service and the product-analytics service (both at once).
#include "shell/AnalyticsEvent.h"

#include <deque>
#include <optional>
#include <set>
#include <string>

namespace Korvu::Analytics {

class ProductAnalyticsClient;

class AnalyticsAdapter {
public:
    virtual ~AnalyticsAdapter() = default;

    void LogEvent(const std::string& eventName);
    // Only the first time this name reaches this adapter in the run.
    void LogEventOnce(const std::string& eventName);
    void LogErrorEvent(const std::string& eventName, const std::string& message);
    void LogAPPQuit(const std::string& eventName, int playtime);
    void LogFPSEvent(const std::string& eventName, int fps);
    // `playTime` is not sent.
    void LogTrainingGameEvent(const std::string& eventName, int level, int difficulty, int playTime);
    // "LivesLeft" only when `livesLeft` is not -1.
    void LogGoalGameEvent(const std::string& eventName, int level, int difficulty, int livesLeft);
    void LogPVEGameEvent(const std::string& eventName, int level, int difficulty, int tableSize, int playerScore,
                         int AIScore, int playTime, int succesPercent);
    void LevelUp(int level, int difficulty);

    virtual void Reset() { _eventOnceDone.clear(); }

protected:
    // Hands one event to the service; `parameters` is null for an event without any.
    virtual void Report(const std::string& eventName, const AnalyticsParameters* parameters) = 0;
    virtual std::string LevelUpEventName() const = 0;

    std::set<std::string> _eventOnceDone;
};

// One queued event of the back-end's analytics.
struct FireBaseEvent {
    std::string eventName;
    std::optional<AnalyticsParameters> parameters;
};

class FirebaseAnalyticsController final : public AnalyticsAdapter {
public:
    static FirebaseAnalyticsController& instance();

    // Sends the oldest queued event, if any. Called once per frame once the back-end is ready.
    static void SendQueuedEvent();

    const std::deque<FireBaseEvent>& eventsQueue() const { return _eventsQueue; }
    void Reset() override;

protected:
    void Report(const std::string& eventName, const AnalyticsParameters* parameters) override;
    std::string LevelUpEventName() const override;

private:
    std::deque<FireBaseEvent> _eventsQueue;
};

class AppMetricaAnalytics final : public AnalyticsAdapter {
public:
    static AppMetricaAnalytics& instance();

protected:
    void Report(const std::string& eventName, const AnalyticsParameters* parameters) override;
    std::string LevelUpEventName() const override { return "LEVEL_UP"; }
};

class AmplitudeAnalytics final : public AnalyticsAdapter {
public:
    // Environment variable that holds the service's API key.
    static constexpr const char* API_KEY_VARIABLE = "KORVU_PRODUCT_ANALYTICS_KEY";

    // Created on first use: obtains the default client and initialises it with the configured key.
    static AmplitudeAnalytics& instance();
    // The key from the environment; empty when unset.
    static std::string ConfiguredApiKey();

    // Drops the once-names and initialises the client again from the current configuration.
    void Reset() override;

protected:
    void Report(const std::string& eventName, const AnalyticsParameters* parameters) override;
    std::string LevelUpEventName() const override { return "LEVEL_UP"; }

private:
    AmplitudeAnalytics();
    void InitClient();

    ProductAnalyticsClient* _amplitude = nullptr;
};

}  // namespace Korvu::Analytics
