#include "shell/audio/ListenerController.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"

namespace Korvu::Audio {

ListenerController* ListenerController::Create(Engine::GameObject* parent) {
    Engine::GameObject* obj = Engine::GameObject::Create("Listener", parent);
    auto* controller = obj->AddComponent<ListenerController>();
    obj->AddComponent<Engine::AudioListener>();
    return controller;
}

void ListenerController::Awake() { _transform = &transform(); }

// After the cameras have moved in Update; the listener passes the position on in its LateUpdate.
void ListenerController::LateUpdate() {
    if (!_transform) return;
    if (Engine::Camera* camera = Engine::Camera::main()) _transform->setPosition(camera->transform().position());
}

}  // namespace Korvu::Audio
