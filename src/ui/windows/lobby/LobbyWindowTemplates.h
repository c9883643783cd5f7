#pragma once
// Templates of the lobby's windows and of a quest level button, in the look of the other windows.
namespace Korvu::UIControllers {

class LobbyWindowTemplates {
public:
    static constexpr const char* LEVEL_BUTTON = "Windows/LevelButton";

    // Registers the match, training, quests, online and update windows and the level button
    // (once per template).
    static void RegisterAll();
};

}  // namespace Korvu::UIControllers
