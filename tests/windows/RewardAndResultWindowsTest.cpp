/*
 * Checks the timed entrance of the win window and the windows that offer something for a rewarded
 * video: time backs, lives and the strong hint. An offer goes from the tap to the video and, only
 * on completion, to a call on the host and the closing of the window. With no ad available, the
 * tap opens a notice on top instead. Host calls and sink events are the evidence, and a test that
 * does not clear them counts over its whole length.
 */
#include "WindowsFixture.h"

#include "ui/controls/Controls.h"

namespace KorvuTest {
namespace {

using Korvu::UIControllers::Controllers::ToggleSpriteController;

class RewardAndResultWindowsTest : public WindowsTest {
protected:
    // Reads the stars in child order. Every child needs a ToggleSpriteController, since the lookup
    // result is used unchecked.
    std::vector<bool> StarsLit(GameObject* w) {
        std::vector<bool> lit;
        GameObject* stars = w->FindChild("Panel/Stars");
        for (int i = 0; i < stars->childCount(); ++i)
            lit.push_back(stars->GetChild(i)->GetComponent<ToggleSpriteController>()->isOn());
        return lit;
    }
    std::vector<bool> TextsShown(GameObject* w) {
        std::vector<bool> shown;
        GameObject* texts = w->FindChild("Panel/ResultTexts");
        for (int i = 0; i < texts->childCount(); ++i) shown.push_back(texts->GetChild(i)->activeSelf());
        return shown;
    }
};

TEST_F(RewardAndResultWindowsTest, WinWindowLightsItsStarsHalfASecondApartThenRaisesTheButtons) {
    struct Case {
        int stars;
        std::vector<bool> texts;
        std::vector<bool> afterFirst;  // 0.25 s in
        std::vector<bool> afterAll;
        int starSounds;
    };
    // The text at index stars - 1 is the one shown: two stars show the second text, and zero stars
    // show none.
    const Case cases[] = {
        {0, {false, false, false}, {false, false, false}, {false, false, false}, 0},
        {2, {false, true, false}, {true, false, false}, {true, true, false}, 2},
        {3, {false, false, true}, {true, false, false}, {true, true, true}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        sounds.clear();
        GameObject* w = WindowManager::ShowWinWindow(c.stars);
        ASSERT_NE(w, nullptr);
        GameObject* buttons = w->FindChild("Panel/Buttons");
        // Read before any frame runs, while the buttons are at their layout height. The entrance
        // starts lower and has to end at exactly this value.
        const float rest = buttons->transform().localPosition().y;
        backend.RunFrames(1);
        EXPECT_EQ(TextsShown(w), c.texts);
        backend.RunSeconds(0.25f);
        EXPECT_EQ(StarsLit(w), c.afterFirst);
        // With no stars there is nothing to wait for, so the buttons are already out at this
        // point.
        EXPECT_EQ(buttons->activeSelf(), c.stars == 0);
        // Half a second per star: two stars add 1.0 s, which makes about 1.27 s since opening,
        // when both are lit and the buttons have just begun to rise. Zero stars add no time, and
        // the same state is checked again.
        backend.RunSeconds(0.5f * static_cast<float>(c.stars));
        EXPECT_EQ(StarsLit(w), c.afterAll);
        EXPECT_TRUE(buttons->activeSelf());
        EXPECT_LT(buttons->transform().localPosition().y, rest);  // still rising
        backend.RunSeconds(1.1f);
        EXPECT_FLOAT_EQ(buttons->transform().localPosition().y, rest);
        // The count shows that each lit star sounded once and that unlit ones stayed silent.
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), UISound::Star), c.starSounds);
        EXPECT_EQ(sounds.front(), UISound::Win);
    }
}

TEST_F(RewardAndResultWindowsTest, RewardedOffersWithoutAnAdOpenTheNoticeAndChangeNothingElse) {
    struct Case {
        GameObject* (*open)();
        const char* button;
    };
    const Case cases[] = {
        {WindowManager::ShowAddTimebacksWindow, "Panel/AddTimeBacksButton"},
        {WindowManager::ShowAddLivesWindow, "Panel/AddLivesButton"},
        {WindowManager::HintsSelectWindow, "Panel/HintX2Button"},
    };
    // StartAds is not called in this test, so each offer is tapped with no ad available.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        GameObject* w = c.open();
        Tap(w, c.button);
        ASSERT_EQ(WindowManager::OpenWindows().size(), 2u);
        EXPECT_EQ(WindowManager::OpenWindows().back()->name(), "AdNotReadyWindow");
        Tap(WindowManager::OpenWindows().back(), "Panel/DoneButton");
        // Closing the notice leaves the offer open beneath it, so the player can try again.
        EXPECT_EQ(WindowManager::OpenWindows(), std::vector<GameObject*>{w});
        EXPECT_TRUE(host->calls.empty());
        WindowManager::CloseAllWindows();
        backend.RunFrames(1);
    }
    // Not even the press is reported when there is no video to show.
    EXPECT_TRUE(Sink().empty());
}

TEST_F(RewardAndResultWindowsTest, TimeBacksAreGrantedOnlyWhenTheVideoCompletes) {
    StartAds();
    host->game = RunningGame::Training;
    GameObject* w = WindowManager::ShowAddTimebacksWindow();
    Tap(w, "Panel/AddTimeBacksButton");
    EXPECT_TRUE(AdService()->showing());
    CloseVideoEarly();
    // Raised by hand: a handler still attached after the early close would grant the reward here.
    Korvu::Ads::AdsController::OnRewardedComplete.Invoke();  // a late result after the dismissal reaches nothing
    EXPECT_EQ(WindowManager::OpenWindows(), std::vector<GameObject*>{w});
    EXPECT_TRUE(host->calls.empty());

    // The dismissed video is used up. Tapping before the next one is ready would open the notice
    // instead of a video.
    ASSERT_TRUE(backend.RunUntil([] { return Korvu::Ads::AdsController::rewardedAdsReady(); }, 600));
    Tap(w, "Panel/AddTimeBacksButton");
    WatchVideo();
    // A second completion must not grant again, so the list below holds a single call.
    Korvu::Ads::AdsController::OnRewardedComplete.Invoke();
    EXPECT_EQ(host->calls, std::vector<std::string>{"RestoreTimebacks"});
    EXPECT_TRUE(WindowManager::OpenWindows().empty());
    // Two presses and two impressions but one earned reward, because the first video was closed
    // early.
    EXPECT_EQ(SinkEvents(), (std::vector<std::string>{"CAS_INITED", "TIMEBACKS_FOR_REWARD_PRESSED",
                                                      "REWARDED_IMPRESSION", "TIMEBACKS_FOR_REWARD_PRESSED",
                                                      "REWARDED_IMPRESSION", "REWARDED_EARNED"}));

    // Closed while the video plays: the result finds no window.
    ASSERT_TRUE(backend.RunUntil([] { return Korvu::Ads::AdsController::rewardedAdsReady(); }, 600));
    GameObject* again = WindowManager::ShowAddTimebacksWindow();
    Tap(again, "Panel/AddTimeBacksButton");
    WindowManager::CloseWindow(again);
    // This frame lets the closed window go before the video ends.
    backend.RunFrames(1);
    WatchVideo();
    // The calls were not cleared, so the 1 is the earlier grant and this video added nothing.
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "RestoreTimebacks"), 1);

    // Closed in the very frame the result arrives, before the window is gone.
    ASSERT_TRUE(backend.RunUntil([] { return Korvu::Ads::AdsController::rewardedAdsReady(); }, 600));
    GameObject* closing = WindowManager::ShowAddTimebacksWindow();
    // Added before the tap, so it is in place by the time the video completes.
    const auto closer = Korvu::Ads::AdsController::OnRewardedComplete.Add([&] { WindowManager::CloseWindow(closing); });
    Tap(closing, "Panel/AddTimeBacksButton");
    WatchVideo();
    // The handler holds a reference to a local variable, so it must not stay attached after this
    // test ends.
    Korvu::Ads::AdsController::OnRewardedComplete.Remove(closer);
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "RestoreTimebacks"), 1);
}

TEST_F(RewardAndResultWindowsTest, HintChoicesMarkTheCurrentModeAndTheStrongHintIsBoughtOncePerGame) {
    host->game = RunningGame::Quest;
    // Button names and mode numbers differ: X1 sets mode 0, X2 sets mode 1, and mode 2 is the one
    // marked on X0.
    host->hintMode = 2;
    GameObject* w = WindowManager::HintsSelectWindow();
    auto mark = [&](const char* b) { return w->FindChild(std::string("Panel/") + b)->GetComponent<ToggleSpriteController>()->isOn(); };
    EXPECT_EQ(std::vector<bool>({mark("HintX1Button"), mark("HintX2Button"), mark("HintX0Button")}),
              std::vector<bool>({false, false, true}));
    // This choice costs no video, so it applies and closes the window at once.
    Tap(w, "Panel/HintX1Button");
    EXPECT_EQ(host->calls, std::vector<std::string>{"SetHintsMode 0"});
    EXPECT_TRUE(WindowManager::OpenWindows().empty());

    host->calls.clear();
    StartAds();
    Tap(WindowManager::HintsSelectWindow(), "Panel/HintX2Button");
    // The mode must not change on the tap alone, only once the video is complete.
    EXPECT_TRUE(host->calls.empty());
    WatchVideo();
    EXPECT_EQ(host->calls, std::vector<std::string>{"SetHintsMode 1"});
    EXPECT_TRUE(WindowManager::OpenWindows().empty());

    host->calls.clear();
    // Stands for a strong hint already bought in this game: the same button now applies the mode
    // directly, without a video.
    host->enhanced = true;
    Tap(WindowManager::HintsSelectWindow(), "Panel/HintX2Button");
    EXPECT_EQ(host->calls, std::vector<std::string>{"SetHintsMode 1"});
    EXPECT_FALSE(AdService()->showing());
    // One press event for two taps on the button, since the second tap asked for no reward.
    EXPECT_EQ(SinkEvents(), (std::vector<std::string>{"CAS_INITED", "HINT_2X_FOR_REWARD_PRESSED",
                                                      "REWARDED_IMPRESSION", "REWARDED_EARNED"}));
}

}  // namespace
}  // namespace KorvuTest
