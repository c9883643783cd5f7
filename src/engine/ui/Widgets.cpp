/*
 * Holds the state and behaviour of the interface widgets. Pointer handlers and public setters
 * funnel into a few private methods that clean the new value, store it, update the linked visuals
 * and raise the event last, so listeners see a settled widget. Controls derive their look from
 * interactivity plus pressed and hovered flags. Selector and Tabs hook into buttons through
 * callbacks that capture this, and they remove them by token on rewiring and destruction.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace Korvu::Engine {

RectTransform& Visual::rectTransform() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    return *rt;
}

// The nearest control above decides, even when it is enabled and one further up is disabled. Only
// its disabled tint is passed on; hover and press tints stay with the control itself.
glm::vec4 Visual::drawColor() const {
    for (const GameObject* p = gameObject() ? gameObject()->parent() : nullptr; p; p = p->parent())
        if (const auto* control = p->GetComponent<Control>())
            return control->state() == ControlState::Disabled ? m_color * control->colors().disabled : m_color;
    return m_color;
}

// std::clamp lets NaN through because its comparisons are false, so NaN is turned into 0 first.
void Image::setFillAmount(float f) { m_fillAmount = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f); }

// --- Control ---

bool Control::IsInteractive() const {
    return m_interactable && gameObject() && isActiveAndEnabled() && !isDestroyPending();
}

ControlState Control::state() const {
    // The order sets the priority: disabled hides a press, and a press hides a hover.
    if (!IsInteractive()) return ControlState::Disabled;
    if (m_pressed) return ControlState::Pressed;
    if (m_hovered) return ControlState::Highlighted;
    return ControlState::Normal;
}

glm::vec4 Control::drawColor() const {
    switch (state()) {
        case ControlState::Normal: return m_color * m_colors.normal;
        case ControlState::Highlighted: return m_color * m_colors.highlighted;
        case ControlState::Pressed: return m_color * m_colors.pressed;
        case ControlState::Disabled: return m_color * m_colors.disabled;
    }
    return m_color;
}

void Control::OnPointerDown(PointerEventData&) { m_pressed = IsInteractive(); }
void Control::OnPointerUp(PointerEventData&) { m_pressed = false; }
// Hover is recorded even while the control is not interactive, so one that becomes interactive
// under the pointer shows Highlighted at once. A press, by contrast, is taken only when
// interactive.
void Control::OnPointerEnter(PointerEventData&) { m_hovered = true; }
void Control::OnPointerExit(PointerEventData&) { m_hovered = false; }

// Clears both flags so that a control enabled again does not come back with a stale press or
// hover.
void Control::OnDisable() {
    m_pressed = false;
    m_hovered = false;
}

// --- Button ---

bool Button::Press() {
    if (!IsInteractive()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

// --- Toggle ---

void Toggle::setIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnQuietly(bool on) { Set(on, false); }

// State and mark change before the rest of the group is switched off, and this toggle's own event
// comes last. The notify flag covers only this toggle: others turned off by the group raise their
// events either way.
void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = group();
    bool changed = on != m_isOn;
    m_isOn = on;
    if (GameObject* mark = graphic()) mark->SetActive(on);
    if (on && g) g->TurnOthersOff(this);
    if (changed && notify) onValueChanged.Invoke(on);
}

void Toggle::setGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group()) old->Unregister(this);
    m_group = g;
    if (g) {
        g->Register(this);
        // A toggle that joins while on wins over the group's current one.
        if (m_isOn) g->TurnOthersOff(this);
    }
}

void Toggle::setGraphic(GameObject* g) {
    m_graphic = g;
    if (g) g->SetActive(m_isOn);
}

bool Toggle::Press() {
    if (!IsInteractive()) return false;
    ToggleGroup* g = group();
    // Returns true because the click was accepted, though nothing changes. With A on, pressing A
    // leaves it on; pressing B turns B on and A off.
    if (m_isOn && g && !g->allowSwitchOff()) return true;  // the group keeps one toggle on
    setIsOn(!m_isOn);
    return true;
}

void Toggle::OnPointerClick(PointerEventData&) { Press(); }

// The group keeps raw pointers, so a toggle has to leave the list before it goes away.
void Toggle::OnDestroy() {
    if (ToggleGroup* g = group()) g->Unregister(this);
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : m_toggles)
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(m_toggles.begin(), m_toggles.end(), t) == m_toggles.end()) m_toggles.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { std::erase(m_toggles, t); }

void ToggleGroup::TurnOthersOff(Toggle* on) {
    // Iterates over a copy because a listener may call setGroup(), which edits m_toggles during
    // the loop.
    for (Toggle* t : std::vector<Toggle*>(m_toggles))
        if (t != on && t->isOn()) {
            t->m_isOn = false;
            if (GameObject* mark = t->graphic()) mark->SetActive(false);
            t->onValueChanged.Invoke(false);
        }
}

// --- Slider ---

float Slider::Clean(float v) const {
    if (std::isnan(v)) v = m_min;
    // The limits may be given in reverse, and std::clamp requires them in order.
    float lo = std::min(m_min, m_max), hi = std::max(m_min, m_max);
    v = std::clamp(v, lo, hi);
    if (m_wholeNumbers) v = std::round(v);
    return v;
}

// Compares after cleaning, so setting 5 on a 0..1 slider already at 1 raises nothing. Fill and
// handle are refreshed regardless, because a new range moves them without changing the value:
// raising the maximum from 1 to 2 takes a value of 1 from full to half.
void Slider::Set(float v, bool notify) {
    float clean = Clean(v);
    bool changed = clean != m_value;
    m_value = clean;
    if (Image* fill = fillImage()) fill->setFillAmount(normalizedValue());
    PlaceHandle();
    if (changed && notify) onValueChanged.Invoke(m_value);
}

void Slider::setHandle(RectTransform* h) {
    m_handle = h;
    PlaceHandle();
}

void Slider::PlaceHandle() {
    RectTransform* h = m_handle.get();
    if (!h) return;
    const float t = normalizedValue();
    glm::vec2 a(0.5f);
    switch (m_direction) {
        case SliderDirection::LeftToRight: a.x = t; break;
        case SliderDirection::RightToLeft: a.x = 1.0f - t; break;
        case SliderDirection::BottomToTop: a.y = t; break;
        case SliderDirection::TopToBottom: a.y = 1.0f - t; break;
    }
    // Equal anchors make a point, and a zero offset puts the handle's pivot on it. At t = 0.25,
    // LeftToRight gives (0.25, 0.5) and TopToBottom gives (0.5, 0.75).
    h->setAnchors(a, a);
    h->setAnchoredPosition({0.0f, 0.0f});
}

void Slider::setMinValue(float v) {
    m_min = v;
    Set(m_value, true);
}

void Slider::setMaxValue(float v) {
    m_max = v;
    Set(m_value, true);
}

void Slider::setWholeNumbers(bool w) {
    m_wholeNumbers = w;
    Set(m_value, true);
}

void Slider::setValue(float v) { Set(v, true); }
void Slider::SetValueQuietly(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed one works: from 10 to 0, the value 7.5 gives
    // -2.5 / -10 = 0.25.
    if (m_max == m_min) return 0.0f;
    return std::clamp((m_value - m_min) / (m_max - m_min), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { setValue(m_min + (m_max - m_min) * std::clamp(t, 0.0f, 1.0f)); }

// Pointer and rectangle are both in screen pixels. For a slider at x = 100 and 200 wide, a pointer
// at 150 gives 0.25, or 0.75 for RightToLeft. Positions beyond the ends are clamped by
// setNormalizedValue(), so a drag past the edge holds the limit.
void Slider::SetFromPointer(glm::vec2 p) {
    if (!IsInteractive()) return;
    Rect r = rectTransform().screenRect();
    float t = 0.0f;
    switch (m_direction) {
        case SliderDirection::LeftToRight: t = r.width > 0 ? (p.x - r.x) / r.width : 0.0f; break;
        case SliderDirection::RightToLeft: t = r.width > 0 ? 1.0f - (p.x - r.x) / r.width : 0.0f; break;
        case SliderDirection::BottomToTop: t = r.height > 0 ? (p.y - r.y) / r.height : 0.0f; break;
        case SliderDirection::TopToBottom: t = r.height > 0 ? 1.0f - (p.y - r.y) / r.height : 0.0f; break;
    }
    setNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Control::OnPointerDown(data);
    SetFromPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) { SetFromPointer(data.position); }

// --- Selector ---

void Selector::setOptions(std::vector<std::string> options) {
    m_options = std::move(options);
    if (m_options.empty()) m_index = -1;
    else m_index = std::clamp(m_index, 0, static_cast<int>(m_options.size()) - 1);
    Refresh();
}

void Selector::Set(int i, bool notify) {
    if (m_options.empty()) return;
    i = std::clamp(i, 0, static_cast<int>(m_options.size()) - 1);
    bool changed = i != m_index;
    m_index = i;
    Refresh();
    if (changed && notify) onValueChanged.Invoke(m_index);
}

void Selector::setIndex(int i) { Set(i, true); }
void Selector::SetIndexWithoutNotify(int i) { Set(i, false); }

void Selector::Next() {
    int n = static_cast<int>(m_options.size());
    if (n == 0) return;
    // Without wrap, stepping past the last option sets the same index again, so no event is
    // raised.
    setIndex(m_index + 1 < n ? m_index + 1 : (m_wrap ? 0 : n - 1));
}

void Selector::Previous() {
    int n = static_cast<int>(m_options.size());
    if (n == 0) return;
    setIndex(m_index > 0 ? m_index - 1 : (m_wrap ? n - 1 : 0));
}

void Selector::Bind(Button* previous, Button* next, Text* label) {
    // The old buttons are released before the references are replaced; otherwise they would go on
    // stepping this selector.
    if (Button* b = m_previous.get()) b->onClick.Remove(m_previousToken);
    if (Button* b = m_next.get()) b->onClick.Remove(m_nextToken);
    m_previous = previous;
    m_next = next;
    m_label = label;
    m_previousToken = previous ? previous->onClick.Add([this] { Previous(); }) : EventToken{};
    m_nextToken = next ? next->onClick.Add([this] { Next(); }) : EventToken{};
    Refresh();
}

void Selector::Refresh() {
    if (Text* t = m_label.get())
        t->setText(m_index >= 0 && m_index < static_cast<int>(m_options.size()) ? m_options[m_index] : std::string());
}

// The callbacks capture this, so they must not outlive the selector on buttons that remain.
void Selector::OnDestroy() {
    if (Button* b = m_previous.get()) b->onClick.Remove(m_previousToken);
    if (Button* b = m_next.get()) b->onClick.Remove(m_nextToken);
}

// --- Tabs ---

void Tabs::SetPages(std::vector<GameObject*> pages, std::vector<Button*> buttons) {
    for (size_t i = 0; i < m_buttons.size() && i < m_tokens.size(); ++i)
        if (Button* b = m_buttons[i].get()) b->onClick.Remove(m_tokens[i]);
    m_pages.assign(pages.begin(), pages.end());
    m_buttons.assign(buttons.begin(), buttons.end());
    m_tokens.clear();
    for (size_t i = 0; i < buttons.size(); ++i) {
        int index = static_cast<int>(i);
        // A null button still gets an empty token, which keeps m_tokens and m_buttons matched by
        // index for later removal.
        m_tokens.push_back(buttons[i] ? buttons[i]->onClick.Add([this, index] { Select(index); }) : EventToken{});
    }
    // Resetting to -1 makes Select(0) count as a change, so new pages raise onTabChanged even if
    // tab 0 was already active.
    m_active = -1;
    if (!m_pages.empty()) Select(0);
}

void Tabs::Select(int index) {
    if (index < 0 || index >= count()) return;
    // Visibility is applied to each page even when the index is unchanged, so selecting the
    // current tab again restores pages toggled elsewhere.
    for (int i = 0; i < count(); ++i)
        if (GameObject* page = m_pages[i].get()) page->SetActive(i == index);
    bool changed = index != m_active;
    m_active = index;
    if (changed) onTabChanged.Invoke(index);
}

void Tabs::Next() {
    if (count() > 0) Select(m_active + 1 < count() ? m_active + 1 : 0);
}

void Tabs::Previous() {
    if (count() > 0) Select(m_active > 0 ? m_active - 1 : count() - 1);
}

void Tabs::OnDestroy() {
    for (size_t i = 0; i < m_buttons.size() && i < m_tokens.size(); ++i)
        if (Button* b = m_buttons[i].get()) b->onClick.Remove(m_tokens[i]);
}

}  // namespace Korvu::Engine
