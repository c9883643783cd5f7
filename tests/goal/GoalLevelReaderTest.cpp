/*
 * Feeds level texts to ReadGoalLevel and checks the level or the error line that comes back, then
 * registers a whole folder of level files as scenes. The reading tests start from the one sound
 * document of GoodLevel, change a copy where a fault is wanted, and pass it through Read, which
 * turns it back into text. The folder test works on state shared by the whole process, namely the
 * assets path, the scene registry and the captured log. It therefore sets these before registering
 * and puts the path and the registry back at the end.
 */
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "scenes/GoalGameScene.h"
#include "game/goal/GoalLevel.h"
#include "game/goal/GoalLevelCatalog.h"
#include "shell/Settings.h"
#include "support/TempFolder.h"

namespace KorvuTest {
namespace {

using namespace Korvu;
using Game::GoalGames::GoalLevel;
using Game::GoalGames::GoalLevelField;
using nlohmann::json;
namespace fs = std::filesystem;

// The fields of the two tables: 10 ft 1422 x 2845, 12 ft 1778 x 3569 mm.
const std::array<GoalLevelField, 2> kFields{GoalLevelField{711.0f, 1422.5f, 34.0f},
                                            GoalLevelField{889.0f, 1784.5f, 34.0f}};

// The faulty cases below count on these numbers, so a change here moves their expected errors. The
// third ball lies exactly on the limit of each table: 889 - 34 = 855 and 711 - 34 = 677. Each call
// parses a new document that the caller may change freely.
json GoodLevel() {
    return json::parse(R"({
      "name": "Straight in",
      "goal": "Pot the ball into the far corner.",
      "tables": {
        "12": {"balls": [[0, -900], [600, 1300], [-855, 0]], "cue": {"yaw": 20}, "guide": {"to": [560, 1250]}},
        "10": {"balls": [[0, -720], [480, 1040], [-677, 0]]}
      }
    })");
}

// Dumping the document to text first makes the reader parse it just as it would parse a file. The
// name given here is the one that each error must begin with.
Game::GoalGames::GoalLevelResult Read(const json& doc) {
    return Game::GoalGames::ReadGoalLevel(doc.dump(), "GoalGameLevel_04.json", 4, kFields);
}

TEST(GoalLevelReaderTest, AGoodFileGivesTheLevelOnBothTables) {
    const auto result = Read(GoodLevel());
    ASSERT_TRUE(result.level) << result.error;
    const GoalLevel& level = *result.level;
    EXPECT_EQ(level.number, 4);
    EXPECT_EQ(level.name, "Straight in");
    EXPECT_EQ(level.goal, "Pot the ball into the far corner.");
    const auto& t12 = level.tables[GoalLevel::TABLE_12];
    const auto& t10 = level.tables[GoalLevel::TABLE_10];
    ASSERT_EQ(t12.balls.size(), 3u);
    EXPECT_EQ(t12.balls[1], glm::vec2(600.0f, 1300.0f));
    EXPECT_EQ(t12.balls[2], glm::vec2(-855.0f, 0.0f));  // frozen on the cushion: still on the bed
    // An empty optional never equals a plain value, so this also proves that the yaw was read. The
    // 10 ft table has neither cue nor guide and covers the absent case.
    EXPECT_EQ(t12.cueYaw, 20.0f);
    EXPECT_EQ(t12.guideTo, glm::vec2(560.0f, 1250.0f));
    EXPECT_EQ(t10.balls.size(), 3u);
    EXPECT_FALSE(t10.cueYaw);
    EXPECT_FALSE(t10.guideTo);
}

// Every fault is one line naming the file and the field at fault.
TEST(GoalLevelReaderTest, AFaultyFileNamesTheFileAndTheField) {
    // The field text is only the beginning of the message after the file name, so a case may leave
    // out the rest of the wording.
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        const char* field;
    };
    // Each position is wrong by a known amount. On the 12 ft table -856 is 1 mm past the limit of
    // 855; on the 10 ft table 1400 is past 1422.5 - 34 = 1388.5; and balls at z 1300 and 1240 with
    // the same x are 60 mm apart where 68 are needed.
    const Case cases[] = {
        {"missing name", [](json& j) { j.erase("name"); }, "name: missing"},
        {"empty goal", [](json& j) { j["goal"] = ""; }, "goal: must be a non-empty text"},
        {"missing tables", [](json& j) { j.erase("tables"); }, "tables: missing"},
        {"missing table", [](json& j) { j["tables"].erase("10"); }, "tables.10: missing"},
        {"missing balls", [](json& j) { j["tables"]["12"].erase("balls"); }, "tables.12.balls: missing"},
        {"one ball", [](json& j) { j["tables"]["12"]["balls"] = json::parse("[[0, 0]]"); },
         "tables.12.balls: 1 balls; a level has the cue ball and 1 to 15 object balls"},
        {"seventeen balls",
         [](json& j) {
             // The balls run from z -1600 to 0 in steps of 100 mm, all on the bed and clear of
             // each other, so that only their count is at fault.
             json balls = json::array();
             for (int i = 0; i < 17; ++i) balls.push_back({0, -1600 + 100 * i});
             j["tables"]["12"]["balls"] = balls;
         },
         "tables.12.balls: 17 balls"},
        {"other count on the other table", [](json& j) { j["tables"]["10"]["balls"].erase(2); },
         "tables.10.balls: 2 balls where tables.12 has 3"},
        {"off the bed across", [](json& j) { j["tables"]["12"]["balls"][2] = {-856, 0}; },
         "tables.12.balls[2]: (-856, 0) lies off the bed"},
        {"off the bed along on the small table", [](json& j) { j["tables"]["10"]["balls"][1] = {0, 1400}; },
         "tables.10.balls[1]: (0, 1400) lies off the bed"},
        {"two balls overlapping", [](json& j) { j["tables"]["12"]["balls"][2] = {600, 1240}; },
         "tables.12.balls[2]: overlaps ball 1 (centres 60 mm apart"},
        {"a position that is no pair", [](json& j) { j["tables"]["12"]["balls"][1] = {600}; },
         "tables.12.balls[1]: must be [x, z] in mm"},
        {"a text for a number", [](json& j) { j["tables"]["12"]["balls"][1][0] = "600"; },
         "tables.12.balls[1][0]: must be a number"},
        {"a cue without yaw", [](json& j) { j["tables"]["12"]["cue"] = json::object(); },
         "tables.12.cue: must be {\"yaw\": degrees}"},
        {"a guide without its point", [](json& j) { j["tables"]["12"]["guide"] = {{"to", {1}}}; },
         "tables.12.guide.to: must be [x, z] in mm"},
    };
    for (const Case& c : cases) {
        // A new document for each case keeps one fault from hiding the next.
        json doc = GoodLevel();
        c.spoil(doc);
        const auto result = Read(doc);
        EXPECT_FALSE(result.level) << c.what;
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the error begins with this text.
        EXPECT_EQ(result.error.rfind(std::string("GoalGameLevel_04.json: ") + c.field, 0), 0u)
            << c.what << ": " << result.error;
    }
    // Text that breaks off in the middle cannot come from a json object, so this case goes round
    // Read.
    const auto broken = Game::GoalGames::ReadGoalLevel("{\"name\": ", "GoalGameLevel_04.json", 4, kFields);
    EXPECT_FALSE(broken.level);
    EXPECT_EQ(broken.error, "GoalGameLevel_04.json: not a JSON object (malformed JSON?)");
}

// Levels 01 to 03 where 02 is malformed: 01 and 03 are in the build, 02 is reported and left
// out, so the level count stops at 1; nothing after the first missing number is looked at.
TEST(GoalLevelReaderTest, AMalformedFileIsLeftOutOfTheBuildAndEndsTheCount) {
    const fs::path assets = MakeTempFolder("levels");
    ASSERT_FALSE(assets.empty());
    fs::copy(fs::path(KORVU_ASSETS_DIR) / "XML", assets / "XML", fs::copy_options::recursive);
    fs::create_directories(assets / "Levels");
    const auto write = [&](int number, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so each file is fully
        // written before the scenes are registered.
        std::ofstream(assets / "Levels" / Game::GoalGames::GoalLevelFileName(number)) << text;
    };
    write(1, GoodLevel().dump());
    json bad = GoodLevel();
    // Both balls are on the bed and far from the cue ball at z -900. The only fault is the 30 mm
    // between them.
    bad["tables"]["12"]["balls"][1] = {0, 0};
    bad["tables"]["12"]["balls"][2] = {30, 0};
    write(2, bad.dump());
    write(3, GoodLevel().dump());
    // This file is sound, so only the gap at number 04 can keep it out.
    write(5, GoodLevel().dump());
    // The path must point to the temporary folder before Register looks for levels. Clearing the
    // registry and the log first makes sure that what is found below comes from this registration.
    Engine::Application::SetAssetsPath(assets.string());
    Engine::SceneRegistry::Clear();
    Engine::Debug::SetConsoleEnabled(false);
    Engine::Debug::ClearCaptured();

    Game::GoalGames::GoalGameScene::Register();
    EXPECT_TRUE(Engine::SceneRegistry::Contains("GoalGameLevel_01"));
    EXPECT_FALSE(Engine::SceneRegistry::Contains("GoalGameLevel_02"));
    EXPECT_TRUE(Engine::SceneRegistry::Contains("GoalGameLevel_03"));
    EXPECT_FALSE(Engine::SceneRegistry::Contains("GoalGameLevel_05"));
    EXPECT_TRUE(Engine::Debug::HasLineContaining(
        "GoalGameLevel_02.json: tables.12.balls[2]: overlaps ball 1 (centres 30 mm apart, at least 68 needed); "
        "the level is left out"));
    Managers::Settings::SetSceneInBuildQuery({});
    Managers::Settings::Init();
    // Level 03 is registered too, but the count goes up from 1 and ends at the gap left by 02.
    EXPECT_EQ(Managers::Settings::questLevelCount(), 1);

    // Later tests in the process use the same registry and path. The only ASSERT stands before the
    // path is changed, so a failed check still gets here.
    Engine::SceneRegistry::Clear();
    Engine::Application::SetAssetsPath(KORVU_ASSETS_DIR);
    RemoveTempFolder(assets);
}

}  // namespace
}  // namespace KorvuTest
