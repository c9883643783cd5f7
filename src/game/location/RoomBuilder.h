#pragma once
// The billiard room round the table: a board floor with a rug, papered walls over framed walnut
// panelling, a ceiling, a little furniture (a sideboard with a table lamp, a cue rack, a scoring
// board, two chairs) and wall lamps whose warm light, with the room's own lamp, is baked into the
// room's surfaces.
#include <glm/glm.hpp>

#include "game/location/LocationParts.h"

namespace Korvu::Engine {
class GameObject;
}

namespace Korvu::Game::Location {

inline constexpr float kRoomHeight = 3.1f;

// The room's inner box in its parent's space: what the reflection probe's room is.
struct RoomBox {
    glm::vec3 centre{0.0f}, size{0.0f};
};

// Builds the room under `room` with its floor at `floorY` round a table `tableLength` long.
RoomBox BuildRoom(Engine::GameObject* room, const Materials& m, float floorY, float tableLength);

}  // namespace Korvu::Game::Location
