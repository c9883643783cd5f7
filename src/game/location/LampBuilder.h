#pragma once
// The lamps over the table: a brass bar hung from the ceiling with enamel shades in a row, each
// with its bulb glowing in a white interior and a spot light shining down from it.
#include <vector>

#include <glm/glm.hpp>

#include "game/location/LocationParts.h"

namespace Korvu::Engine {
class GameObject;
class Light;
}  // namespace Korvu::Engine

namespace Korvu::Game::Location {

inline constexpr float kLampHeight = 1.0f;  // shade rims above the cloth

struct ShadeSpec {
    float z = 0.0f;             // along the table
    const char* light = "";     // name of its spot light
    float intensity = 1.0f;
    float angle = 100.0f;       // full cone, degrees
    bool shadows = false;       // the light casts the balls' and the cue's shadows
};

// A spot light at `at` under `parent`, shining straight down.
Engine::Light* AddSpot(Engine::GameObject* parent, const char* name, const glm::vec3& at, float intensity, float angle);

// A lamp named `name` under `parent`: the bar, the rods up to `ceiling` and one shade per spec.
Engine::GameObject* BuildLamp(const char* name, Engine::GameObject* parent, const Materials& m,
                              const std::vector<ShadeSpec>& shades, float ceiling);

}  // namespace Korvu::Game::Location
