#pragma once
// The windows' templates: layout (anchors in 1920 x 1080 reference units, fitting 4:3 to 21:9),
// look, entrance animation and controller with its fields.
#include <string>

#include <glm/glm.hpp>

namespace Korvu::Engine {
class Button;
class GameObject;
}  // namespace Korvu::Engine

namespace Korvu::UIControllers {

class WindowTemplates {
public:
    // Registers every window template the manager names by default (once per template).
    static void RegisterAll();

    // Pieces every window is made of, for templates built elsewhere.
    // The root filling the canvas and the panel of `size` that springs open; returns the panel.
    static Engine::GameObject* Body(Engine::GameObject& root, glm::vec2 size, const std::string& title);
    // A centred text of the panel.
    static void Message(Engine::GameObject* panel, const std::string& text, float y, float width);
    // The round "X" at the panel's top right.
    static Engine::Button* CloseButton(Engine::GameObject* panel);
};

}  // namespace Korvu::UIControllers
