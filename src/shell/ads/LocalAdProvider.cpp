/*
 * Runs a rewarded ad as a small state machine stepped at the end of each frame: Starting, Loading,
 * Ready, Showing, then Loading again. Tick first delivers the queued events, then advances the
 * clock of the current state. ShowRewardedAd and EndShow only queue their events, so a caller has
 * its request id before any result arrives. The overlay's close button and the loss of the overlay
 * both end in EndShow.
 */
#include "shell/ads/LocalAdProvider.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Korvu::Ads {

using Engine::Button;
using Engine::GameObject;
using Engine::Panel;
using Engine::Text;

namespace {

constexpr const char* IMPRESSION_DATA = "network=local, format=rewarded, revenue=0";

GameObject* CreateChild(const char* name, GameObject* parent) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->setLayer(LocalAdProvider::OVERLAY_LAYER);
    return obj;
}

}  // namespace

LocalAdProvider::LocalAdProvider(InitializationListener listener) : _listener(std::move(listener)) {
    // The hook captures this, so the destructor has to remove it before the object goes.
    _frameHook = Engine::Engine::AddPhaseHook(Engine::FramePhase::EndOfFrame, [this] { Tick(); });
}

LocalAdProvider::~LocalAdProvider() {
    Engine::Engine::RemovePhaseHook(_frameHook);
    if (GameObject* obj = _overlay.get()) GameObject::Destroy(obj);
}

// The switch also hides an ad that has already loaded; the state stays Ready, so clearing the
// switch offers it again at once.
bool LocalAdProvider::IsRewardedAdReady() const { return _state == State::Ready && !s_disabled; }

uint64_t LocalAdProvider::ShowRewardedAd() {
    // A show that fails uses up an id too, so its failure can be matched to the request.
    const uint64_t id = ++_lastRequest;
    const char* error = nullptr;
    // Tested before readiness, because a showing ad is not Ready either and would get the wrong
    // error text.
    if (_state == State::Showing)
        error = "Another ad is showing";
    else if (!IsRewardedAdReady())
        error = "No ad ready";
    else if (s_failToShow)
        error = "The ad could not be shown";
    if (error) {
        // Raised directly, this would reach CASController before it has stored the id, and be
        // dropped there.
        Post([this, id, text = std::string(error)] { rewardedFailedToShow.Invoke(id, text); });
        return id;
    }

    _state = State::Showing;
    _request = id;
    // The clock and the reward flag are set before BuildOverlay, which writes the first countdown
    // text from them.
    _secondsLeft = VIDEO_SECONDS;
    _rewardEarned = false;
    BuildOverlay();
    Post([this, id] { rewardedShown.Invoke(id); });
    Post([this, id] { rewardedImpression.Invoke(id, IMPRESSION_DATA); });
    return id;
}

void LocalAdProvider::Close() {
    // A repeated close finds the state already Loading and queues no second closing event.
    if (_state != State::Showing) return;
    if (GameObject* obj = _overlay.get()) GameObject::Destroy(obj);
    EndShow();
}

void LocalAdProvider::EndShow() {
    // Copied first, since _request is zeroed below and the queued events run later.
    const uint64_t id = _request;
    const bool lateReward = _rewardEarned && s_lateReward;
    _overlay.reset();
    _countdown.reset();
    _closeButton.reset();
    _request = 0;
    StartLoading(0.0f);
    Post([this, id] { rewardedClosed.Invoke(id); });
    // An earned reward is normally queued by Tick and so comes ahead of the closing. With the late
    // switch it follows, when CASController has already ended the show and ignores it.
    if (lateReward) Post([this, id] { rewardedCompleted.Invoke(id); });
}

void LocalAdProvider::StartLoading(float waitSeconds) {
    _state = State::Loading;
    // After a show the wait is 1 + 0 = 1 second; after a failed load it is 1 + 30 = 31 seconds.
    _loadWait = LOAD_SECONDS + waitSeconds;
}

void LocalAdProvider::Post(std::function<void()> event) { _posted.push_back(std::move(event)); }

void LocalAdProvider::Tick() {
    // Events posted while these run (a handler asking for the next show) wait for the next frame.
    std::vector<std::function<void()>> due;
    // Swapping also keeps the loop valid, since a handler that posts grows _posted and not the
    // list being walked.
    due.swap(_posted);
    for (auto& event : due) event();

    const float dt = Engine::Time::unscaledDeltaTime();
    switch (_state) {
    case State::Starting:
        StartLoading(0.0f);
        if (_listener) _listener(true, std::string());
        break;
    case State::Loading:
        _loadWait -= dt;
        // With frames of 0.25 s a wait of 1 s runs 0.75, 0.5, 0.25, 0, so the load ends on the
        // fourth frame.
        if (_loadWait > 0.0f) break;
        if (s_disabled) {
            StartLoading(RETRY_SECONDS);
            rewardedFailedToLoad.Invoke("No fill: ads are disabled");
        } else {
            // Set before the event, so a handler can show the ad at once; set afterwards, it would
            // overwrite that show's Showing state.
            _state = State::Ready;
            rewardedLoaded.Invoke();
        }
        break;
    case State::Ready:
        break;
    case State::Showing:
        if (!_overlay) {  // taken down by something else: a closing like any other
            EndShow();
            break;
        }
        // Once the reward is earned the clock rests and the overlay stays up until it is closed.
        if (_rewardEarned) break;
        _secondsLeft = std::max(0.0f, _secondsLeft - dt);
        if (_secondsLeft <= 0.0f) {
            _rewardEarned = true;
            if (!s_lateReward) {
                // The id is captured by value because the ad may be closed, and _request zeroed,
                // before the event is delivered.
                const uint64_t id = _request;
                Post([this, id] { rewardedCompleted.Invoke(id); });
            }
        }
        RefreshCountdown();
        break;
    }
}

void LocalAdProvider::BuildOverlay() {
    GameObject* root = GameObject::Create(OVERLAY_NAME);
    root->setLayer(OVERLAY_LAYER);
    root->setTag("BlockMouseUI");
    // Keeps the overlay through a scene change; otherwise Tick would find it gone and end the
    // show.
    GameObject::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->setSortOrder(OVERLAY_SORT_ORDER);

    GameObject* panelObj = CreateChild("Panel", root);
    auto* panel = panelObj->AddComponent<Panel>();
    panel->rectTransform().Stretch();
    panel->setColor({0.04f, 0.04f, 0.06f, 0.96f});

    GameObject* noticeObj = CreateChild("Notice", root);
    auto* notice = noticeObj->AddComponent<Text>();
    notice->rectTransform().setAnchors({0.1f, 0.55f}, {0.9f, 0.75f});
    notice->rectTransform().setSizeDelta({0.0f, 0.0f});
    notice->setText(NOTICE_TEXT);
    notice->setFontSize(64.0f);
    notice->setBold(true);

    GameObject* countdownObj = CreateChild("Countdown", root);
    auto* countdown = countdownObj->AddComponent<Text>();
    countdown->rectTransform().setAnchors({0.1f, 0.4f}, {0.9f, 0.52f});
    countdown->rectTransform().setSizeDelta({0.0f, 0.0f});
    countdown->setFontSize(48.0f);
    _countdown = countdown;

    // A rounded, ringed button like the game's own, light on the dark overlay.
    GameObject* buttonObj = CreateChild("CloseButton", root);
    auto* button = buttonObj->AddComponent<Button>();
    button->rectTransform().setAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    button->rectTransform().setPivot({1.0f, 1.0f});
    button->rectTransform().setSizeDelta({260.0f, 110.0f});
    button->rectTransform().setAnchoredPosition({-40.0f, -40.0f});
    button->setSprite("UI/Rounded");
    button->setColor({0.22f, 0.22f, 0.26f, 1.0f});
    Engine::StateColours colours;
    colours.highlighted = {1.25f, 1.25f, 1.25f, 1.0f};
    colours.pressed = {0.8f, 0.8f, 0.8f, 1.0f};
    button->setColors(colours);
    // The button calls back into this provider, so an overlay still up must not be left behind
    // when the provider is destroyed.
    button->onClick.Add([this] { Close(); });
    _closeButton = button;

    GameObject* ringObj = CreateChild("Ring", buttonObj);
    auto* ring = ringObj->AddComponent<Panel>();
    ring->rectTransform().Stretch(4.0f, 4.0f, 4.0f, 4.0f);
    ring->setSprite("UI/Frame");
    ring->setColor({0.85f, 0.85f, 0.9f, 0.8f});
    ring->setRaycastTarget(false);

    GameObject* labelObj = CreateChild("Label", buttonObj);
    auto* label = labelObj->AddComponent<Text>();
    label->rectTransform().Stretch();
    label->setText("CLOSE");
    label->setFontSize(44.0f);
    label->setBold(true);
    label->setColor({0.95f, 0.95f, 0.97f, 1.0f});

    _overlay = root;
    RefreshCountdown();
}

void LocalAdProvider::RefreshCountdown() {
    Text* text = _countdown.get();
    if (!text) return;
    if (_rewardEarned) {
        text->setText("Reward earned");
        return;
    }
    // Rounded up, so 4.2 s left reads "5 s" and 0.3 s reads "1 s"; zero is never shown, as the
    // reward text replaces it in that frame.
    const int seconds = static_cast<int>(std::ceil(_secondsLeft));
    text->setText("Reward in " + std::to_string(seconds) + " s");
}

}  // namespace Korvu::Ads
