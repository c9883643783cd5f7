#pragma once
// The room scene: the table, its lamp and the room, kept loaded under the other scenes.
namespace Korvu::Game::Location {

inline constexpr const char* kDefaultLocationScene = "DefaultLocation";

// Adds "DefaultLocation" to the engine's build.
void RegisterLocationScenes();

}  // namespace Korvu::Game::Location
