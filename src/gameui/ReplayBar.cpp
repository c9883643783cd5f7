/*
 * Builds the replay bar and keeps its lit buttons in step with the replay it drives. A press goes
 * through ChooseSpeed or ChooseCamera into _speed or _camera and on to the replay; Update carries
 * changes the other way, and Light paints the buttons from those two fields alone. Create leaves
 * the bar built but hidden, Show ties it to a replay and Hide lets that replay go. Close and Again
 * only raise their events, so the owner has to act on them.
 */
#include "gameui/ReplayBar.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "shell/audio/SoundManager.h"
#include "ui/controls/UILook.h"

namespace Korvu::Game::UI {

using Engine::Button;
using Engine::GameObject;
namespace Look = UIControllers::Look;

namespace {

// Reference units along the bottom edge.
constexpr float kBarY = 80.0f;
constexpr float kBarHeight = 130.0f;
constexpr float kPad = 30.0f;
constexpr float kGap = 10.0f;
constexpr float kCaption = 170.0f;
constexpr float kSpeedWidth = 120.0f;
constexpr float kCameraWidth = 170.0f;
constexpr float kAgainWidth = 170.0f;

// The order in these tables is shared with IndexOf and the loops in Build: 0 is normal, 1 half and
// 2 quarter speed; for the cameras 0 follows and 1 is the top. Change them together.
constexpr const char* kSpeedNames[3] = {"NormalSpeedButton", "HalfSpeedButton", "QuarterSpeedButton"};
constexpr const char* kSpeedLabels[3] = {"1\u00d7", "\u00bd\u00d7", "\u00bc\u00d7"};
constexpr const char* kCameraNames[2] = {"FollowCameraButton", "TopCameraButton"};
constexpr const char* kCameraLabels[2] = {"Follow", "Top"};

// A value outside the three falls through to 0, so the result can always index the three speed
// buttons.
int IndexOf(ReplayBar::Speed speed) {
    switch (speed) {
        case ReplayBar::Speed::NORMAL: return 0;
        case ReplayBar::Speed::HALF: return 1;
        case ReplayBar::Speed::QUARTER: return 2;
    }
    return 0;
}
int IndexOf(ReplayBar::CameraMode camera) { return camera == ReplayBar::CameraMode::TOP ? 1 : 0; }

// A chosen button in felt with a cream label, the others in dark wood with a gold one.
void LightButton(Button* button, bool chosen) {
    if (!button) return;
    button->setColor(chosen ? Look::kFelt : Look::kWalnutDeep);
    if (auto* label = button->gameObject()->GetComponentInChildren<Engine::Text>())
        label->setColor(chosen ? Look::kCream : Look::kGold);
}

}  // namespace

ReplayBar* ReplayBar::Create(GameObject* parent, bool again) {
    GameObject* obj = GameObject::Create("ReplayBarControls", parent);
    auto* bar = obj->AddComponent<ReplayBar>();
    bar->Build(again);
    return bar;
}

// The width has to count the same items, pads and gaps that the x steps further down walk through,
// or the row no longer fills the bar evenly. Without Again it comes to 1050 + kTouchMin; Again
// adds 200, its own 170 and a pad of 30.
void ReplayBar::Build(bool again) {
    GameObject* canvasObject = GameObject::Create(kCanvasName, gameObject());
    _canvas = canvasObject;
    auto* canvas = canvasObject->AddComponent<Engine::Canvas>();
    canvas->setReferenceResolution({1920.0f, 1080.0f});
    canvas->setSortOrder(kSortOrder);

    // The items left to right: caption, speeds, cameras, (again,) close.
    const float width = kPad + kCaption + kPad + 3 * kSpeedWidth + 2 * kGap + kPad + 2 * kCameraWidth + kGap + kPad +
                        (again ? kAgainWidth + kPad : 0.0f) + Look::kTouchMin + kPad;
    GameObject* bar = Look::Widget("Bar", canvasObject, {0.5f, 0.0f}, {0.0f, kBarY}, {width, kBarHeight});
    // Takes the presses between the buttons too: they belong to the bar, not the table.
    Look::Fill(bar, {Look::kWalnut.r, Look::kWalnut.g, Look::kWalnut.b, 0.94f}, Look::kRounded, true);
    Look::Fill(Look::Stretched("Rim", bar, 4.0f), {Look::kGold.r, Look::kGold.g, Look::kGold.b, 0.6f}, Look::kFrame);

    // x is the left edge of the next item, measured from the bar's middle, so it starts at the
    // left end plus one pad.
    float x = -width * 0.5f + kPad;
    // Returns the centre of an item w wide and moves x past it; pads and gaps are left to the
    // caller. Counted from the bar's left end, the caption starts at 30, is centred at 115 and
    // ends at 200; a pad takes x to 230, so the first speed button is centred at 290 and the
    // second, after a gap of 10, at 420.
    const auto place = [&](float w) {
        const float centre = x + w * 0.5f;
        x += w;
        return glm::vec2(centre, 0.0f);
    };
    const glm::vec2 middle{0.5f, 0.5f};
    Look::Label(Look::Widget("Caption", bar, middle, place(kCaption), {kCaption, 60.0f}), "REPLAY", 36.0f, true,
                Look::kGold);
    x += kPad;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) x += kGap;
        Button* b = Look::LabelButton(kSpeedNames[i], bar, middle, place(kSpeedWidth), {kSpeedWidth, Look::kTouchMin},
                                      kSpeedLabels[i], Look::kWalnutDeep);
        const Speed speed = i == 0 ? Speed::NORMAL : i == 1 ? Speed::HALF : Speed::QUARTER;
        // The handler copies speed, since the local ends with this pass of the loop.
        b->onClick.Add([this, speed] { ChooseSpeed(speed); });
        _speedButtons[static_cast<size_t>(i)] = b;
    }
    x += kPad;
    for (int i = 0; i < 2; ++i) {
        if (i > 0) x += kGap;
        Button* b = Look::LabelButton(kCameraNames[i], bar, middle, place(kCameraWidth), {kCameraWidth, Look::kTouchMin},
                                      kCameraLabels[i], Look::kWalnutDeep);
        const CameraMode camera = i == 0 ? CameraMode::FOLLOW_CUEBALL : CameraMode::TOP;
        b->onClick.Add([this, camera] { ChooseCamera(camera); });
        _cameraButtons[static_cast<size_t>(i)] = b;
    }
    x += kPad;
    if (again) {
        Button* b = Look::LabelButton("AgainButton", bar, middle, place(kAgainWidth), {kAgainWidth, Look::kTouchMin},
                                      "Again");
        b->onClick.Add([this] {
            Managers::SoundManager::Click();
            OnAgain.Invoke();
        });
        _againButton = b;
        x += kPad;
    }
    // The last item, so x is not moved on after it; the pad to its right is already in the width.
    Look::RoundButton("CloseButton", bar, middle, place(Look::kTouchMin), Look::kTouchMin, "X")->onClick.Add([this] {
        Managers::SoundManager::Click();
        OnClose.Invoke();
    });
    Light();
    canvasObject->SetActive(false);
}

// A replay's own speed and camera replace the kept ones, so the bar lights what is really playing.
// With null the kept choices stay lit, though their buttons can't be pressed.
void ReplayBar::Show(Replay::ShotReplay* replay) {
    _replay = replay;
    if (replay) {
        _speed = replay->speed();
        _camera = replay->cameraMode();
    }
    for (auto& b : _speedButtons)
        if (Button* button = b.get()) button->setInteractable(replay != nullptr);
    for (auto& b : _cameraButtons)
        if (Button* button = b.get()) button->setInteractable(replay != nullptr);
    if (Button* button = _againButton.get()) button->setInteractable(replay != nullptr);
    Light();
    if (GameObject* c = _canvas.get()) c->SetActive(true);
}

// This component is not on the canvas object, so switching the canvas off does not stop Update;
// dropping the replay keeps it from copying settings while the bar is hidden.
void ReplayBar::Hide() {
    _replay = nullptr;
    if (GameObject* c = _canvas.get()) c->SetActive(false);
}

bool ReplayBar::shown() const {
    GameObject* c = _canvas.get();
    return c && c->activeInHierarchy();
}

// Works without a replay too: the choice is stored and lit for later. If a replay ends up with
// another speed than the one asked for, the next Update takes the replay's value back.
void ReplayBar::ChooseSpeed(Speed speed) {
    Managers::SoundManager::Click();
    _speed = speed;
    if (Replay::ShotReplay* replay = _replay.get()) replay->SetSpeed(speed);
    Light();
}

void ReplayBar::ChooseCamera(CameraMode camera) {
    Managers::SoundManager::Click();
    _camera = camera;
    if (Replay::ShotReplay* replay = _replay.get()) replay->SetCameraMode(camera);
    Light();
}

Button* ReplayBar::speedButton(Speed speed) const { return _speedButtons[static_cast<size_t>(IndexOf(speed))].get(); }

Button* ReplayBar::cameraButton(CameraMode camera) const {
    return _cameraButtons[static_cast<size_t>(IndexOf(camera))].get();
}

// Compares each frame but repaints only on a difference.
void ReplayBar::Update() {
    // The replay's own choices win (another control may set them).
    if (Replay::ShotReplay* replay = _replay.get(); replay && (replay->speed() != _speed || replay->cameraMode() != _camera)) {
        _speed = replay->speed();
        _camera = replay->cameraMode();
        Light();
    }
}

// IndexOf gives one index for each group, so one speed and one camera are lit at a time.
void ReplayBar::Light() {
    for (int i = 0; i < 3; ++i) LightButton(_speedButtons[static_cast<size_t>(i)].get(), i == IndexOf(_speed));
    for (int i = 0; i < 2; ++i) LightButton(_cameraButtons[static_cast<size_t>(i)].get(), i == IndexOf(_camera));
}

}  // namespace Korvu::Game::UI
