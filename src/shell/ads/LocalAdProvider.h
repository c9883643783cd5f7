#pragma once
// The game's own rewarded-video service, used where no ad network can be reached. An ad is ready
// a moment after the service starts; showing it puts a full-screen overlay on top of everything
// (a demonstration notice, a countdown and a close button). Closing after the countdown is a
// completed view, closing before it a dismissal. The next ad loads after each show. All clocks
// are real time, so a paused game (time scale 0) does not stop the video. Events are posted and
// delivered once per frame on the main thread, in the order a mediation service reports them:
// shown, impression, completed (at the end of the countdown), closed.
#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "shell/ads/MediationManager.h"

#include <functional>
#include <string>
#include <vector>

namespace Korvu::Engine {
class GameObject;
}

namespace Korvu::Ads {

class LocalAdProvider final : public MediationManager {
public:
    static constexpr float LOAD_SECONDS = 1.0f;
    static constexpr float RETRY_SECONDS = 30.0f;  // after a failed load
    static constexpr float VIDEO_SECONDS = 5.0f;
    static constexpr int OVERLAY_LAYER = 31;
    static constexpr int OVERLAY_SORT_ORDER = 32767;
    static constexpr const char* OVERLAY_NAME = "LocalAdOverlay";
    static constexpr const char* NOTICE_TEXT = "Demonstration advertisement";

    // Starts the service; `listener` hears of the start on the first frame.
    explicit LocalAdProvider(InitializationListener listener);
    ~LocalAdProvider() override;
    LocalAdProvider(const LocalAdProvider&) = delete;
    LocalAdProvider& operator=(const LocalAdProvider&) = delete;

    bool IsRewardedAdReady() const override;
    uint64_t ShowRewardedAd() override;

    // The close button.
    void Close();
    bool showing() const { return _state == State::Showing; }
    float secondsLeft() const { return _secondsLeft; }
    // The overlay while an ad shows, else null.
    Engine::GameObject* overlay() const { return _overlay.get(); }
    Engine::Button* closeButton() const { return _closeButton.get(); }

    // No ad ever becomes ready; loads end in "failed to load" (the --no-ads switch).
    static void SetDisabled(bool disabled) { s_disabled = disabled; }
    static bool disabled() { return s_disabled; }
    // Tests: every show fails to start.
    static void SetFailToShow(bool fail) { s_failToShow = fail; }
    // Tests: the reward of a finished view is reported only after the closing, as a slow service
    // callback would be.
    static void SetLateReward(bool late) { s_lateReward = late; }
    static void ResetSwitches() { s_disabled = s_failToShow = s_lateReward = false; }

private:
    enum class State { Starting, Loading, Ready, Showing };

    void Tick();
    void Post(std::function<void()> event);
    void StartLoading(float waitSeconds);
    void BuildOverlay();
    void RefreshCountdown();
    void EndShow();

    InitializationListener _listener;
    State _state = State::Starting;
    float _loadWait = 0.0f;
    float _secondsLeft = 0.0f;
    bool _rewardEarned = false;
    uint64_t _request = 0;
    uint64_t _lastRequest = 0;
    std::vector<std::function<void()>> _posted;
    Engine::ObjectRef<Engine::GameObject> _overlay;
    Engine::ObjectRef<Engine::Text> _countdown;
    Engine::ObjectRef<Engine::Button> _closeButton;
    int _frameHook = 0;

    static inline bool s_disabled = false;
    static inline bool s_failToShow = false;
    static inline bool s_lateReward = false;
};

}  // namespace Korvu::Ads
