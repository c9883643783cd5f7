// The quest level files damaged in thousands of ways: each reads as a level whose every ball lies
// on its table's field, apart from the others, with finite yaw and guide, or as one error naming
// the file.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "game/goal/GoalLevel.h"
#include "support/TextMutator.h"

namespace KorvuTest {
namespace {

using namespace Korvu;
using Game::GoalGames::GoalLevel;
using Game::GoalGames::GoalLevelField;
namespace fs = std::filesystem;

// Half width, half length and ball radius in mm, first for the 10 ft table and then for the 12 ft
// one, the order in which a level keeps its tables. The reader and ExpectPlayable share these
// values, so both judge by the same limits.
const std::array<GoalLevelField, 2> kFields{GoalLevelField{711.0f, 1422.5f, 34.0f},
                                            GoalLevelField{889.0f, 1784.5f, 34.0f}};

bool Finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The round number i serves only to name the failing round in the messages. An ASSERT here leaves
// this helper alone, and the rounds after it still run.
void ExpectPlayable(const GoalLevel& level, int i) {
    const size_t count = level.tables[0].balls.size();
    EXPECT_GE(count, 2u) << i;
    EXPECT_LE(count, static_cast<size_t>(GoalLevel::MAX_BALLS)) << i;
    for (size_t t = 0; t < 2; ++t) {
        const auto& table = level.tables[t];
        const GoalLevelField& f = kFields[t];
        EXPECT_EQ(table.balls.size(), count) << i;
        for (size_t a = 0; a < table.balls.size(); ++a) {
            const glm::vec2 p = table.balls[a];
            ASSERT_TRUE(Finite(p)) << i;
            // A ball may touch the cushion but not enter it: on the small table the centre reaches
            // 711 - 34 = 677 mm across. The 0.01 mm leaves room for float rounding.
            EXPECT_LE(std::abs(p.x), f.halfWidth - f.radius + 0.01f) << i;
            EXPECT_LE(std::abs(p.y), f.halfLength - f.radius + 0.01f) << i;
            // Taking b below a visits each pair once. Two balls of radius 34 need centres 68 mm
            // apart.
            for (size_t b = 0; b < a; ++b) EXPECT_GE(glm::distance(p, table.balls[b]), 2.0f * f.radius - 0.01f) << i;
        }
        // Yaw and guide are optional, so a missing one passes.
        EXPECT_TRUE(!table.cueYaw || std::isfinite(*table.cueYaw)) << i;
        EXPECT_TRUE(!table.guideTo || Finite(*table.guideTo)) << i;
    }
}

TEST(GoalLevelFuzz, DamagedLevelFilesReadAsPlayableLevelsOrOneNamedError) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(fs::path(KORVU_ASSETS_DIR) / "Levels")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        files.push_back(s.str());
    }
    ASSERT_GE(files.size(), 30u);
    TextMutator m(31u);
    int read = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string text = m.Mutate(files[m.Pick(files.size())]);
        // The name and number stay fixed whichever file the text came from, so the expected error
        // prefix is the same in each round.
        const auto result = Game::GoalGames::ReadGoalLevel(text, "GoalGameLevel_09.json", 9, kFields);
        if (!result.level) {
            EXPECT_EQ(result.error.rfind("GoalGameLevel_09.json: ", 0), 0u) << i << ": " << result.error;
            EXPECT_EQ(result.error.find('\n'), std::string::npos) << i;
            continue;
        }
        ++read;
        EXPECT_TRUE(result.error.empty()) << i;
        ExpectPlayable(*result.level, i);
    }
    // Without this floor the test would also pass if the reader refused every text and
    // ExpectPlayable never ran.
    EXPECT_GT(read, 100);  // damages to text or unknown fields leave a level
}

}  // namespace
}  // namespace KorvuTest
