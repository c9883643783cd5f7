#pragma once
// The one object of the first scene: loads "Loader" beside it over a few frames, logging the
// progress, and makes it the active scene; the loader's start-up sequence takes over from there.
#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace Korvu::Engine {
class GameObject;
}

namespace Korvu::Loader {

class Boot : public Engine::Behaviour {
public:
    static constexpr const char* SCENE_NAME = "Boot";
    static constexpr const char* LOADER_SCENE = "Loader";

    // The "Boot" object (a scene builder's whole work).
    static Boot* Create();
    // Whether "Loader" is in and active.
    bool done() const { return _done; }

protected:
    void Start() override;

private:
    Engine::Routine Run();
    bool _done = false;
};

}  // namespace Korvu::Loader
