/*
 * Offers the last shot again and swaps the interface for the replay bar while it plays. A press
 * starts InstantReplay with the bar's choices; Sync, run each frame, after a start and when a
 * replay ends, compares replaying() with _interfaceHidden and switches over on a change. However a
 * replay ends, Sync notices it without being told the cause.
 */
#include "gameui/ReplayButton.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "gameui/GameBaseUIManager.h"
#include "gameui/GameUIParts.h"
#include "gameui/ReplayBar.h"
#include "replay/InstantReplay.h"
#include "shell/audio/SoundManager.h"

namespace Korvu::Game::UI {

using Replay::InstantReplay;

namespace {

// Left edge, half way up: the near short cushion in the top view, opposite the power bar.
constexpr glm::vec2 kAnchor{0.0f, 0.5f};
constexpr glm::vec2 kPosition{110.0f, 0.0f};

}  // namespace

ReplayButton* ReplayButton::Create(GameBaseUIManager& manager) {
    auto* self = manager.gameObject()->AddComponent<ReplayButton>();
    self->_manager = &manager;
    Engine::Button* button = OnPress(Round(kButtonName, manager.root(), kAnchor, kPosition, "Replay", UIControllers::Look::kFelt),
                                     [self] {
                                         Managers::SoundManager::Click();
                                         self->OnPressed();
                                     });
    button->gameObject()->SetActive(false);
    self->_button = button;
    ReplayBar* bar = ReplayBar::Create(manager.gameObject());
    // Looks the replay up at the press instead of keeping a pointer. It only ends the replay; Sync
    // takes the bar away.
    bar->OnClose.Add([] {
        if (InstantReplay* replay = InstantReplay::instance()) replay->EndReplay();
    });
    self->_bar = bar;
    return self;
}

bool ReplayButton::OnPressed() {
    InstantReplay* replay = InstantReplay::instance();
    ReplayBar* bar = _bar.get();
    if (!replay || !bar || !Offered(*replay)) return false;
    if (Replay::ShotReplay* player = replay->player()) player->topMargin = ReplayBar::kTopMargin;
    if (!replay->StartReplay(bar->speed(), bar->camera())) return false;
    // Subscribes once to each InstantReplay; without the check every press would add one more Sync
    // call to the event.
    if (_endsSubscribed.get() != replay) {
        replay->OnReplayEnded.Add(this, &ReplayButton::Sync);
        _endsSubscribed = replay;
    }
    Sync();
    return true;
}

// The current state must be fully entered as well as the right one, and a missing manager or state
// means no offer.
bool ReplayButton::Offered(const InstantReplay& replay) const {
    if (replay.mode() == InstantReplay::TUTORIAL || replay.replaying() || !replay.CanReplay()) return false;
    const UIBaseState* state = _manager ? _manager->currentState() : nullptr;
    return state && state->stateEntered() &&
           (state == _manager->AimingState() || state == _manager->SelectCueballState());
}

void ReplayButton::Sync() {
    InstantReplay* replay = InstantReplay::instance();
    const bool playing = replay && replay->replaying();
    if (playing != _interfaceHidden) {
        _interfaceHidden = playing;
        // Switches off the canvas component, not the root object, so the panels keep their own
        // active flags and come back as they were.
        if (Engine::GameObject* root = _manager ? _manager->root() : nullptr)
            if (auto* canvas = root->GetComponent<Engine::Canvas>()) canvas->setEnabled(!playing);
        if (ReplayBar* bar = _bar.get()) {
            if (playing)
                bar->Show(replay->player());
            else
                bar->Hide();
        }
    }
    if (Engine::Button* button = _button.get()) button->gameObject()->SetActive(!playing && replay && Offered(*replay));
}

void ReplayButton::Update() { Sync(); }

// Uses the remembered instance, the one that holds the subscription, so its event can't call a
// destroyed button.
void ReplayButton::OnDestroy() {
    if (InstantReplay* replay = _endsSubscribed.get()) replay->OnReplayEnded.RemoveAllOf(this);
}

}  // namespace Korvu::Game::UI
