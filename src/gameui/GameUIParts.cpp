/*
 * Small helpers for building and updating in-game panels. SetActive and TextOf accept references
 * whose object is gone, while the button helpers expect live objects. TimeBackButton builds on
 * Round and leaves the press to be bound through OnPress.
 */
#include "gameui/GameUIParts.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "ui/controls/Animations.h"

namespace Korvu::Game::UI {

namespace {

constexpr float kButton = 150.0f;
// TextOf returns a reference, so its empty result needs a string that outlives the call; a
// temporary would dangle.
const std::string kNoText;

}  // namespace

void SetActive(const Engine::ObjectRef<Engine::GameObject>& panel, bool active) {
    if (Engine::GameObject* o = panel.get()) o->SetActive(active);
}

const std::string& TextOf(const Engine::ObjectRef<Engine::Text>& label) {
    const Engine::Text* t = label.get();
    return t ? t->text() : kNoText;
}

Engine::Button* Round(const std::string& name, Engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                      const std::string& label, glm::vec4 colour) {
    Engine::Button* button = UIControllers::Look::RoundButton(name, parent, anchor, position, kButton, label, colour);
    // The length is in bytes, so a single UTF-8 symbol of three bytes still keeps the full size.
    // Longer labels are capped at 225 / length: "Back" gets at most 56.25, a label of nine bytes
    // at most 25. The min never enlarges a font that is already smaller.
    if (label.size() > 3)
        if (auto* text = button->gameObject()->GetComponentInChildren<Engine::Text>())
            text->setFontSize(std::min(text->fontSize(), kButton * 1.5f / static_cast<float>(label.size())));
    return button;
}

Engine::Button* OnPress(Engine::Button* button, std::function<void()> action) {
    using UIControllers::Controllers::ButtonAnimationController;
    // Added only when missing, so binding a button that already has the animation does not give it
    // a second one.
    if (!button->GetComponent<ButtonAnimationController>()) button->gameObject()->AddComponent<ButtonAnimationController>();
    ButtonAnimationController::Bind(button, std::move(action));
    return button;
}

UIControllers::Controllers::TimeBackButtonController* TimeBackButton(Engine::GameObject* parent, glm::vec2 anchor,
                                                                     glm::vec2 position) {
    namespace Look = UIControllers::Look;
    Engine::Button* button = Round("TimeBackButton", parent, anchor, position, "Back", Look::kAmber);
    // The badge sits on the button's upper right edge, clear of its label and no lower than the
    // button, so the top row covers no more of the table.
    Engine::GameObject* badge =
        Look::Widget("Counter", button->gameObject(), {1.0f, 1.0f}, {-14.0f, -12.0f}, {92.0f, 44.0f});
    Look::Fill(badge, Look::kFelt, Look::kPill);
    Look::Fill(Look::Stretched("Rim", badge, 2.0f), {Look::kGold.r, Look::kGold.g, Look::kGold.b, 0.6f}, Look::kFrame);
    auto* counter = button->gameObject()->AddComponent<UIControllers::Controllers::TimeBackButtonController>();
    // Empty until the caller sets a count. The badge's text is made after Round has sized the
    // "Back" label, so Round's search for a child text cannot pick it up.
    counter->countText = Look::Label(Look::Stretched("Text", badge), "", 30.0f, true);
    return counter;
}

}  // namespace Korvu::Game::UI
