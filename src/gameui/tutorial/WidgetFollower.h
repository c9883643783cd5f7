#pragma once
// Keeps an interface object on a point of another canvas's widget: every frame while active (and
// once when it becomes active) its anchored position, on a bottom-left anchor, becomes the point
// `along` of the widget's rectangle (fractions, (0.5, 0.5) the centre) plus `offset`, in the
// reference units of its own canvas. So a tutorial pointer stays on its control wherever the game
// interface puts it, at any screen size.
#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace Korvu::Engine {
class GameObject;
}

namespace Korvu::Game::UI {

class WidgetFollower : public Engine::Behaviour {
public:
    void Follow(Engine::GameObject* widget, glm::vec2 along = glm::vec2(0.5f), glm::vec2 offset = glm::vec2(0.0f));
    void SetAlong(glm::vec2 along) { _along = along; }
    Engine::GameObject* widget() const { return _widget.get(); }
    // Moves onto the widget now; false when the widget is gone.
    bool Place();

protected:
    void OnEnable() override { Place(); }
    void LateUpdate() override { Place(); }

private:
    Engine::ObjectRef<Engine::GameObject> _widget;
    glm::vec2 _along{0.5f};
    glm::vec2 _offset{0.0f};
};

}  // namespace Korvu::Game::UI
