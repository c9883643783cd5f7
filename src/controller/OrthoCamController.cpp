#include "controller/OrthoCamController.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "shell/Settings.h"

namespace Korvu::UIControllers {

void OrthoCamController::Awake() { coef = Managers::Settings::TableSize() != 0 ? 0.98f : 0.82f; }

void OrthoCamController::Update() {
    auto* camera = gameObject()->GetComponent<Engine::Camera>();
    if (!camera) return;
    camera->setOrthographicSize(size * static_cast<float>(Engine::Screen::height()) /
                                static_cast<float>(Engine::Screen::width()) * coef);
}

}  // namespace Korvu::UIControllers
