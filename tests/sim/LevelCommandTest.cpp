// korvu-sim level run as a program: every quest level played to a win on both tables through the
// quest game, the lines it prints and its bad input.
#include "SimProgramTest.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

std::vector<json> JsonLines(const std::string& text) {
    std::vector<json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        json j = json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << line;
        if (!j.is_discarded()) lines.push_back(std::move(j));
    }
    return lines;
}

class LevelCommandTest : public SimProgramTest {
protected:
    SimResult Run(const std::string& args) { return SimProgramTest::Run("level " + args); }
};

// The proof that every level can be won: the search wins each one on both tables, and the levels
// grow harder in their order (more shots on average from one ten to the next).
TEST_F(LevelCommandTest, EveryLevelIsWonOnBothTables) {
    const SimResult r = Run("--all --json");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<json> lines = JsonLines(r.out);
    ASSERT_FALSE(lines.empty());
    const json& summary = lines.back();
    ASSERT_TRUE(summary.value("summary", false)) << summary.dump();
    const int levels = summary.at("levels").get<int>();
    EXPECT_EQ(levels, 30);
    ASSERT_EQ(lines.size(), static_cast<size_t>(2 * levels + 1));
    EXPECT_EQ(summary.at("runs"), 2 * levels);
    EXPECT_EQ(summary.at("won"), 2 * levels);

    std::map<int, double> shotsPerTen;
    int shots = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const json& j = lines[i];
        SCOPED_TRACE(j.dump());
        EXPECT_EQ(j.at("level"), static_cast<int>(i / 2) + 1);
        EXPECT_EQ(j.at("table"), i % 2 == 0 ? 10 : 12);
        EXPECT_FALSE(j.at("name").get<std::string>().empty());
        EXPECT_GE(j.at("balls").get<int>(), 2);
        EXPECT_TRUE(j.at("won").get<bool>());
        EXPECT_GE(j.at("shots").get<int>(), 1);
        EXPECT_GE(j.at("livesLeft").get<int>(), 1);
        // The search played what it had tried on the table copy, shot for shot.
        EXPECT_EQ(j.at("asPredicted"), j.at("shots"));
        shots += j.at("shots").get<int>();
        shotsPerTen[(j.at("level").get<int>() - 1) / 10] += j.at("shots").get<int>() / 20.0;
    }
    EXPECT_EQ(summary.at("shots"), shots);
    EXPECT_LT(shotsPerTen[0], shotsPerTen[1]);
    EXPECT_LT(shotsPerTen[1], shotsPerTen[2]);
}

TEST_F(LevelCommandTest, OneLevelOnOneTableInWords) {
    const SimResult r = Run("--level 1 --table 12");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "level 1 \"Straight in\", 12-foot table, 2 balls: won in 1 shot, 8 lives left (3 stars)  [straight]\n"
              "1 of 1 runs won, 1 shots, " +
                  r.out.substr(r.out.rfind(", ") + 2));
}

TEST_F(LevelCommandTest, BadInputGivesOneLineAndExitCode2) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"", "korvu-sim: level: give either --level N or --all\n"},
        {"--all --level 3", "korvu-sim: level: give either --level N or --all\n"},
        {"--level 31", "korvu-sim: level: there is no level 31 (levels found: 30)\n"},
        {"--level 0", nullptr},
        {"--level 2 --table 11", nullptr},
        {"--all --max-shots 0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const SimResult r = Run(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        if (c.message)
            EXPECT_EQ(r.err, c.message);
        else
            EXPECT_EQ(r.err.rfind("korvu-sim: ", 0), 0u) << r.err;
    }
}

// A malformed level file stops the run before anything is played, naming the file and the field.
TEST_F(LevelCommandTest, AMalformedLevelFileIsNamedWithItsField) {
    const fs::path assets = dir / "assets";
    fs::copy(fs::path(KORVU_ASSETS_DIR), assets, fs::copy_options::recursive);
    json level = json::parse(ReadAll(assets / "Levels" / "GoalGameLevel_05.json"));
    level["tables"]["10"]["balls"][1] = {2000, 0};
    std::ofstream(assets / "Levels" / "GoalGameLevel_05.json") << level.dump(2);
    const SimResult r = SimProgramTest::Run("--assets '" + assets.string() + "' level --level 1");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("korvu-sim: level: GoalGameLevel_05.json: tables.10.balls[1]: (2000, 0) lies off the bed"),
              std::string::npos)
        << r.err;
}

}  // namespace
