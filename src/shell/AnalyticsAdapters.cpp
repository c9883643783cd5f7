/*
 * Translates the game's analytics calls into named events with ordered parameters and passes them
 * to three services. The base class builds the parameter list and calls the virtual Report, where
 * the adapters differ: the first copies the event into a queue that SendQueuedEvent empties one at
 * a time, the other two hand it to their client at once. Each adapter is a single instance created
 * on first use and keeps its own set of once-only names.
 */
#include "shell/AnalyticsAdapters.h"

#include "shell/LocalAnalyticsClients.h"
#include "shell/LocalBackend.h"
#include "utils/Log.h"

#include <cstdlib>

namespace Korvu::Analytics {

void AnalyticsAdapter::LogEvent(const std::string& eventName) { Report(eventName, nullptr); }

void AnalyticsAdapter::LogEventOnce(const std::string& eventName) {
    if (_eventOnceDone.count(eventName)) return;
    Report(eventName, nullptr);
    // The name is remembered only after Report returns, so an event whose report throws can be
    // tried again.
    _eventOnceDone.insert(eventName);
}

void AnalyticsAdapter::LogErrorEvent(const std::string& eventName, const std::string& message) {
    const AnalyticsParameters p{{"ErrorMessage", message}};
    Report(eventName, &p);
}

void AnalyticsAdapter::LogAPPQuit(const std::string& eventName, int playtime) {
    const AnalyticsParameters p{{"TotalTimeInApp", playtime}};
    Report(eventName, &p);
}

void AnalyticsAdapter::LogFPSEvent(const std::string& eventName, int fps) {
    const AnalyticsParameters p{{"AverageFPS", fps}};
    Report(eventName, &p);
}

void AnalyticsAdapter::LogTrainingGameEvent(const std::string& eventName, int level, int difficulty, int /*playTime*/) {
    const AnalyticsParameters p{{"Level", level}, {"Difficulty", difficulty}};
    Report(eventName, &p);
}

void AnalyticsAdapter::LogGoalGameEvent(const std::string& eventName, int level, int difficulty, int livesLeft) {
    AnalyticsParameters p{{"Level", level}, {"Difficulty", difficulty}};
    // Zero lives is a real value and is sent; only -1 leaves the parameter out.
    if (livesLeft != -1) p.push_back({"LivesLeft", livesLeft});
    Report(eventName, &p);
}

void AnalyticsAdapter::LogPVEGameEvent(const std::string& eventName, int level, int difficulty, int tableSize,
                                       int playerScore, int AIScore, int playTime, int succesPercent) {
    const AnalyticsParameters p{{"Level", level},         {"Difficulty", difficulty},   {"TableSize", tableSize},
                                {"PlayerScore", playerScore}, {"AIScore", AIScore}, {"PlayTime", playTime},
                                {"SuccesPercent", succesPercent}};
    Report(eventName, &p);
}

void AnalyticsAdapter::LevelUp(int level, int difficulty) {
    const AnalyticsParameters p{{"Level", level}, {"Difficulty", difficulty}};
    // The event name comes from the adapter, since the back-end has its own constant for it.
    Report(LevelUpEventName(), &p);
}

// --- back-end analytics -----------------------------------------------------------------------

FirebaseAnalyticsController& FirebaseAnalyticsController::instance() {
    static FirebaseAnalyticsController adapter;
    return adapter;
}

void FirebaseAnalyticsController::Report(const std::string& eventName, const AnalyticsParameters* parameters) {
    FireBaseEvent e{eventName, std::nullopt};
    // Copied, because the pointer refers to a local list of the calling method that is gone by the
    // time the event is sent.
    if (parameters) e.parameters = *parameters;
    _eventsQueue.push_back(std::move(e));
}

std::string FirebaseAnalyticsController::LevelUpEventName() const { return Backend::LocalBackend::EVENT_LEVEL_UP; }

void FirebaseAnalyticsController::SendQueuedEvent() {
    std::deque<FireBaseEvent>& queue = instance()._eventsQueue;
    if (queue.empty()) return;
    FireBaseEvent e = std::move(queue.front());
    // Taken off the queue before it is sent, so an event is handed over once and is not put back.
    // The rest wait for later calls, in the order they were reported.
    queue.pop_front();
    Utils::Log::Push("Отправляю", e.eventName);
    // Turns the optional into the pointer form Report received: null when the event had no
    // parameters.
    Backend::LocalBackend::LogEvent(e.eventName, e.parameters ? &*e.parameters : nullptr);
}

// Events still waiting are dropped unsent, along with the once-only names.
void FirebaseAnalyticsController::Reset() {
    AnalyticsAdapter::Reset();
    _eventsQueue.clear();
}

// --- second mobile service --------------------------------------------------------------------

AppMetricaAnalytics& AppMetricaAnalytics::instance() {
    static AppMetricaAnalytics adapter;
    return adapter;
}

void AppMetricaAnalytics::Report(const std::string& eventName, const AnalyticsParameters* parameters) {
    MobileAnalyticsClient::ReportEvent(eventName, parameters);
}

// --- product analytics ------------------------------------------------------------------------

AmplitudeAnalytics& AmplitudeAnalytics::instance() {
    static AmplitudeAnalytics adapter;
    return adapter;
}

// Sets the client before anyone can reach the instance, so Report can use the pointer without a
// check.
AmplitudeAnalytics::AmplitudeAnalytics() { InitClient(); }

std::string AmplitudeAnalytics::ConfiguredApiKey() {
    const char* key = std::getenv(API_KEY_VARIABLE);
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    return key ? std::string(key) : std::string();
}

void AmplitudeAnalytics::InitClient() {
    _amplitude = &ProductAnalyticsClient::DefaultInstance();
    _amplitude->Initialize(ConfiguredApiKey());
}

void AmplitudeAnalytics::Reset() {
    AnalyticsAdapter::Reset();
    ProductAnalyticsClient::DefaultInstance().Reset();
    // The client has just been reset, so it is initialised again. The environment is read afresh,
    // and a key changed since the first start takes effect here.
    InitClient();
}

void AmplitudeAnalytics::Report(const std::string& eventName, const AnalyticsParameters* parameters) {
    _amplitude->LogEvent(eventName, parameters);
}

}  // namespace Korvu::Analytics
