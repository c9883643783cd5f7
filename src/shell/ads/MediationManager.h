#pragma once
// What the game needs of a rewarded-video mediation service: readiness, a show request and the
// service's seven rewarded events. Every event of one show carries the show's request id, so a
// result that arrives after its show has ended can be told apart. Events are raised on the main
// thread.
#include "engine/Event.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Korvu::Ads {

// Reports the end of the service's start: success, or failure with the service's error text.
using InitializationListener = std::function<void(bool success, const std::string& error)>;

class MediationManager {
public:
    virtual ~MediationManager() = default;

    virtual bool IsRewardedAdReady() const = 0;
    // Returns the request id of this show; its result events carry the same id. A show that
    // cannot start is answered with rewardedFailedToShow.
    virtual uint64_t ShowRewardedAd() = 0;

    Engine::Event<> rewardedLoaded;
    Engine::Event<const std::string&> rewardedFailedToLoad;       // error
    Engine::Event<uint64_t> rewardedCompleted;                    // the reward is earned
    Engine::Event<uint64_t> rewardedClosed;
    Engine::Event<uint64_t> rewardedShown;
    Engine::Event<uint64_t, const std::string&> rewardedImpression;  // impression data
    Engine::Event<uint64_t, const std::string&> rewardedFailedToShow;  // error
};

}  // namespace Korvu::Ads
