/*
 * Assembles interface widgets in layers. Widget and Stretched create the object and its layout,
 * Label, Fill and Picture put one visual on it, and the window and button builders combine these
 * with the shared colours and sprites. The returned pointers let the caller attach handlers or
 * further children. Decorations are created in back-to-front order, so the order of calls matters.
 */
#include "ui/controls/UILook.h"

namespace Korvu::UIControllers::Look {

using namespace Korvu::Engine;

// Both anchors are the same point, so `size` is the actual size, and the central pivot makes
// `position` the offset of the widget's centre from that point.
GameObject* Widget(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    GameObject* obj = GameObject::Create(name, parent);
    auto* rt = obj->AddComponent<RectTransform>();
    rt->setAnchors(anchor, anchor);
    rt->setPivot({0.5f, 0.5f});
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(position);
    return obj;
}

GameObject* Stretched(const std::string& name, GameObject* parent, float inset) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->AddComponent<RectTransform>()->Stretch(inset, inset, inset, inset);
    return obj;
}

Text* Label(GameObject* obj, std::string text, float size, bool bold, glm::vec4 colour) {
    auto* t = obj->AddComponent<Text>();
    t->setText(std::move(text));
    t->setFontSize(size);
    t->setBold(bold);
    t->setColor(colour);
    return t;
}

// Unless `raycast` is set the panel ignores the pointer, which keeps rims, rings and bands from
// taking presses meant for what lies beneath.
Panel* Fill(GameObject* obj, glm::vec4 colour, std::string sprite, bool raycast) {
    auto* p = obj->AddComponent<Panel>();
    p->setColor(colour);
    p->setSprite(std::move(sprite));
    p->setRaycastTarget(raycast);
    return p;
}

Image* Picture(GameObject* obj, glm::vec4 colour, std::string sprite) {
    auto* i = obj->AddComponent<Image>();
    i->setColor(colour);
    i->setSprite(std::move(sprite));
    i->setRaycastTarget(false);
    return i;
}

GameObject* WindowPanel(GameObject* window, glm::vec2 size, const std::string& title) {
    // Made before the panel so that it lies behind it; 60 units larger and 10 lower, it shows 40
    // units below the panel and 20 above.
    Fill(Widget("Shadow", window, {0.5f, 0.5f}, {0.0f, -10.0f}, size + glm::vec2(60.0f)), {0, 0, 0, 1}, kShadow);
    GameObject* panel = Widget("Panel", window, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    Fill(panel, kWalnut, kRounded, true);  // swallows clicks that miss the buttons
    Fill(Stretched("Rim", panel, 12.0f), {kGold.r, kGold.g, kGold.b, 0.55f}, kFrame);
    if (!title.empty()) {
        // Hangs from the panel's top edge: centred 70 below it and 96 high, the band covers 22 to
        // 118 units down. An empty title leaves out band and text.
        GameObject* band = Widget("TitleBand", panel, {0.5f, 1.0f}, {0.0f, -70.0f}, {size.x * 0.7f, 96.0f});
        Fill(band, kFelt, kPill);
        Label(Widget("TitleShadow", band, {0.5f, 0.5f}, {3.0f, -4.0f}, {size.x * 0.7f, 96.0f}), title, 56.0f, true,
              {0, 0, 0, 0.5f});
        Label(Stretched("Title", band), title, 56.0f, true, kGold);
    }
    return panel;
}

StateColours ButtonColours() {
    StateColours c;
    c.highlighted = {1.12f, 1.10f, 1.04f, 1.0f};
    c.pressed = {0.80f, 0.76f, 0.72f, 1.0f};
    // Opaque and dimmed with its label, never see-through beside its neighbours.
    c.disabled = {0.55f, 0.52f, 0.50f, 1.0f};
    return c;
}

Button* LabelButton(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                    const std::string& label, glm::vec4 colour) {
    // Raised before layout, so the label is sized from the final height: 110 gives a font of 46.2,
    // and from about 124 the cap of 52 holds.
    size = glm::max(size, glm::vec2(kTouchMin));
    GameObject* obj = Widget(name, parent, anchor, position, size);
    auto* b = obj->AddComponent<Button>();
    b->setColor(colour);
    b->setSprite(kRounded);
    b->setColors(ButtonColours());
    Label(Stretched("Label", obj), label, std::min(52.0f, size.y * 0.42f), true, kCream);
    return b;
}

Button* RoundButton(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, float diameter,
                    const std::string& label, glm::vec4 colour) {
    // A smaller request grows to the touch minimum around the same centre, so closely placed
    // buttons may come nearer than their given diameters suggest.
    diameter = std::max(diameter, kTouchMin);
    GameObject* obj = Widget(name, parent, anchor, position, {diameter, diameter});
    auto* b = obj->AddComponent<Button>();
    b->setColor(colour);
    b->setSprite(kCircle);
    b->setColors(ButtonColours());
    Fill(Stretched("Ring", obj, 4.0f), {kGold.r, kGold.g, kGold.b, 0.7f}, kRing);
    // Gold reads on the dark fills; a light fill (amber, felt) takes the cream of the text buttons.
    const float luminance = 0.2126f * colour.r + 0.7152f * colour.g + 0.0722f * colour.b;
    // A button drawn by its caller (pictures, several labels) has no label of its own.
    if (!label.empty())
        Label(Stretched("Label", obj), label, diameter * 0.45f, true, luminance > 0.3f ? kCream : kGold);
    return b;
}

}  // namespace Korvu::UIControllers::Look
