/*
 * Drives the rewarded-ad service on a headless engine and checks rewards, dismissals, the overlay,
 * log lines and analytics. A typical test calls Start to launch the service and record its events,
 * WaitReady to let an ad load and to drop the events so far, then ShowOffer, WatchToEnd if the
 * view is to be completed, and PressClose. The offer's callbacks only bump counters, which are
 * compared with the recorded events. Time advances by running frames. The service and its switches
 * are static state, so the fixture resets them before and after each test.
 */
#include "shell/ShellTestSupport.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Input.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/HeadlessInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "shell/AnalyticsAdapters.h"
#include "shell/ads/AdsController.h"
#include "shell/ads/CASController.h"
#include "shell/ads/LocalAdProvider.h"

#include <memory>
#include <string>
#include <vector>

using Korvu::Ads::AdsController;
using Korvu::Ads::CASController;
using Korvu::Ads::LocalAdProvider;
using Korvu::Ads::RewardedOffer;
using Korvu::Ads::RewardedPurpose;
using Korvu::Analytics::AmplitudeAnalytics;
using Korvu::Analytics::FirebaseAnalyticsController;
using Korvu::Backend::LocalBackend;
using Korvu::Engine::Debug;
using Korvu::Engine::GameObject;
using Strings = std::vector<std::string>;

namespace {

// In the environment before the base fixture's SetUp runs, and taken out again in TearDown.
constexpr const char* kProductKey = "0123456789abcdef0123456789abcde";
constexpr int kMaxFrames = 1200;  // far beyond any wait of the service

class AdsTest : public KorvuTest::ShellTest {
protected:
    void SetUp() override {
        Korvu::Engine::Engine::ResetForTests();
        ::setenv(AmplitudeAnalytics::API_KEY_VARIABLE, kProductKey, 1);
        KorvuTest::ShellTest::SetUp();
        LocalAdProvider::ResetSwitches();
        AdsController::Reset();
    }
    void TearDown() override {
        AdsController::Reset();
        LocalAdProvider::ResetSwitches();
        Korvu::Engine::Engine::ResetForTests();
        ::unsetenv(AmplitudeAnalytics::API_KEY_VARIABLE);
        KorvuTest::ShellTest::TearDown();
    }

    // Starts the service and records its seven events as they reach the game.
    void Start() {
        AdsController::Init();
        LocalAdProvider* p = provider();
        // A failed ASSERT leaves only this helper, not the calling test. Here it keeps the
        // subscriptions below from going through a null provider; the same limit holds for the
        // other helpers that use ASSERT.
        ASSERT_NE(p, nullptr);
        p->rewardedLoaded.Add([this] { events.push_back("loaded"); });
        p->rewardedFailedToLoad.Add([this](const std::string&) { events.push_back("failedToLoad"); });
        p->rewardedShown.Add([this](uint64_t) { events.push_back("shown"); });
        p->rewardedImpression.Add([this](uint64_t, const std::string&) { events.push_back("impression"); });
        p->rewardedCompleted.Add([this](uint64_t) { events.push_back("completed"); });
        p->rewardedClosed.Add([this](uint64_t) { events.push_back("closed"); });
        p->rewardedFailedToShow.Add([this](uint64_t, const std::string&) { events.push_back("failedToShow"); });
    }
    // Null when the current manager is not a LocalAdProvider or there is none.
    static LocalAdProvider* provider() { return dynamic_cast<LocalAdProvider*>(CASController::manager()); }

    void WaitReady() {
        ASSERT_TRUE(frames.RunUntil([] { return AdsController::rewardedAdsReady(); }, kMaxFrames));
        // Drops "loaded" and whatever an earlier show left behind, so a test that follows sees
        // only the events of its own show.
        events.clear();
    }
    // Until the countdown has ended and its result has been delivered.
    void WatchToEnd() {
        ASSERT_TRUE(frames.RunUntil([] { return provider()->secondsLeft() <= 0.0f; }, kMaxFrames));
        // Reaching zero is not enough: the result arrives through later frames, so callers can
        // check the counters straight after this returns.
        frames.RunFrames(2);
    }
    void PressClose() {
        ASSERT_NE(provider()->closeButton(), nullptr);
        ASSERT_TRUE(provider()->closeButton()->Press());
        frames.RunFrames(2);
    }
    // Returns what Show returned: true when the offer started, false when no ad was available. The
    // callbacks count into rewards and dismissals.
    bool ShowOffer(RewardedPurpose purpose = RewardedPurpose::ExtraLife) {
        return offer.Show(purpose, [this] { ++rewards; }, [this] { ++dismissals; });
    }
    static void DrainBackend() {
        // Collection has to be on before sending. The loop ends only because each sent event
        // leaves the queue.
        LocalBackend::SetAnalyticsCollectionEnabled(true);
        while (!FirebaseAnalyticsController::instance().eventsQueue().empty())
            FirebaseAnalyticsController::SendQueuedEvent();
    }
    // The captured log lines that are among `wanted`, in the order they were written.
    static Strings LinesAmong(const Strings& wanted) {
        // The outer loop walks the captured lines, so the result follows log order and keeps
        // repeats; the order of `wanted` does not matter.
        Strings out;
        for (const auto& line : Debug::CapturedLines())
            for (const auto& w : wanted)
                if (line.text == w) out.push_back(w);
        return out;
    }
    Strings SinkEvents(const std::string& service) const {
        Strings out;
        for (const auto& line : Sink(service)) out.push_back(line.event);
        return out;
    }

    Korvu::Engine::HeadlessBackend frames;
    Strings events;
    // Lives as long as the fixture, so it outlasts a show started through ShowOffer. Tests about a
    // window that goes away use local offers instead.
    RewardedOffer offer;
    // Both counters run on through the whole test unless the test clears them itself.
    int rewards = 0;
    int dismissals = 0;
};

// Covers three stages: before Init, right after Init, and after enough frames for the first load.
TEST_F(AdsTest, TheServiceStartsWithoutAnAdAndLoadsOneOnItsOwn) {
    EXPECT_FALSE(AdsController::rewardedAdsReady());  // no service yet
    Start();
    EXPECT_TRUE(Debug::HasLine("CASController Init"));
    EXPECT_FALSE(AdsController::rewardedAdsReady());
    ASSERT_TRUE(frames.RunUntil([] { return AdsController::rewardedAdsReady(); }, kMaxFrames));
    EXPECT_EQ(events, Strings{"loaded"});
    EXPECT_TRUE(Debug::HasLine("REWARDED AD LOADED"));
    EXPECT_EQ(SinkEvents("mobile"), Strings{"CAS_INITED"});
    EXPECT_EQ(GameObject::Find(LocalAdProvider::OVERLAY_NAME), nullptr);  // nothing on screen until asked
}

TEST_F(AdsTest, ShowOutcomesGrantOnlyACompletedViewReportedWhileShowing) {
    // watchToEnd and lateReward are the inputs; the remaining fields are the counters, events and
    // log lines expected after the closing.
    struct Case {
        const char* name;
        bool watchToEnd;
        bool lateReward;
        int rewards, dismissals;
        Strings events;
        Strings logs;
    };
    // The filter for LinesAmong. It holds the lines of all outcomes, so a line belonging to
    // another outcome also makes the comparison fail.
    const Strings logged = {"AdsController: SHOW REWARDED", "Is rewarded ready = true", "RewardedShown",
                            "REWARD EARNED", "REWARD CLOSED", "  ->REWARD NOT EARNED",
                            "Rewarded completion of a finished show ignored"};
    // The third case differs from the first only in the late reward: "completed" then follows
    // "closed", and the view counts as a dismissal although it was watched to the end.
    const Case cases[] = {
        {"watched to the end", true, false, 1, 0, {"shown", "impression", "completed", "closed"},
         {"AdsController: SHOW REWARDED", "Is rewarded ready = true", "RewardedShown", "REWARD EARNED",
          "REWARD CLOSED"}},
        {"closed early", false, false, 0, 1, {"shown", "impression", "closed"},
         {"AdsController: SHOW REWARDED", "Is rewarded ready = true", "RewardedShown", "REWARD CLOSED",
          "  ->REWARD NOT EARNED"}},
        {"reward reported after the closing", true, true, 0, 1, {"shown", "impression", "closed", "completed"},
         {"AdsController: SHOW REWARDED", "Is rewarded ready = true", "RewardedShown", "REWARD CLOSED",
          "  ->REWARD NOT EARNED", "Rewarded completion of a finished show ignored"}},
    };
    Start();
    AdsController::Init();  // a second start must not double the grant
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The service keeps running from case to case, so the counters are cleared here, the
        // events in WaitReady and the log just before the show.
        rewards = dismissals = 0;
        LocalAdProvider::SetLateReward(c.lateReward);
        WaitReady();
        Debug::ClearCaptured();

        ASSERT_TRUE(ShowOffer());
        EXPECT_FALSE(AdsController::rewardedAdsReady());  // the ad is in use
        frames.RunFrames(3);
        if (c.watchToEnd) WatchToEnd();
        // Checked before the close button is pressed: 1 for the first case, 0 for the early close
        // and for the late reward.
        EXPECT_EQ(rewards, c.watchToEnd && !c.lateReward ? 1 : 0);  // the grant comes before the closing
        PressClose();
        // Gives a late reward time to arrive, so that a wrong grant would show in the counters
        // below.
        frames.RunFrames(3);

        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(dismissals, c.dismissals);
        EXPECT_FALSE(offer.pending());
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(LinesAmong(logged), c.logs);
        EXPECT_EQ(provider()->overlay(), nullptr);
        EXPECT_EQ(GameObject::Find(LocalAdProvider::OVERLAY_NAME), nullptr);
    }
}

// Both offers live through both rounds. If the first window's handler stayed subscribed, the
// second ad would raise lives to 2.
TEST_F(AdsTest, TwoOffersInARowEachGrantOnlyTheirOwn) {
    Start();
    int lives = 0, timebacks = 0;
    RewardedOffer livesWindow, timebacksWindow;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        WaitReady();
        RewardedOffer& window = round == 1 ? livesWindow : timebacksWindow;
        // The captured round is a copy, so each callback counts for the round it was made in even
        // though the loop variable moves on.
        ASSERT_TRUE(window.Show(round == 1 ? RewardedPurpose::ExtraLife : RewardedPurpose::Timebacks,
                                [&, round] { ++(round == 1 ? lives : timebacks); }, [] {}));
        WatchToEnd();
        PressClose();
    }
    EXPECT_EQ(lives, 1);
    EXPECT_EQ(timebacks, 1);
}

TEST_F(AdsTest, TheOverlayCoversTheScreenOnTopAndCountsDownInRealTime) {
    Start();
    WaitReady();
    // With the time scale at zero, a countdown on scaled time would stand still and the checks
    // further down would fail.
    Korvu::Engine::Time::setTimeScale(0.0f);  // a paused game
    ASSERT_TRUE(ShowOffer(RewardedPurpose::Timebacks));

    GameObject* overlay = GameObject::Find(LocalAdProvider::OVERLAY_NAME);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay, provider()->overlay());
    EXPECT_EQ(overlay->layer(), 31);
    auto* canvas = overlay->GetComponent<Korvu::Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    // The overlay has to be last in the sorted canvases, which puts it above the others.
    EXPECT_EQ(Korvu::Engine::Canvas::SortedCanvases().back(), canvas);
    // The layer is checked on each visual below the overlay too, not just on its root.
    for (auto* visual : overlay->GetComponentsInChildren<Korvu::Engine::Visual>()) {
        SCOPED_TRACE(visual->gameObject()->name());
        EXPECT_EQ(visual->gameObject()->layer(), 31);
    }
    auto* panel = overlay->FindChild("Panel")->GetComponent<Korvu::Engine::Panel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_LT(panel->color().r, 0.2f);
    EXPECT_TRUE(panel->raycastTarget());  // blocks the game behind it
    EXPECT_EQ(overlay->FindChild("Notice")->GetComponent<Korvu::Engine::Text>()->text(),
              LocalAdProvider::NOTICE_TEXT);
    auto* countdown = overlay->FindChild("Countdown")->GetComponent<Korvu::Engine::Text>();
    EXPECT_EQ(countdown->text(), "Reward in 5 s");
    EXPECT_EQ(Korvu::Engine::Canvas::FindWidget("LocalAdOverlay/CloseButton"),
              provider()->closeButton()->gameObject());

    // The countdown starts at 5 s, so 2.5 s of frames leave about 2.5 s, shown as 3.
    frames.RunSeconds(2.5f);
    EXPECT_EQ(countdown->text(), "Reward in 3 s");
    WatchToEnd();
    EXPECT_EQ(countdown->text(), "Reward earned");
    EXPECT_EQ(rewards, 1);
    PressClose();
    EXPECT_EQ(GameObject::Find(LocalAdProvider::OVERLAY_NAME), nullptr);
}

// A full-screen game button lies beneath the overlay; a click in mid-screen must not reach it, and
// the close button must still work.
TEST_F(AdsTest, TheOverlayTakesThePointerAwayFromTheGameUntilItsCloseButtonIsClicked) {
    Korvu::Engine::Screen::SetSize(1280, 720);
    Korvu::Engine::Application::SetMobilePlatform(false);
    // Mouse events must stay mouse events here, since the script below clicks with the mouse.
    Korvu::Engine::Input::setMouseEmulatesTouch(false);
    Korvu::Engine::HeadlessInput input;
    // A game button under the whole screen.
    GameObject* gameCanvas = GameObject::Create("GameCanvas");
    gameCanvas->setLayer(31);
    // An explicit sort order on the same layer as the overlay, so the overlay has to win against a
    // raised canvas and not merely a default one.
    gameCanvas->AddComponent<Korvu::Engine::Canvas>()->setSortOrder(100);
    GameObject* gameButtonObj = GameObject::Create("Pause", gameCanvas);
    gameButtonObj->setLayer(31);
    auto* gameButton = gameButtonObj->AddComponent<Korvu::Engine::Button>();
    // Fills the canvas, so the click at (0.5, 0.5) would hit this button if the overlay let it
    // through.
    gameButton->rectTransform().Stretch();
    int gameClicks = 0;
    gameButton->onClick.Add([&] { ++gameClicks; });

    Start();
    WaitReady();
    ASSERT_TRUE(ShowOffer());
    // The script's first action names a frame number, so it is set relative to the current frame
    // count.
    const int now = Korvu::Engine::Time::frameCount();
    ASSERT_TRUE(input.LoadScriptText(
        "[{\"frame\": " + std::to_string(now + 2) + R"(, "action": "mouseMove", "norm": [0.5, 0.5]},
           {"after": 1, "action": "mouseDown", "button": 0},
           {"after": 2, "action": "mouseUp", "button": 0},
           {"after": 5, "action": "pressButton", "path": "LocalAdOverlay/CloseButton"}])",
        "ad-overlay-clicks"))
        << input.error();
    // Stops after 60 frames if the script hangs.
    ASSERT_TRUE(frames.RunUntil([&] { return input.finished(); }, 60));
    frames.RunFrames(5);
    EXPECT_EQ(gameClicks, 0);
    // The ad was closed before its countdown ended, hence a dismissal and no reward.
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(GameObject::Find(LocalAdProvider::OVERLAY_NAME), nullptr);
    EXPECT_TRUE(input.player()->errors().empty());
}

// Runs one failed show and one good show through the same offer. A failure is neither a reward nor
// a dismissal, so the offer stays pending and may be shown again.
TEST_F(AdsTest, AShowThatFailsGrantsNothingAndTheOfferCanBeTakenAgainOnce) {
    Start();
    WaitReady();
    LocalAdProvider::SetFailToShow(true);
    ASSERT_TRUE(ShowOffer());
    frames.RunFrames(3);
    EXPECT_EQ(events, Strings{"failedToShow"});
    EXPECT_TRUE(Debug::HasLine("REWARDED FAILED TO SHOW The ad could not be shown"));
    EXPECT_EQ(GameObject::Find(LocalAdProvider::OVERLAY_NAME), nullptr);
    EXPECT_EQ(rewards + dismissals, 0);
    EXPECT_TRUE(offer.pending());  // the window keeps waiting

    LocalAdProvider::SetFailToShow(false);
    // The failed show did not use up the ad, so no new WaitReady is needed.
    ASSERT_TRUE(AdsController::rewardedAdsReady());
    ASSERT_TRUE(ShowOffer());  // the same window asks again
    // Two subscriptions here would pay the reward twice when the single ad completes.
    EXPECT_EQ(AdsController::OnRewardedComplete.count(), 1);  // its first handlers are replaced, not left behind
    EXPECT_EQ(AdsController::OnRewardedDismissed.count(), 1);
    WatchToEnd();
    PressClose();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(dismissals, 0);
}

TEST_F(AdsTest, ASecondRequestWhileAnAdShowsKeepsTheRunningShow) {
    Start();
    WaitReady();
    ASSERT_TRUE(ShowOffer());
    frames.RunFrames(2);
    // Goes past the offer straight to the controller. The refusal must be logged without
    // disturbing the running view, which still pays once.
    AdsController::ShowRewardedAd();  // another request slips through
    EXPECT_TRUE(Debug::HasLine("REWARDED FAILED TO SHOW another ad is showing"));
    WatchToEnd();
    PressClose();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(dismissals, 0);
}

TEST_F(AdsTest, ADisabledServiceNeverHasAnAd) {
    LocalAdProvider::SetDisabled(true);
    Start();
    // Long enough for the first failure and one retry, but not for a second retry, because exactly
    // two failures are expected.
    frames.RunSeconds(LocalAdProvider::RETRY_SECONDS + 3.0f);
    EXPECT_FALSE(AdsController::rewardedAdsReady());
    // The extra parentheses are needed: without them the macro would split its arguments at the
    // comma inside the braces.
    EXPECT_EQ(events, (Strings{"failedToLoad", "failedToLoad"}));  // a retry after the first failure
    EXPECT_TRUE(Debug::HasLine("REWARDED FAILED TO LOAD"));

    EXPECT_FALSE(ShowOffer());  // the window opens its ad-not-ready notice instead
    EXPECT_FALSE(offer.pending());
    AdsController::ShowRewardedAd();  // asked anyway
    frames.RunFrames(3);
    EXPECT_TRUE(Debug::HasLine("REWARDED FAILED TO SHOW No ad ready"));
    EXPECT_EQ(GameObject::Find(LocalAdProvider::OVERLAY_NAME), nullptr);
    // Neither the refused offer nor the direct request may add an analytics event, so the start-up
    // event stands alone.
    EXPECT_EQ(SinkEvents("mobile"), Strings{"CAS_INITED"});  // no offer reported
}

// The switch takes effect on an ad that is already loaded, not just on later loads.
TEST_F(AdsTest, DisablingHidesAnAdAlreadyLoaded) {
    Start();
    WaitReady();
    LocalAdProvider::SetDisabled(true);
    EXPECT_FALSE(AdsController::rewardedAdsReady());
    EXPECT_FALSE(ShowOffer());
}

TEST_F(AdsTest, AResultAfterTheWindowIsGoneGrantsNothing) {
    Start();
    {
        // The window closes while its ad shows.
        WaitReady();
        // Destroyed at the end of this block while its ad is still on screen. The completion and
        // the closing that follow must find no handler of this window.
        RewardedOffer windowOffer;
        ASSERT_TRUE(windowOffer.Show(RewardedPurpose::SkipLevel, [this] { ++rewards; }, [this] { ++dismissals; }));
        frames.RunFrames(2);
    }
    WatchToEnd();
    PressClose();
    // Zero for the sum means that neither callback ran.
    EXPECT_EQ(rewards + dismissals, 0);

    // A reward reported after the closing, with another window already waiting for its own ad.
    LocalAdProvider::SetLateReward(true);
    WaitReady();
    int otherWindowRewards = 0;
    RewardedOffer otherWindow;
    ASSERT_TRUE(offer.Show(
        RewardedPurpose::ExtraLife, [this] { ++rewards; },
        [&] {
            ++dismissals;
            // Subscribed from within the dismissal, before the late completion arrives. The
            // completion belongs to the finished show, so this listener must not receive it
            // either.
            AdsController::OnRewardedComplete.Add([&] { ++otherWindowRewards; });
        }));
    WatchToEnd();
    PressClose();
    frames.RunFrames(3);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(otherWindowRewards, 0);
    // Proves that the zero counters come from dropping the completion, not from its never having
    // been sent.
    EXPECT_EQ(events.back(), "completed");  // it did arrive, and was dropped
}

// Four completed views, one per purpose, then one closed early; each of the three sinks must hold
// the same list in the same order.
TEST_F(AdsTest, TheAnalyticsSinksReceiveTheAdEventsInOrder) {
    struct Case {
        RewardedPurpose purpose;
        const char* pressed;
    };
    // Ties each purpose to the event reported when its offer is taken.
    const Case cases[] = {
        {RewardedPurpose::ExtraLife, "LIVES_FOR_REWARD_PRESSED"},
        {RewardedPurpose::Timebacks, "TIMEBACKS_FOR_REWARD_PRESSED"},
        {RewardedPurpose::StrongerHint, "HINT_2X_FOR_REWARD_PRESSED"},
        {RewardedPurpose::SkipLevel, "SKIP_LEVEL_FOR_REWARD_PRESSED"},
    };
    Start();
    AdsController::Init();  // started twice: still one report per event
    // Grows to 15 entries: the start-up event, three for each of the four completed views, and two
    // for the dismissed one. Events are not cleared between views, so order across views is
    // checked too.
    Strings expected = {"CAS_INITED"};
    for (const Case& c : cases) {
        WaitReady();
        ASSERT_TRUE(ShowOffer(c.purpose));
        WatchToEnd();
        PressClose();
        expected.insert(expected.end(), {c.pressed, "REWARDED_IMPRESSION", "REWARDED_EARNED"});
    }
    // A dismissed view reports its impression and no reward.
    WaitReady();
    ASSERT_TRUE(ShowOffer());
    frames.RunFrames(3);
    PressClose();
    // ShowOffer without an argument uses ExtraLife, hence the lives event.
    expected.insert(expected.end(), {"LIVES_FOR_REWARD_PRESSED", "REWARDED_IMPRESSION"});

    EXPECT_EQ(rewards, 4);
    EXPECT_EQ(dismissals, 1);
    // The backend's events wait in a queue, so they must be sent before its sink is compared.
    DrainBackend();
    for (const char* service : {"backend", "mobile", "product"}) {
        SCOPED_TRACE(service);
        EXPECT_EQ(SinkEvents(service), expected);
    }
}

}  // namespace
