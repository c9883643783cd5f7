/*
 * Carries a point on one canvas's widget over to another canvas: Follow stores the target and
 * prepares the object's own rectangle, and Place repeats the conversion at each call.
 */
#include "gameui/tutorial/WidgetFollower.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Korvu::Game::UI {

void WidgetFollower::Follow(Engine::GameObject* widget, glm::vec2 along, glm::vec2 offset) {
    _widget = widget;
    _along = along;
    _offset = offset;
    auto* own = gameObject()->GetComponent<Engine::RectTransform>();
    if (!own) own = gameObject()->AddComponent<Engine::RectTransform>();
    own->setAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    Place();
}

bool WidgetFollower::Place() {
    Engine::GameObject* widget = _widget.get();
    auto* target = widget ? widget->GetComponent<Engine::RectTransform>() : nullptr;
    auto* own = gameObject()->GetComponent<Engine::RectTransform>();
    Engine::Canvas* canvas = own ? own->canvas() : nullptr;
    // Without a target or canvas the object stays where it was.
    if (!target || !canvas) return false;
    const Engine::Rect r = target->screenRect();
    const glm::vec2 point = r.min() + r.size() * _along;
    // The offset is added after scaling: at factor 1.5, 600 pixels become 400 units.
    own->setAnchoredPosition(point / canvas->scaleFactor() + _offset);
    return true;
}

}  // namespace Korvu::Game::UI
