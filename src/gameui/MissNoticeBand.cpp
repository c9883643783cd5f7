#include "gameui/MissNoticeBand.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "gameui/GameBaseUIManager.h"
#include "replay/InstantReplay.h"
#include "ui/controls/UILook.h"

namespace Korvu::Game::UI {

using Engine::GameObject;
using Replay::InstantReplay;
namespace Look = UIControllers::Look;

namespace {

const std::string kNone;

}  // namespace

MissNoticeBand* MissNoticeBand::Create(GameBaseUIManager& manager) {
    auto* self = manager.gameObject()->AddComponent<MissNoticeBand>();
    GameObject* root = manager.root();
    // The interface's notice band, built before this one; the canvas itself should it be gone.
    GameObject* notice = root ? root->FindChild("Notice") : nullptr;
    GameObject* band = notice ? Look::Widget(kName, notice, {0.5f, 0.0f}, {0.0f, -52.0f}, {1100.0f, 80.0f})
                              : Look::Widget(kName, root, {0.5f, 1.0f}, {0.0f, -380.0f}, {1100.0f, 80.0f});
    Look::Fill(band, {Look::kWalnutDeep.r, Look::kWalnutDeep.g, Look::kWalnutDeep.b, 0.8f}, Look::kPill);
    Look::Fill(Look::Stretched("Rim", band, 3.0f), {Look::kAmber.r, Look::kAmber.g, Look::kAmber.b, 0.7f}, Look::kFrame);
    self->_text = Look::Label(Look::Stretched("Text", band, 8.0f), "", 36.0f, true, Look::kGold);
    band->SetActive(false);
    self->_band = band;
    return self;
}

const std::string& MissNoticeBand::text() const {
    GameObject* band = _band.get();
    Engine::Text* text = _text.get();
    return band && text && band->activeSelf() ? text->text() : kNone;
}

void MissNoticeBand::Update() {
    // The seconds count from when the player can see the band (the notice over it may still be
    // hidden while the camera swings back to the aim).
    if (GameObject* band = _band.get(); band && !_hideArmed && band->activeInHierarchy()) {
        _hideArmed = true;
        _hide = StartRoutine(HideAfterAWhile());
    }
    // The game's replay memory comes with its core, after the interface is built.
    InstantReplay* replay = InstantReplay::instance();
    if (!replay || _source.get() == replay) return;
    if (InstantReplay* old = _source.get()) old->OnNoticeChanged.RemoveAllOf(this);
    replay->OnNoticeChanged.Add(this, &MissNoticeBand::OnNoticeChanged);
    _source = replay;
    OnNoticeChanged();
}

void MissNoticeBand::OnNoticeChanged() {
    InstantReplay* replay = _source.get();
    const std::string& text = replay ? replay->noticeText() : kNone;
    StopRoutine(_hide);
    if (Engine::Text* t = _text.get()) t->setText(text);
    if (GameObject* band = _band.get()) band->SetActive(!text.empty());
    _hideArmed = false;
}

Engine::Routine MissNoticeBand::HideAfterAWhile() {
    co_await Engine::Seconds{kSeconds};
    if (GameObject* band = _band.get()) band->SetActive(false);
}

void MissNoticeBand::OnDestroy() {
    if (InstantReplay* replay = _source.get()) replay->OnNoticeChanged.RemoveAllOf(this);
}

}  // namespace Korvu::Game::UI
