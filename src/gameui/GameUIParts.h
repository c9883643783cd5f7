#pragma once
// Pieces the in-game interface managers share.
#include <string>

#include <glm/glm.hpp>

#include "engine/Object.h"
#include "ui/controls/UILook.h"

namespace Korvu::Engine {
class Button;
class GameObject;
}  // namespace Korvu::Engine

namespace Korvu::Game::UI {

// Shows or hides a panel that may be gone.
void SetActive(const Engine::ObjectRef<Engine::GameObject>& panel, bool active);
// One of the large round buttons of a phone screen; a label longer than a symbol gets a smaller
// font, so it stays on one line.
Engine::Button* Round(const std::string& name, Engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                      const std::string& label, glm::vec4 colour = UIControllers::Look::kWalnutDeep);

}  // namespace Korvu::Game::UI
