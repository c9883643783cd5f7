/*
 * Turns the numbered tutorial level files into a checked list. LoadTutorialLevels walks the
 * numbers from 1 and hands each text to ReadTutorialLevel, which lets the quest reader check the
 * shared part and then reads the class and the arrows itself. Errors travel back as text in the
 * result and end up in the catalog.
 */
#include "game/tutorial/TutorialLevel.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "game/goal/GoalLevelCatalog.h"

namespace Korvu::Game::Tutorial {

namespace {

using nlohmann::json;

// The highest number tried, and the last that fits the two digits of the scene name.
constexpr int kMaxLevels = 99;
// The position in this list is the table-size index used for arrowsYaw, so the order matters.
constexpr const char* kTableKeys[2] = {"10", "12"};
// Serves both the lookup of a file's class and the list in the error texts. A new class has to be
// added here and in TutorialClassName, or files naming it are refused.
constexpr TutorialClass kClasses[] = {TutorialClass::Game01, TutorialClass::Game02, TutorialClass::Game022,
                                      TutorialClass::Game03};

std::string ClassNames() {
    std::string names;
    for (TutorialClass c : kClasses) names += std::string(names.empty() ? "" : ", ") + TutorialClassName(c);
    return names;
}

}  // namespace

std::string TutorialSceneName(int number) {
    std::string digits = std::to_string(number);
    // Pads to two digits: 3 becomes "03", while 12 stays as it is.
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return "TutorialGameScene_" + digits;
}

// These names are compared with the "class" entry of the level files, so changing one makes the
// files that use it unreadable.
const char* TutorialClassName(TutorialClass gameClass) {
    switch (gameClass) {
        case TutorialClass::Game01: return "TutorialGame_01";
        case TutorialClass::Game02: return "TutorialGame_02";
        case TutorialClass::Game022: return "TutorialGame_022";
        case TutorialClass::Game03: return "TutorialGame_03";
    }
    return "?";
}

TutorialLevelResult ReadTutorialLevel(const std::string& text, const std::string& fileName, int number,
                                      const std::array<GoalGames::GoalLevelField, 2>& fields) {
    TutorialLevelResult result;
    GoalGames::GoalLevelResult quest = GoalGames::ReadGoalLevel(text, fileName, number, fields);
    // The quest reader's error is passed on unchanged.
    if (!quest.level) {
        result.error = quest.error;
        return result;
    }
    // Returns the result with its level still empty, which is how the caller knows that reading
    // failed.
    const auto fail = [&](const std::string& field, const std::string& what) {
        result.error = fileName + ": " + field + ": " + what;
        return result;
    };
    TutorialLevel level;
    level.level = std::move(*quest.level);
    const json doc = json::parse(text, nullptr, false);  // read once already: an object

    const auto cls = doc.find("class");
    if (cls == doc.end() || !cls->is_string()) return fail("class", "missing; give one of " + ClassNames());
    bool known = false;
    for (TutorialClass c : kClasses)
        if (cls->get<std::string>() == TutorialClassName(c)) {
            level.gameClass = c;
            known = true;
        }
    if (!known) return fail("class", "\"" + cls->get<std::string>() + "\" is none of " + ClassNames());

    for (int size = 0; size < 2; ++size) {
        const std::string path = std::string("tables.") + kTableKeys[size] + ".arrows";
        // The document is const, so indexing must not meet a missing key; this relies on
        // ReadGoalLevel having accepted both tables.
        const json& table = doc["tables"][kTableKeys[size]];
        const auto arrows = table.find("arrows");
        if (arrows == table.end()) return fail(path, "missing; give {\"yaw\": degrees}, the shot's direction");
        // Anything but an object gets the end iterator, which the next test turns down.
        const auto yaw = arrows->is_object() ? arrows->find("yaw") : arrows->end();
        if (!arrows->is_object() || yaw == arrows->end() || !yaw->is_number())
            return fail(path, "must be {\"yaw\": degrees}");
        const double degrees = yaw->get<double>();
        // The finite test is needed beside the range, since NaN compares false with 360 and would
        // pass. -68.2 and 360 are accepted, 400 is not.
        if (!std::isfinite(degrees) || std::fabs(degrees) > 360.0)
            return fail(path + ".yaw", "must be degrees within -360..360");
        level.arrowsYaw[static_cast<size_t>(size)] = static_cast<float>(degrees);
    }
    // Filled only now, when both table sizes have passed, so a half-read level never gets out.
    result.level = std::move(level);
    return result;
}

TutorialLevelCatalog LoadTutorialLevels() {
    TutorialLevelCatalog catalog;
    std::array<GoalGames::GoalLevelField, 2> fields;
    if (std::string error; !GoalGames::LoadGoalLevelFields(fields, error)) {
        catalog.errors.push_back("tutorial levels: no table to check them against: " + error);
        return catalog;
    }
    for (int number = 1; number <= kMaxLevels; ++number) {
        const std::string fileName = TutorialSceneName(number) + ".json";
        const std::string path = std::string(TutorialLevelCatalog::FOLDER) + fileName;
        // A missing file is the normal end of the list and leaves no error. With files 1, 2 and 4
        // the list holds two levels and 4 is not looked at.
        if (Engine::Application::AssetFile(path).empty()) break;
        const auto text = Engine::Application::LoadTextAsset(path);
        // A file that exists but gives no text takes the same way out as a malformed one.
        TutorialLevelResult read = text ? ReadTutorialLevel(*text, fileName, number, fields)
                                        : TutorialLevelResult{std::nullopt, fileName + ": cannot be read"};
        if (!read.level) {
            catalog.errors.push_back(read.error + "; the tutorial ends before it");
            break;
        }
        // Reached without gaps, so the level at index i has the number i + 1.
        catalog.levels.push_back(std::move(*read.level));
    }
    return catalog;
}

}  // namespace Korvu::Game::Tutorial
