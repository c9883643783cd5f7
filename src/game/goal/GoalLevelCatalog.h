#pragma once
// The quest levels of the build: "Levels/GoalGameLevel_01.json", "_02", ... up to the first number
// without a file. A file that cannot be read is reported and left out, so the level count (which
// stops at the first missing scene) ends before it.
#include <array>
#include <string>
#include <vector>

#include "game/goal/GoalLevel.h"

namespace Korvu::Game::GoalGames {

struct GoalLevelCatalog {
    static constexpr const char* FOLDER = "Levels/";

    std::vector<GoalLevel> levels;    // in number order, the malformed ones left out
    std::vector<std::string> errors;  // one line per level left out
};

// Reads every level file against the fields of the two table descriptions.
GoalLevelCatalog LoadGoalLevels();
// The fields of the two table descriptions (by table size); false with `error` when one cannot be read.
bool LoadGoalLevelFields(std::array<GoalLevelField, 2>& fields, std::string& error);

}  // namespace Korvu::Game::GoalGames
