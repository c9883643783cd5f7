#pragma once
// The billiard room as scene objects: the table built from both descriptions (its meshes for each
// size, swapped by the LocationController on the root), the lamps over it (and the side lamps of
// the 12-foot table), the floor and walls, a rack of balls ready to break for each size, the
// player's camera at the near end and the lamps' lights.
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
inline constexpr const char* kBalls10ft = "Balls10ft";
inline constexpr const char* kBalls12ft = "Balls12ft";
inline constexpr const char* kLampHolder10ft = "LampHolder10ft";
inline constexpr const char* kLampHolder12ft = "LampHolder12ft";
inline constexpr const char* kMainCamera = "Main Camera";

constexpr float kBallRadius = 0.034f;  // scene units

// Builds the room in the scene being built, dressed for the size in the settings. Returns the
// root, or null with `error` set when a table description cannot be read.
Engine::GameObject* BuildLocation(std::string& error);

}  // namespace Korvu::Game::Location
