/*
 * Runs FireBaseController in the headless engine, frame by frame, and checks how its start-up
 * releases queued analytics events. Events raised before the controller exists wait in the queue;
 * once the controller is ready one leaves per frame, and after a failed dependency check they
 * stay. The ready flag and the engine are state shared between tests, so the fixture resets both
 * before and after each one.
 */
#include "ShellTestSupport.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "shell/AnalyticsAdapters.h"
#include "shell/FireBaseController.h"

using Korvu::Analytics::AnalyticsManager;
using Korvu::Analytics::FirebaseAnalyticsController;
using Korvu::Backend::DependencyStatus;
using Korvu::Backend::LocalBackend;
using Korvu::Engine::Debug;
using Korvu::Engine::GameObject;
using Korvu::FirebaseControllers::FireBaseController;

namespace {

class FireBaseControllerTest : public KorvuTest::ShellTest {
protected:
    void SetUp() override {
        Korvu::Engine::Engine::ResetForTests();
        KorvuTest::ShellTest::SetUp();
        FireBaseController::ResetReady();
    }
    void TearDown() override {
        Korvu::Engine::Engine::ResetForTests();
        FireBaseController::ResetReady();
        KorvuTest::ShellTest::TearDown();
    }
    static void CreateController() { GameObject::Create("FireBase")->AddComponent<FireBaseController>(); }

    Korvu::Engine::HeadlessBackend frames;
};

TEST_F(FireBaseControllerTest, QueuedEventsLeaveInOrderOnePerFrameOnceReady) {
    for (int i = 0; i < 10; ++i) AnalyticsManager::GoalGameStarted(i, 1);
    CreateController();
    // The limit of 5 makes a controller that never gets ready fail the test instead of hanging it.
    ASSERT_TRUE(frames.RunUntil([] { return FireBaseController::readyToUse(); }, 5));
    EXPECT_TRUE(Debug::HasLine("Back-end is ready"));
    // After the first of these frames exactly one event is out, so becoming ready must not itself
    // send any.
    for (int i = 0; i < 10; ++i) {
        frames.RunFrames(1);
        const auto sent = Sink("backend");
        ASSERT_EQ(sent.size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(sent.back().event, "GOAL_GAME_STARTED");
        EXPECT_EQ(sent.back().parameters["Level"], i);
    }
    frames.RunFrames(3);
    EXPECT_EQ(Sink("backend").size(), 10u);

    AnalyticsManager::SettingsShown();  // after start-up: out on the next frame
    frames.RunFrames(1);
    EXPECT_EQ(Sink("backend").back().event, "SETTINGS_SHOWN");
}

TEST_F(FireBaseControllerTest, FailedDependencyCheckLogsOneErrorAndKeepsEventsQueued) {
    // Set before the controller is created, so that its check meets the failure.
    LocalBackend::SetDependencyCheckResult(DependencyStatus::UnavailableMissing);
    AnalyticsManager::AppStarted();
    CreateController();
    // Thirty frames give a repeated check or a per-frame message time to show up as a second
    // error.
    frames.RunFrames(30);
    EXPECT_FALSE(FireBaseController::readyToUse());
    int errors = 0;
    for (const auto& l : Debug::CapturedLines())
        if (l.level == Korvu::Engine::LogLevel::Error) {
            ++errors;
            EXPECT_NE(l.text.find("UnavailableMissing"), std::string::npos) << l.text;
        }
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(Sink("backend").empty());
    EXPECT_EQ(FirebaseAnalyticsController::instance().eventsQueue().size(), 1u);
}

TEST_F(FireBaseControllerTest, PushMessagingLogsArrivalsButNeverTheToken) {
    CreateController();
    // A frame runs first so that the controller is listening before the two events are invoked by
    // hand.
    frames.RunFrames(1);
    LocalBackend::TokenReceived.Invoke("device-token-5f3a9c");
    LocalBackend::MessageReceived.Invoke("news-sender");
    EXPECT_TRUE(Debug::HasLine("Received Registration Token:"));
    EXPECT_TRUE(Debug::HasLine("Received a new message from: news-sender"));
    EXPECT_FALSE(Debug::HasLineContaining("device-token-5f3a9c"));

    // A destroyed controller no longer listens.
    GameObject::Destroy(GameObject::Find("FireBase"));
    // This frame lets the destruction finish, and clearing the log after it leaves only what the
    // late message could cause.
    frames.RunFrames(1);
    Debug::ClearCaptured();
    LocalBackend::MessageReceived.Invoke("late-sender");
    EXPECT_TRUE(Debug::CapturedLines().empty());
}

}  // namespace
