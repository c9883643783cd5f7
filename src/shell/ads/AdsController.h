#pragma once
// The rewarded-ads front the game uses. Offering windows test readiness, report their offer,
// subscribe a grant handler to OnRewardedComplete and a dismiss handler to OnRewardedDismissed,
// and show; RewardedOffer does exactly that for one window and one purpose, and every rewarded
// button (the stronger hint, time-backs, a life, skipping a level) offers through one.
#include "engine/Event.h"

#include <functional>

namespace Korvu::Ads {

class AdsController {
public:
    // Starts the ad service and subscribes to its reward, closing and impression events.
    static void Init();
    static bool rewardedAdsReady();
    static void ShowRewardedAd();

    // The player earned the reward of the ad just shown.
    static inline Engine::Event<> OnRewardedComplete;
    // The ad was closed without the reward.
    static inline Engine::Event<> OnRewardedDismissed;

    // Drops the subscribers and the service (tests).
    static void Reset();

private:
    static void OnRewardedEarned();
    static void OnRewardedClosed();
    static void OnRewardedImpression();

    static inline Engine::EventToken _closedToken, _earnedToken, _impressionToken;
};

// What a rewarded video is watched for; each reports its own offer event when taken.
enum class RewardedPurpose { ExtraLife, Timebacks, StrongerHint, SkipLevel };

// One window's rewarded offer. Show() reports the purpose's offer event, subscribes the grant and
// dismiss handlers and shows the ad; the first result unsubscribes both before its handler runs.
// Destroying the offer (with its window) or Cancel() unsubscribes them, so a result that arrives
// after the window is gone grants nothing. A second Show() replaces the handlers of the first
// (a show that failed leaves them subscribed), so one offer never grants twice.
class RewardedOffer {
public:
    RewardedOffer() = default;
    ~RewardedOffer() { Cancel(); }
    RewardedOffer(const RewardedOffer&) = delete;
    RewardedOffer& operator=(const RewardedOffer&) = delete;

    // False when no ad is ready: nothing is reported or shown, and the caller opens the
    // ad-not-ready window.
    bool Show(RewardedPurpose purpose, std::function<void()> onReward, std::function<void()> onDismiss);
    void Cancel();
    // Handlers are subscribed and waiting for a result.
    bool pending() const { return _rewardToken.valid(); }

private:
    void Finish(bool rewarded);

    std::function<void()> _onReward;
    std::function<void()> _onDismiss;
    Engine::EventToken _rewardToken;
    Engine::EventToken _dismissToken;
};

}  // namespace Korvu::Ads
