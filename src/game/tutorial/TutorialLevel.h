#pragma once
// A tutorial level as its file describes it: a quest level file (name, goal, the layout per table
// size, optionally the view's start yaw and a guide) with the level's class and, per table size,
// the direction arrows the player aims along.
//
//   {
//     "name": "Aim and strike",
//     "goal": "Turn the aim onto the arrows and pot the ball into the middle pocket.",
//     "class": "TutorialGame_01",
//     "tables": {
//       "12": {"balls": [[300, -200], [-500, 0]], "cue": {"yaw": -60}, "arrows": {"yaw": -68.2}},
//       "10": {...}
//     }
//   }
//
// "arrows.yaw" is the shot's direction in degrees about the vertical, as the cue's yaw: 0 along
// the table towards the far end, 90 towards the right-hand cushion.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/goal/GoalLevel.h"

namespace Korvu::Game::Tutorial {

enum class TutorialClass { Game01, Game02, Game022, Game03 };

struct TutorialLevel {
    GoalGames::GoalLevel level;     // number 1.. from the file name
    TutorialClass gameClass = TutorialClass::Game01;
    std::array<float, 2> arrowsYaw{};  // degrees, by table size
};

struct TutorialLevelResult {
    std::optional<TutorialLevel> level;
    std::string error;  // "<file>: <field>: <what is wrong>" when level is empty
};

struct TutorialLevelCatalog {
    static constexpr const char* FOLDER = "Levels/";

    std::vector<TutorialLevel> levels;  // in number order, up to the first one missing or malformed
    std::vector<std::string> errors;
};

// "TutorialGameScene_03" for level 3; its file is that name with ".json".
std::string TutorialSceneName(int number);
// "TutorialGame_01", "TutorialGame_02", "TutorialGame_022", "TutorialGame_03".
const char* TutorialClassName(TutorialClass gameClass);

TutorialLevelResult ReadTutorialLevel(const std::string& text, const std::string& fileName, int number,
                                      const std::array<GoalGames::GoalLevelField, 2>& fields);

// Reads "Levels/TutorialGameScene_01.json", "_02", ... up to the first number without a file. The
// levels follow one another, so the first that cannot be read ends the list there, logged.
TutorialLevelCatalog LoadTutorialLevels();

}  // namespace Korvu::Game::Tutorial
