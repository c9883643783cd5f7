#pragma once
// Pieces the in-game interface managers share.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/Object.h"
#include "ui/controls/Controls.h"
#include "ui/controls/UILook.h"

namespace Korvu::Engine {
class Button;
class GameObject;
class Text;
}  // namespace Korvu::Engine

namespace Korvu::Game::UI {

// Shows or hides a panel that may be gone.
void SetActive(const Engine::ObjectRef<Engine::GameObject>& panel, bool active);
// The text of a label that may be gone (empty then).
const std::string& TextOf(const Engine::ObjectRef<Engine::Text>& label);
// One of the large round buttons of a phone screen; a label longer than a symbol gets a smaller
// font, so it stays on one line.
Engine::Button* Round(const std::string& name, Engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                      const std::string& label, glm::vec4 colour = UIControllers::Look::kWalnutDeep);
// The game's buttons squash when pressed (ButtonAnimationController) and act once the squash is
// over: `action` runs then.
Engine::Button* OnPress(Engine::Button* button, std::function<void()> action);
// The time-back button of training and the quests: a round "Back" button with its counter
// (TimeBackButtonController, "n/3") on a badge under it. The caller binds the press with OnPress
// and sets the count through the controller's SetCont.
UIControllers::Controllers::TimeBackButtonController* TimeBackButton(Engine::GameObject* parent, glm::vec2 anchor,
                                                                     glm::vec2 position);

}  // namespace Korvu::Game::UI
