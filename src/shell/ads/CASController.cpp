/*
 * Relays one rewarded show at a time from the mediation service to the game's events. Init builds
 * the service and hooks the handlers, ShowRewarded stores the id of the new show in
 * _activeRequest, and the handlers that carry an id compare it with that field through IsCurrent.
 * The id must be stored before the show's events arrive, which holds because LocalAdProvider posts
 * them for its frame tick.
 */
#include "shell/ads/CASController.h"

#include "engine/Log.h"
#include "shell/AnalyticsManager.h"
#include "shell/ads/LocalAdProvider.h"

namespace Korvu::Ads {

using Analytics::AnalyticsManager;
using Engine::Debug;

std::unique_ptr<MediationManager>& CASController::Manager() {
    static std::unique_ptr<MediationManager> manager;
    return manager;
}

void CASController::Init() {
    Debug::Log("CASController Init");
    if (Manager()) return;
    Manager() = std::make_unique<LocalAdProvider>(&CASController::OnInitialized);
    // Subscribing after construction misses nothing: the provider's constructor raises no event,
    // its first ones come from Tick.
    MediationManager& m = *Manager();
    m.rewardedLoaded.Add(&CASController::HandleLoaded);
    m.rewardedFailedToLoad.Add(&CASController::HandleFailedToLoad);
    m.rewardedCompleted.Add(&CASController::HandleCompleted);
    m.rewardedClosed.Add(&CASController::HandleClosed);
    m.rewardedShown.Add(&CASController::HandleShown);
    m.rewardedImpression.Add(&CASController::HandleImpression);
    m.rewardedFailedToShow.Add(&CASController::HandleFailedToShow);
}

bool CASController::rewardedAdsReady() { return manager() && manager()->IsRewardedAdReady(); }

void CASController::ShowRewarded() {
    Debug::Log(std::string("Is rewarded ready = ") + (rewardedAdsReady() ? "true" : "false"));
    if (!manager()) {
        Debug::Log("REWARDED FAILED TO SHOW the ad service is not started");
        return;
    }
    // A second request while one is showing would orphan the running show's reward.
    if (_activeRequest != 0) {
        Debug::Log("REWARDED FAILED TO SHOW another ad is showing");
        return;
    }
    // Cleared for each show, else a reward from the previous ad would make HandleClosed swallow
    // this one's dismissal.
    _userRewardEarned = false;
    // With no ad ready this still gets an id, and HandleFailedToShow frees it again.
    _activeRequest = manager()->ShowRewardedAd();
}

void CASController::OnInitialized(bool success, const std::string& error) {
    if (success)
        AnalyticsManager::CASInitEd();
    else
        AnalyticsManager::CASFailed(error);
}

bool CASController::IsCurrent(uint64_t request, const char* event) {
    // Zero means no show is in progress; the provider counts its ids from 1.
    if (request != 0 && request == _activeRequest) return true;
    Debug::Log(std::string("Rewarded ") + event + " of a finished show ignored");
    return false;
}

void CASController::HandleLoaded() {
    Debug::Log("REWARDED AD LOADED");
    OnRewardedLoaded.Invoke();
}

void CASController::HandleFailedToLoad(const std::string&) {
    Debug::Log("REWARDED FAILED TO LOAD");
    OnRewardedFailedToLoad.Invoke();
}

void CASController::HandleCompleted(uint64_t request) {
    if (!IsCurrent(request, "completion")) return;
    // Set before the subscribers run, so userRewardEarned() is already true for them and the later
    // closing raises no OnRewardedClosed.
    _userRewardEarned = true;
    OnRewardedEarned.Invoke();
    Debug::Log("REWARD EARNED");
}

void CASController::HandleClosed(uint64_t request) {
    if (!IsCurrent(request, "closing")) return;
    // Freed before the subscribers run, so one that calls ShowRewarded gets past the check for a
    // running show.
    _activeRequest = 0;
    Debug::Log("REWARD CLOSED");
    if (_userRewardEarned) return;
    Debug::Log("  ->REWARD NOT EARNED");
    OnRewardedClosed.Invoke();
}

void CASController::HandleShown(uint64_t request) {
    if (!IsCurrent(request, "show")) return;
    Debug::Log("RewardedShown");
}

void CASController::HandleImpression(uint64_t request, const std::string& data) {
    if (!IsCurrent(request, "impression")) return;
    Debug::Log("RewardedImpression " + data);
    OnRewardedImpression.Invoke();
}

void CASController::HandleFailedToShow(uint64_t request, const std::string& error) {
    if (!IsCurrent(request, "failure to show")) return;
    _activeRequest = 0;
    Debug::Log("REWARDED FAILED TO SHOW " + error);
    // A failed show reaches the game through the same event as a failed load; OnRewardedClosed is
    // not raised.
    OnRewardedFailedToLoad.Invoke();
}

void CASController::Reset() {
    Manager().reset();
    _userRewardEarned = false;
    // A leftover id would block ShowRewarded for good, as the deleted manager can no longer report
    // its end.
    _activeRequest = 0;
    OnRewardedLoaded.Clear();
    OnRewardedFailedToLoad.Clear();
    OnRewardedEarned.Clear();
    OnRewardedClosed.Clear();
    OnRewardedImpression.Clear();
}

}  // namespace Korvu::Ads
