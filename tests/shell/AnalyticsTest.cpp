/*
 * Raises the shell's analytics calls and checks what reaches three sinks: backend, mobile and
 * product. Mobile and product lines can be read right after a call, while back-end events wait in
 * the controller's queue until collection is enabled and SendQueuedEvent takes them out one at a
 * time. Tests that expect back-end lines therefore send the queued events first. The key tests
 * also rebuild the adapters, so that the key in the environment is read anew.
 */
#include "ShellTestSupport.h"

#include "shell/AnalyticsAdapters.h"
#include "shell/AnalyticsManager.h"
#include "shell/LocalAnalyticsClients.h"

#include <functional>

using Korvu::Analytics::AmplitudeAnalytics;
using Korvu::Analytics::AnalyticsManager;
using Korvu::Analytics::FirebaseAnalyticsController;
using Korvu::Analytics::ProductAnalyticsClient;
using Korvu::Backend::LocalBackend;
using Korvu::Engine::Debug;
using nlohmann::json;

namespace {

constexpr const char* kKey = "0123456789abcdef0123456789abcde";

class AnalyticsTest : public KorvuTest::ShellTest {
protected:
    // The variable is set before the base set-up, so code started from there already finds it. The
    // process environment outlives a test, which is why TearDown clears it again.
    void SetUp() override {
        ::setenv(AmplitudeAnalytics::API_KEY_VARIABLE, kKey, 1);
        KorvuTest::ShellTest::SetUp();
    }
    void TearDown() override {
        ::unsetenv(AmplitudeAnalytics::API_KEY_VARIABLE);
        KorvuTest::ShellTest::TearDown();
    }
    // Delivers everything queued for the back-end as its controller would once ready.
    static void DrainBackend() {
        // Collection has to be on first: a send with collection off leaves the sink empty, as
        // CollectionOffDropsBackendEvents shows.
        LocalBackend::SetAnalyticsCollectionEnabled(true);
        while (!FirebaseAnalyticsController::instance().eventsQueue().empty())
            FirebaseAnalyticsController::SendQueuedEvent();
    }
};

// The events are raised case by case and the queue is drained once at the end, so entry i of each
// sink must belong to cases[i]; a lost, doubled or reordered event shows as a mismatch.
TEST_F(AnalyticsTest, EveryKindOfEventReachesTheThreeSinksWithItsParameters) {
    struct Case {
        std::function<void()> raise;
        const char* event;
        const char* backendEvent;  // the back-end has its own level-up name
        json parameters;
        // The log text can carry more than the sinks: TrainingGameInterrupted(4, 1, 300) logs
        // playtime=300, while its parameters are only Level 4 and Difficulty 1.
        const char* warning;
    };
    const Case cases[] = {
        {AnalyticsManager::AppStarted, "APP_STARTED", nullptr, json::object(), "APP_STARTED"},
        {[] { AnalyticsManager::CASFailed("no fill"); }, "CAS_FAILED", nullptr, {{"ErrorMessage", "no fill"}},
         "CAS_FAILED"},
        {AnalyticsManager::AppQuit, "APP_QUIT", nullptr, {{"TotalTimeInApp", 0}}, "APP_QUIT 0"},
        {[] { AnalyticsManager::AverageFPSAfterFirstHit(57); }, "AVERAGE_FPS", nullptr, {{"AverageFPS", 57}},
         "AVERAGE_FPS =57"},
        {[] { AnalyticsManager::TrainingGameInterrupted(4, 1, 300); }, "TRAINING_GAME_INTERRUPTED", nullptr,
         {{"Level", 4}, {"Difficulty", 1}}, "TRAINING_GAME_INTERRUPTED, playtime=300"},
        {[] { AnalyticsManager::GoalGameCompleted(6, 2, 3); }, "GOAL_GAME_COMPLETED", nullptr,
         {{"Level", 6}, {"Difficulty", 2}, {"LivesLeft", 3}}, "GOAL_GAME_COMPLETED, level=6, difficulty=2, lives left=3"},
        {[] { AnalyticsManager::GoalGameFailed(6, 2); }, "GOAL_GAME_FAILED", nullptr,
         {{"Level", 6}, {"Difficulty", 2}}, "GOAL_GAME_FAILED"},
        {[] { AnalyticsManager::PVEGameRestarted(5, 3, 1, 4, 6, 210, 37); }, "PVE_GAME_RESTARTED", nullptr,
         {{"Level", 5}, {"Difficulty", 3}, {"TableSize", 1}, {"PlayerScore", 4}, {"AIScore", 6}, {"PlayTime", 210},
          {"SuccesPercent", 37}},
         "PVE_GAME_RESTARTED"},
        {[] { AnalyticsManager::GoalGameLevelUp(7, 1); }, "LEVEL_UP", "level_up", {{"Level", 7}, {"Difficulty", 1}},
         "GOAL_GAME_LEVEL_UP"},
        {AnalyticsManager::Tutorial03WinAgainPressed, "TUTORIAL_03_WIN_NEXT_AGAIN_PRESSED", nullptr, json::object(),
         "TUTORIAL_03_WIN_NEXT_AGAIN_PRESSED"},
        {AnalyticsManager::Tutorial3LoseHomePressed, "TUTORIAL_03_LOSE_HOME_PRESSED", nullptr, json::object(),
         "TUTORIAL_03_LOSE_HOME_PRESSED"},
    };
    for (const Case& c : cases) {
        // Without clearing, front() below would still be the first line of an earlier case, and
        // that line's level would be checked again.
        Debug::ClearCaptured();
        c.raise();
        EXPECT_TRUE(Debug::HasLine(c.warning)) << c.event;
        EXPECT_EQ(Debug::CapturedLines().front().level, Korvu::Engine::LogLevel::Warning) << c.event;
    }
    DrainBackend();

    const auto backend = Sink("backend"), mobile = Sink("mobile"), product = Sink("product");
    // Asserted, not just expected, because the loop below indexes all three lists by case number.
    ASSERT_EQ(backend.size(), std::size(cases));
    ASSERT_EQ(mobile.size(), std::size(cases));
    ASSERT_EQ(product.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(backend[i].event, c.backendEvent ? c.backendEvent : c.event);
        EXPECT_EQ(mobile[i].event, c.event);
        EXPECT_EQ(product[i].event, c.event);
        // Parsed objects compare by key and value, whatever order the keys were written in; the
        // order has its own test below.
        for (const auto* line : {&backend[i], &mobile[i], &product[i]}) EXPECT_EQ(line->parameters, c.parameters) << c.event;
    }
}

TEST_F(AnalyticsTest, MatchParametersKeepTheirOrderInTheSinkLine) {
    AnalyticsManager::PVEGameStarted(1, 2, 0, 0, 0, 0, 50);
    // The raw text is read because nlohmann::json objects sort their keys, so a parsed line could
    // not show the written order.
    std::ifstream in(dir / "analytics" / "mobile.jsonl");
    std::string line;
    std::getline(in, line);
    const char* order[] = {"Level", "Difficulty", "TableSize", "PlayerScore", "AIScore", "PlayTime", "SuccesPercent"};
    size_t at = 0;
    for (const char* name : order) {
        const size_t next = line.find(std::string("\"") + name + "\"");
        ASSERT_NE(next, std::string::npos) << name;
        EXPECT_GT(next, at) << name;
        at = next;
    }
}

TEST_F(AnalyticsTest, EventsRaisedBeforeTheBackendIsReadyWaitInOrder) {
    // The level doubles as a sequence number, 0 to 9, which the loop below reads back.
    for (int i = 0; i < 10; ++i) AnalyticsManager::GoalGamePaused(i, 0);
    EXPECT_EQ(Sink("mobile").size(), 10u);
    EXPECT_TRUE(Sink("backend").empty());
    ASSERT_EQ(FirebaseAnalyticsController::instance().eventsQueue().size(), 10u);

    LocalBackend::SetAnalyticsCollectionEnabled(true);
    // One call sends exactly one event: after the call with i = 3 the sink holds 4 lines and the
    // last one has Level 3.
    for (int i = 0; i < 10; ++i) {
        FirebaseAnalyticsController::SendQueuedEvent();
        const auto backend = Sink("backend");
        ASSERT_EQ(backend.size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(backend.back().parameters["Level"], i);
    }
    FirebaseAnalyticsController::SendQueuedEvent();  // empty queue: nothing
    EXPECT_EQ(Sink("backend").size(), 10u);
    EXPECT_TRUE(Debug::HasLineContaining(":, Отправляю, GOAL_GAME_PAUSED"));
}

// The first tutorial's pause and resume are limited to one each, and only for the back-end: two
// pauses give 1 line there but 2 in mobile and in product. Tutorial 02 shows no such limit, so
// both its pauses arrive.
TEST_F(AnalyticsTest, FirstTutorialPauseAndResumeReachTheBackendOnce) {
    AnalyticsManager::Tutorial01Paused();
    AnalyticsManager::Tutorial01Resumed();
    AnalyticsManager::Tutorial01Paused();
    AnalyticsManager::Tutorial01Resumed();
    AnalyticsManager::Tutorial02Paused();
    AnalyticsManager::Tutorial02Paused();
    DrainBackend();
    auto count = [](const std::vector<KorvuTest::SinkLine>& lines, const std::string& name) {
        return std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.event == name; });
    };
    EXPECT_EQ(count(Sink("backend"), "TUTORIAL_01_PAUSED"), 1);
    EXPECT_EQ(count(Sink("backend"), "TUTORIAL_01_RESUMED"), 1);
    EXPECT_EQ(count(Sink("backend"), "TUTORIAL_02_PAUSED"), 2);
    for (const char* service : {"mobile", "product"}) {
        EXPECT_EQ(count(Sink(service), "TUTORIAL_01_PAUSED"), 2) << service;
        EXPECT_EQ(count(Sink(service), "TUTORIAL_01_RESUMED"), 2) << service;
    }
}

TEST_F(AnalyticsTest, CollectionOffDropsBackendEvents) {
    AnalyticsManager::BootStart();
    FirebaseAnalyticsController::SendQueuedEvent();
    EXPECT_TRUE(Sink("backend").empty());
}

// Joins the raw file bytes, so a key is found wherever it stands in a line, not only in parsed
// fields.
std::string AllSinkText(const std::filesystem::path& dir) {
    std::string all;
    for (const char* s : {"backend", "mobile", "product"}) all += KorvuTest::ReadBytes(dir / "analytics" / (std::string(s) + ".jsonl"));
    return all;
}

TEST_F(AnalyticsTest, TheApiKeyNeverReachesASinkOrTheLog) {
    AnalyticsManager::ResetAdapters();  // a new start with the key configured
    AnalyticsManager::BootStart();
    AnalyticsManager::CASFailed("timeout");
    AnalyticsManager::AppQuit();
    AnalyticsManager::GoalGameCompleted(1, 0, 2);
    AnalyticsManager::PVEGameFailed(1, 0, 0, 3, 8, 100, 20);
    AnalyticsManager::TrainingGameStarted(0, 1);
    AnalyticsManager::GoalGameLevelUp(2, 0);
    AnalyticsManager::Tutorial01Paused();
    DrainBackend();
    // Shows that the key was accepted and in use; otherwise its absence from the output would
    // prove nothing.
    EXPECT_EQ(ProductAnalyticsClient::DefaultInstance().state(), ProductAnalyticsClient::State::Enabled);
    EXPECT_EQ(Sink("product").size(), 8u);
    EXPECT_EQ(AllSinkText(dir).find(kKey), std::string::npos);
    for (const auto& l : Debug::CapturedLines()) EXPECT_EQ(l.text.find(kKey), std::string::npos) << l.text;
}

TEST_F(AnalyticsTest, WithoutAValidKeyTheProductServiceSaysOnceItIsDisabled) {
    // The non-empty ones each break one rule: upper-case digits, 32 characters instead of 31, and
    // a g in the last place.
    const char* badKeys[] = {"", "0123456789ABCDEF0123456789ABCDE", "0123456789abcdef0123456789abcdef",
                             "0123456789abcdef0123456789abcdg"};
    for (const char* bad : badKeys) {
        ::setenv(AmplitudeAnalytics::API_KEY_VARIABLE, bad, 1);
        // Old sink files and log lines go first, and the reset makes the adapters read the changed
        // variable, so the counts below belong to this key alone.
        std::filesystem::remove_all(dir / "analytics");
        Debug::ClearCaptured();
        AnalyticsManager::ResetAdapters();
        AnalyticsManager::AppStarted();
        AnalyticsManager::InitComplete();
        // Two events are raised, but the message must come once per start, not once per event.
        EXPECT_EQ(CountLinesContaining("Product analytics disabled"), 1) << bad;
        EXPECT_TRUE(Sink("product").empty()) << bad;
        EXPECT_EQ(Sink("mobile").size(), 2u) << bad;
        // An empty search text is found at position 0 of any line, so the check needs a non-empty
        // key.
        if (*bad) {
            for (const auto& l : Debug::CapturedLines()) EXPECT_EQ(l.text.find(bad), std::string::npos) << l.text;
        }
    }
    EXPECT_TRUE(ProductAnalyticsClient::IsValidApiKey(kKey));
}

}  // namespace
