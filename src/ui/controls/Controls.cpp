/*
 * Keeps the state of the selectors, tabs and toggles and shows it on their images. Item buttons
 * carry the index given by Init and raise it on a click; SelectorController or TabsController
 * listens, marks the matching item and stores the index as current. Both skip an index that is
 * already current, and start at -1 so that choosing item 0 first still takes effect. Click
 * handlers capture their controller, so OnDestroy removes them using the kept button and token.
 */
#include "ui/controls/Controls.h"

#include "engine/GameObject.h"
#include "ui/controls/UISounds.h"

namespace Korvu::UIControllers::Controllers {

using namespace Korvu::Engine;

void SelectorButtonController::Init(int index) {
    _index = index;
    // Init may run again: the _button test prevents a second subscription, and the handler reads
    // _index at the click, so it reports the newest index.
    if (Button* b = GetComponent<Button>(); b && !_button) {
        _button = b;
        _clickToken = b->onClick.Add([this] { OnPressed.Invoke(_index); });
    }
}

void SelectorButtonController::SetActive(bool active) {
    // An unchosen matte keeps its colour and loses only its alpha, so it turns invisible without
    // being deactivated.
    if (Visual* matte = _matteImage.get())
        matte->setColor(active ? _activeColor : glm::vec4(_activeColor.r, _activeColor.g, _activeColor.b, 0.0f));
}

void SelectorButtonController::OnDestroy() {
    if (Button* b = _button.get()) b->onClick.Remove(_clickToken);
}

void SelectorController::Init(int activeItem) {
    for (size_t i = 0; i < _selectorItems.size(); ++i) {
        SelectorButtonController* item = _selectorItems[i].get();
        if (!item) continue;
        item->Init(static_cast<int>(i));
        // Removing first leaves exactly one subscription however often Init runs; otherwise each
        // click would be handled several times.
        item->OnPressed.Remove(this, &SelectorController::UpdateActiveItem);
        item->OnPressed.Add(this, &SelectorController::UpdateActiveItem);
    }
    // Raises OnSelected for the initial item too, unless it is already current, so listeners added
    // before Init hear of it.
    UpdateActiveItem(activeItem);
}

void SelectorController::UpdateActiveItem(int index) {
    if (index == _currentActiveItem) return;
    for (auto& ref : _selectorItems)
        if (SelectorButtonController* item = ref.get()) item->SetActive(item->index() == index);
    // Stored before the event, so a listener reading currentActiveItem sees the new choice, and
    // one that selects the same index again stops at the check above.
    _currentActiveItem = index;
    OnSelected.Invoke(index);
}

void TabButtonController::Init(int index) {
    _index = index;
    if (Button* b = GetComponent<Button>(); b && !_button) {
        _button = b;
        _clickToken = b->onClick.Add([this] {
            UISounds::Play(UISound::Click);
            OnPressed.Invoke(_index);
        });
    }
}

// Only records the state; the colours and the triangle follow at the next UpdateTab.
void TabButtonController::SetActive(bool active) { _active = active; }

void TabButtonController::UpdateTab() {
    const glm::vec4 colour = _active ? _activeColor : _inactiveColor;
    if (Visual* image = GetComponent<Visual>()) image->setColor(colour);
    if (Visual* triangle = _triangle.get()) {
        triangle->setColor(colour);
        triangle->gameObject()->SetActive(_active);
    }
}

void TabButtonController::OnDestroy() {
    if (Button* b = _button.get()) b->onClick.Remove(_clickToken);
}

void TabsController::Awake() {
    for (size_t i = 0; i < _tabs.size(); ++i) {
        TabButtonController* tab = _tabs[i].get();
        if (!tab) continue;
        tab->Init(static_cast<int>(i));
        tab->OnPressed.Add(this, &TabsController::UpdateactiveTab);
    }
    // The current tab is still -1 here, so this passes the check and puts all tabs and pages into
    // a consistent state.
    UpdateactiveTab(0);
}

void TabsController::UpdateactiveTab(int index) {
    if (index == _currentActiveTab) return;
    for (auto& ref : _tabs)
        if (TabButtonController* tab = ref.get()) {
            tab->SetActive(tab->index() == index);
            tab->UpdateTab();
        }
    // Pages are matched to tabs by position; a tab with no page at its position leaves every page
    // hidden.
    for (size_t i = 0; i < _tabsContent.size(); ++i)
        if (GameObject* page = _tabsContent[i].get()) page->SetActive(static_cast<int>(i) == index);
    _currentActiveTab = index;
}

void TabsController::RightTab() {
    UISounds::Play(UISound::Click);
    const int count = static_cast<int>(_tabs.size());
    if (count == 0) return;
    // Wraps past the last tab: with three tabs, 2 + 1 reaches the count and gives 0.
    UpdateactiveTab(_currentActiveTab + 1 >= count ? 0 : _currentActiveTab + 1);
}

void TabsController::LeftTab() {
    UISounds::Play(UISound::Click);
    const int count = static_cast<int>(_tabs.size());
    if (count == 0) return;
    // Wraps the other way: with three tabs, 0 leads to 2. The test also covers -1, when no tab has
    // been chosen yet.
    UpdateactiveTab(_currentActiveTab <= 0 ? count - 1 : _currentActiveTab - 1);
}

void ToggleSpriteController::SetIsOn(bool on) {
    _isOn = on;
    if (GameObject* off = offImage.get()) off->SetActive(!on);
    if (GameObject* onObj = onImage.get()) onObj->SetActive(on);
}

void ToggleButtonController::Awake() {
    if (Button* b = GetComponent<Button>()) {
        _button = b;
        _clickToken = b->onClick.Add([this] { OnToggle(); });
    }
}

void ToggleButtonController::OnDestroy() {
    if (Button* b = _button.get()) b->onClick.Remove(_clickToken);
}

void ToggleButtonController::OnToggle() {
    UISounds::Play(UISound::Click);
    _isPressed = !_isPressed;
    Show();
}

// Pressed stands for 2D. Unlike OnToggle, this sets the mode outright and plays no sound, so
// repeating it changes nothing.
void ToggleButtonController::Set2DMode() {
    _isPressed = true;
    Show();
}

void ToggleButtonController::Set3DMode() {
    _isPressed = false;
    Show();
}

void ToggleButtonController::Show() {
    if (GameObject* on = onImage.get()) on->SetActive(_isPressed);
    if (GameObject* off = offImage.get()) off->SetActive(!_isPressed);
}

void HintButtonController::SetMode(int hintMode) {
    // A value outside the three modes leaves the present label showing; without this test the loop
    // would hide them all.
    if (hintMode < 0 || hintMode > 2) return;
    for (size_t i = 0; i < texts.size(); ++i)
        if (GameObject* t = texts[i].get()) t->SetActive(static_cast<int>(i) == hintMode);
}

void TimeBackButtonController::SetCont(int count) {
    // Written as given, with no limit applied: 2 shows "2/3".
    if (Text* t = countText.get()) t->setText(std::to_string(count) + "/3");
}

}  // namespace Korvu::UIControllers::Controllers
