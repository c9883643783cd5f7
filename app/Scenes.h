#pragma once
// The scenes this executable knows, in build order.
#include <string>

namespace Korvu::App {

// Registers every template ("Prefabs/...") of the game. Safe to call more than once.
void RegisterTemplates();
// Adds the game's fixed scenes to the engine's build. Safe to call more than once.
void RegisterScenes();
// Adds the quest and tutorial levels, read from the level files: needs the assets folder. Safe to call more
// than once.
void RegisterLevelScenes();
// Whether `scene` starts behind the start-up sequence ("Boot", then "Loader"), or on its own.
bool StartsThroughLoader(const std::string& scene);
// "A, B, C": the build's scene names, for messages.
std::string SceneNamesInBuild();

}  // namespace Korvu::App
