#pragma once
// Keeps the audio listener at the main camera, so table sounds are heard from where the player
// looks.
#include "engine/Behaviour.h"

namespace Korvu::Engine {
class GameObject;
class Transform;
}

namespace Korvu::Audio {

class ListenerController : public Engine::Behaviour {
public:
    // A "Listener" object under `parent` with this controller and the engine's listener.
    static ListenerController* Create(Engine::GameObject* parent = nullptr);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Transform* _transform = nullptr;
};

}  // namespace Korvu::Audio
