// The game's input scripts damaged in thousands of ways: each parses as a script the player can
// replay (frames in order within their bound, positions finite, fingers and buttons in range) or
// gives one error line naming the file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/InputScript.h"
#include "support/TextMutator.h"

namespace Korvu::Engine {
namespace {

namespace fs = std::filesystem;

TEST(InputScriptFuzz, DamagedScriptsParseAsReplayableScriptsOrOneNamedError) {
    std::vector<std::string> scripts;
    for (const auto& entry : fs::directory_iterator(fs::path(KORVU_ASSETS_DIR).parent_path() / "tests" / "e2e")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        scripts.push_back(s.str());
    }
    ASSERT_GE(scripts.size(), 5u);
    KorvuTest::TextMutator m(4711u);
    int parsed = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string text = m.Mutate(scripts[m.Pick(scripts.size())]);
        const InputScriptResult r = ParseInputScript(text, "play.json");
        if (!r.ok()) {
            EXPECT_EQ(r.error.rfind("play.json: ", 0), 0u) << i << ": " << r.error;
            EXPECT_EQ(r.error.find('\n'), std::string::npos) << i;
            continue;
        }
        ++parsed;
        int previous = 0;
        for (const ScriptStep& step : r.script->steps) {
            EXPECT_GE(step.frame, std::max(previous, 1)) << i;
            EXPECT_LE(step.frame, 100000000) << i;
            previous = step.frame;
            EXPECT_TRUE(step.finger >= 0 && step.finger <= 9) << i;
            EXPECT_TRUE(step.button >= 0 && step.button <= 2) << i;
            EXPECT_TRUE(std::isfinite(step.scroll)) << i;
            if (step.position) {
                EXPECT_TRUE(std::isfinite(step.position->x) && std::isfinite(step.position->y)) << i;
                const auto pixels = step.PixelPosition(1920, 1080);
                ASSERT_TRUE(pixels) << i;
                EXPECT_TRUE(std::isfinite(pixels->x) && std::isfinite(pixels->y)) << i;
            }
        }
    }
    EXPECT_GT(parsed, 100);
}

}  // namespace
}  // namespace Korvu::Engine
