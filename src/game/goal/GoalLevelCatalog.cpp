/*
 * Builds the list of quest levels by loading the playing field of both table sizes and then
 * reading the files by number from 1 up. Each file ends as a level or as an error line, and a bad
 * file does not stop the ones after it.
 */
#include "game/goal/GoalLevelCatalog.h"

#include "core/BallsBase.h"
#include "engine/Application.h"
#include "physics/TableBase.h"

namespace Korvu::Game::GoalGames {

namespace {

// Upper bound of the search, which normally ends earlier at the first gap.
constexpr int kMaxLevels = 999;

}  // namespace

bool LoadGoalLevelFields(std::array<GoalLevelField, 2>& fields, std::string& error) {
    for (int size = 0; size < 2; ++size) {
        const auto table = GameCore::Physics::PyramidTable::Load(nullptr, size, {}, error);
        if (!table) return false;
        // The loop index doubles as the table size, matching TABLE_10 and TABLE_12. On a later
        // failure the entries already written stay filled.
        fields[static_cast<size_t>(size)] = {table->halfWidth(), table->halfLength(),
                                             GameCore::Balls::PyramidBalls::RADIUS};
    }
    return true;
}

GoalLevelCatalog LoadGoalLevels() {
    GoalLevelCatalog catalog;
    std::array<GoalLevelField, 2> fields;
    if (std::string error; !LoadGoalLevelFields(fields, error)) {
        // Without the fields no layout can be checked, so the catalog stays empty with this one
        // error.
        catalog.errors.push_back("quest levels: no table to check them against: " + error);
        return catalog;
    }
    for (int number = 1; number <= kMaxLevels; ++number) {
        const std::string fileName = GoalLevelFileName(number);
        const std::string path = std::string(GoalLevelCatalog::FOLDER) + fileName;
        // A missing file ends the list: with 1, 2 and 4 present, 4 is never looked at.
        if (Engine::Application::AssetFile(path).empty()) break;
        const auto text = Engine::Application::LoadTextAsset(path);
        GoalLevelResult read = text ? ReadGoalLevel(*text, fileName, number, fields)
                                    : GoalLevelResult{std::nullopt, fileName + ": cannot be read"};
        if (read.level)
            catalog.levels.push_back(std::move(*read.level));
        else
            catalog.errors.push_back(read.error + "; the level is left out");
    }
    return catalog;
}

}  // namespace Korvu::Game::GoalGames
