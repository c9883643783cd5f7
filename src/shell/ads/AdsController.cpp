/*
 * Links the rewarded ad events of CASController to analytics and to the code waiting for a reward.
 * Init subscribes three handlers; the earned one raises OnRewardedComplete and the closed one
 * OnRewardedDismissed. A RewardedOffer listens to both events for the length of one ad, and
 * whichever comes first runs its handler and ends the offer.
 */
#include "shell/ads/AdsController.h"

#include "engine/Log.h"
#include "shell/AnalyticsManager.h"
#include "shell/ads/CASController.h"

#include <utility>

namespace Korvu::Ads {

using Analytics::AnalyticsManager;

void AdsController::Init() {
    CASController::Init();
    // Once only, however often Init runs: a doubled subscription would grant twice.
    CASController::OnRewardedClosed.Remove(_closedToken);
    CASController::OnRewardedEarned.Remove(_earnedToken);
    CASController::OnRewardedImpression.Remove(_impressionToken);
    _closedToken = CASController::OnRewardedClosed.Add(&AdsController::OnRewardedClosed);
    _earnedToken = CASController::OnRewardedEarned.Add(&AdsController::OnRewardedEarned);
    _impressionToken = CASController::OnRewardedImpression.Add(&AdsController::OnRewardedImpression);
}

bool AdsController::rewardedAdsReady() { return CASController::rewardedAdsReady(); }

void AdsController::ShowRewardedAd() {
    Engine::Debug::Log("AdsController: SHOW REWARDED");
    CASController::ShowRewarded();
}

void AdsController::OnRewardedEarned() {
    AnalyticsManager::RewardedGotReward();
    OnRewardedComplete.Invoke();
}

void AdsController::OnRewardedClosed() { OnRewardedDismissed.Invoke(); }

void AdsController::OnRewardedImpression() { AnalyticsManager::RewardedImpression(); }

void AdsController::Reset() {
    OnRewardedComplete.Clear();
    OnRewardedDismissed.Clear();
    CASController::Reset();
    _closedToken = _earnedToken = _impressionToken = {};
}

bool RewardedOffer::Show(RewardedPurpose purpose, std::function<void()> onReward, std::function<void()> onDismiss) {
    // When no ad is ready, nothing is recorded and an offer already waiting is left in place.
    if (!AdsController::rewardedAdsReady()) return false;
    switch (purpose) {
    case RewardedPurpose::ExtraLife: AnalyticsManager::LivesForRewardPressed(); break;
    case RewardedPurpose::Timebacks: AnalyticsManager::TimebacksForRewardPressed(); break;
    case RewardedPurpose::StrongerHint: AnalyticsManager::Hint2XForRewardPressed(); break;
    case RewardedPurpose::SkipLevel: AnalyticsManager::SkipLevelForRewardPressed(); break;
    }
    // Drops a subscription left from an earlier Show before its tokens are overwritten, as it
    // could not be removed afterwards.
    Cancel();
    _onReward = std::move(onReward);
    _onDismiss = std::move(onDismiss);
    // Both lambdas hold `this`, so the offer must neither move nor be destroyed while subscribed.
    _rewardToken = AdsController::OnRewardedComplete.Add([this] { Finish(true); });
    _dismissToken = AdsController::OnRewardedDismissed.Add([this] { Finish(false); });
    // Comes after subscribing, so an event raised during this call is still caught.
    AdsController::ShowRewardedAd();
    return true;
}

void RewardedOffer::Cancel() {
    AdsController::OnRewardedComplete.Remove(_rewardToken);
    AdsController::OnRewardedDismissed.Remove(_dismissToken);
    _rewardToken = {};
    _dismissToken = {};
}

void RewardedOffer::Finish(bool rewarded) {
    // The handler may close the window that owns this offer, so nothing of it is touched after.
    std::function<void()> handler = std::move(rewarded ? _onReward : _onDismiss);
    // Done before the handler runs, so that a handler which calls Show again keeps its new
    // subscriptions.
    Cancel();
    _onReward = nullptr;
    _onDismiss = nullptr;
    if (handler) handler();
}

}  // namespace Korvu::Ads
