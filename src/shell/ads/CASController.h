#pragma once
// Wraps the rewarded-video mediation service: builds its manager once, turns the service's
// rewarded events into the game's, and remembers whether the ad now showing has granted its
// reward. Only the events of the show in progress count: a result for an earlier show (one that
// has already closed or failed) is logged and dropped, so it can never grant a later offer.
#include "engine/Event.h"
#include "shell/ads/MediationManager.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvu::Ads {

class CASController {
public:
    // Builds the manager (the game's local service) with its initialisation listener and
    // subscribes to the service's rewarded events. A second call keeps the running manager.
    static void Init();
    static bool rewardedAdsReady();
    static void ShowRewarded();

    static MediationManager* manager() { return Manager().get(); }
    static bool userRewardEarned() { return _userRewardEarned; }

    static inline Engine::Event<> OnRewardedLoaded;
    static inline Engine::Event<> OnRewardedFailedToLoad;
    static inline Engine::Event<> OnRewardedEarned;
    static inline Engine::Event<> OnRewardedClosed;
    static inline Engine::Event<> OnRewardedImpression;

    // Drops the manager, the subscribers and the show state (tests).
    static void Reset();

private:
    static void OnInitialized(bool success, const std::string& error);
    static void HandleLoaded();
    static void HandleFailedToLoad(const std::string& error);
    static void HandleCompleted(uint64_t request);
    static void HandleClosed(uint64_t request);
    static void HandleShown(uint64_t request);
    static void HandleImpression(uint64_t request, const std::string& data);
    static void HandleFailedToShow(uint64_t request, const std::string& error);
    // Whether `request` is the show in progress; logs the dropped event otherwise.
    static bool IsCurrent(uint64_t request, const char* event);

    // Made on the first Init and kept for the run; Reset() deletes it. Held in a function-local
    // static so that at exit it goes before the engine state it unhooks itself from.
    static std::unique_ptr<MediationManager>& Manager();
    static inline bool _userRewardEarned = false;
    static inline uint64_t _activeRequest = 0;
};

}  // namespace Korvu::Ads
