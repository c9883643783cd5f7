#pragma once
// The billiard room as scene objects: the table of the chosen size built from its description,
// the lamp over it (and the side lamps of the 12-foot table), the floor and walls, a rack of
// balls ready to break, the player's camera at the near end and the lamp's lights.
#include <string>

namespace Korvu::Engine {
class GameObject;
}

namespace Korvu::Game::Location {

// Names of the objects under the root, for the location's controller and tests.
inline constexpr const char* kLocationRoot = "Location";
inline constexpr const char* kRoom = "Room";
inline constexpr const char* kTable = "Table";
inline constexpr const char* kTableLamp = "TableLamp";
inline constexpr const char* kTableLampsSide = "TableLampsSide";
inline constexpr const char* kRackBalls = "RackBalls";
inline constexpr const char* kMainCamera = "Main Camera";

constexpr float kBallRadius = 0.034f;  // scene units

// Builds the room around the table of `tableSize` (0: 10-foot, else 12-foot) in the scene being
// built. Returns the root, or null with `error` set when the table description cannot be read.
Engine::GameObject* BuildLocation(int tableSize, std::string& error);

}  // namespace Korvu::Game::Location
