#include "gameui/GameUIParts.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"

namespace Korvu::Game::UI {

namespace {

constexpr float kButton = 150.0f;

}  // namespace

void SetActive(const Engine::ObjectRef<Engine::GameObject>& panel, bool active) {
    if (Engine::GameObject* o = panel.get()) o->SetActive(active);
}

Engine::Button* Round(const std::string& name, Engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                      const std::string& label, glm::vec4 colour) {
    Engine::Button* button = UIControllers::Look::RoundButton(name, parent, anchor, position, kButton, label, colour);
    if (label.size() > 3)
        if (auto* text = button->gameObject()->GetComponentInChildren<Engine::Text>())
            text->setFontSize(std::min(text->fontSize(), kButton * 1.5f / static_cast<float>(label.size())));
    return button;
}

}  // namespace Korvu::Game::UI
