// A shot played in the game, written to its shot file and played again by korvu-sim: the balls
// end exactly where the game's balls ended.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ReplayFixture.h"
#include "replay/PocketMouths.h"

namespace KorvuTest {
namespace {

struct ProgramRun {
    int code = -1;
    std::string out;
};

ProgramRun RunProgram(const char* program, const std::string& args, const std::filesystem::path& dir) {
    const std::filesystem::path out = dir / "program-out.txt";
    const std::string cmd = "'" + std::string(program) + "' " + args + " >'" + out.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    ProgramRun r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    std::ostringstream s;
    s << in.rdbuf();
    r.out = s.str();
    return r;
}

ProgramRun RunSim(const std::string& args, const std::filesystem::path& dir) { return RunProgram(KORVU_SIM_EXE, args, dir); }

class GameShotReplayTest : public ReplayFixture {
protected:
    // The cue's pan for the straightest pot from the cue ball: the ball and pocket with the
    // smallest cut, aimed at the ghost ball.
    float PanForStraightestPot() {
        const auto mouths = Replay::FindPocketMouths(*core().table());
        const glm::vec3 c3 = balls().cueballPositionInKorvuUnits();
        const glm::vec2 cue(c3.x, c3.z);
        float bestCut = 10.0f;
        glm::vec2 aim(0.0f, 1.0f);
        for (int i : balls().ballsOnTable()) {
            if (i == balls().cueballIndex()) continue;
            const glm::vec3 t3 = balls().ball(i).body().position();
            const glm::vec2 target(t3.x, t3.z);
            for (const auto& m : mouths) {
                const glm::vec2 toPocket = glm::normalize(m.centre - target);
                const glm::vec2 ghost = target - toPocket * (2.0f * balls().radius());
                const glm::vec2 line = glm::normalize(ghost - cue);
                const float cut = std::acos(std::clamp(glm::dot(line, toPocket), -1.0f, 1.0f));
                if (cut < bestCut) {
                    bestCut = cut;
                    aim = line;
                }
            }
        }
        return std::atan2(-aim.y, -aim.x);
    }
};

// The break and then strokes with side spin, draw, follow and a raised cue, on both tables: every
// shot's file, played again by korvu-sim, ends bit for bit where the game's balls rested.
TEST_F(GameShotReplayTest, KorvuSimEndsEveryShotOfTheGameExactlyAsTheGameDid) {
    struct Stroke {
        float power;
        glm::vec2 offset;
        float tilt;
    };
    const Stroke strokes[] = {
        {1.0f, {0.0f, 0.0f}, 0.0f},         // the break (straight up the table)
        {0.4f, {0.0f, 0.0f}, 0.0f},        // plain
        {0.45f, {-0.45f, -0.35f}, 0.25f},  // side and draw, raised
        {0.4f, {0.0f, 0.0f}, 0.0f},
        {0.55f, {0.5f, 0.3f}, 0.0f},       // side and follow
        {0.4f, {0.0f, 0.0f}, 0.0f},
        {0.35f, {0.0f, -0.6f}, 0.0f},      // draw
        {0.6f, {0.3f, 0.0f}, 0.5f},        // steep, with side
    };
    for (const int tableSize : {0, 1}) {
        SCOPED_TRACE(tableSize ? "12 ft" : "10 ft");
        SetUp();
        StartAt(tableSize);
        int potted = 0;
        for (const Stroke& stroke : strokes) {
            const bool isBreak = &stroke == &strokes[0];
            SCOPED_TRACE("stroke " + std::to_string(&stroke - strokes));
            Strike(isBreak ? -1.5707964f : PanForStraightestPot(), stroke.power, stroke.offset, stroke.tilt);
            const Replay::ShotRecord shot = LastShotFile();
            ASSERT_TRUE(shot.end.has_value());
            EXPECT_EQ(shot.tableSize, tableSize);
            EXPECT_EQ(shot.mode, "training");
            EXPECT_TRUE(Replay::EndDifferences(*shot.end, restedLayout).empty()) << "the file's end is the game's rest";

            const auto run = RunSim("replay --json '" + Replay::ShotArchive().lastPath() + "'", dataDir);
            ASSERT_EQ(run.code, 0) << run.out;
            const auto j = nlohmann::json::parse(run.out);
            EXPECT_EQ(j["matches"], true);
            ASSERT_EQ(j["balls"].size(), restedLayout.size());
            int moved = 0;
            for (size_t i = 0; i < restedLayout.size(); ++i) {
                const auto& b = j["balls"][i];
                EXPECT_EQ(b["index"].get<int>(), restedLayout[i].index);
                EXPECT_EQ(b["state"].get<std::string>(), Replay::PlaceName(restedLayout[i].state));
                EXPECT_EQ(b["x"].get<float>(), restedLayout[i].x) << "ball " << i;
                EXPECT_EQ(b["z"].get<float>(), restedLayout[i].z) << "ball " << i;
                const Replay::ShotBall* before = shot.ball(static_cast<int>(i));
                moved += before && before->current.position.x != restedLayout[i].x;
                potted += restedLayout[i].state == Replay::BallPlace::POCKET;
            }
            EXPECT_GE(moved, 1);
        }
        // The sequence pots balls, so the pocket bookkeeping and the world order that training
        // changes when it racks them are replayed too.
        EXPECT_GE(potted, 1);
        TearDown();
    }
}

// A broken shot file is one line naming the file and the field (exit 2); a file whose end was
// tampered with is played and reported as not matching (exit 1); the picture is written.
TEST_F(GameShotReplayTest, KorvuSimSaysWhatIsWrongWithAShotFile) {
    StartAt(0);
    Strike(-1.5707964f, 0.8f, {0.0f, 0.0f}, 0.0f);
    const std::string last = Replay::ShotArchive().lastPath();
    const std::filesystem::path png = dataDir / "paths.png";
    const auto ok = RunSim("replay '" + last + "' --png '" + png.string() + "'", dataDir);
    EXPECT_EQ(ok.code, 0) << ok.out;
    EXPECT_NE(ok.out.find("matches the recorded end bit for bit"), std::string::npos) << ok.out;
    EXPECT_GT(std::filesystem::file_size(png), 1000u);

    Replay::ShotRecord shot = LastShotFile();
    (*shot.end)[3].x = std::nextafter((*shot.end)[3].x, 1e6f);
    const std::filesystem::path moved = dataDir / "moved.json";
    ASSERT_TRUE(Replay::WriteShotFile(moved.string(), shot));
    const auto differs = RunSim("replay --json '" + moved.string() + "'", dataDir);
    EXPECT_EQ(differs.code, 1) << differs.out;
    const auto j = nlohmann::json::parse(differs.out);
    EXPECT_EQ(j["matches"], false);
    EXPECT_EQ(j["differences"], nlohmann::json::array({3}));

    const std::filesystem::path broken = dataDir / "broken.json";
    std::ofstream(broken) << R"({"version": 1, "table": 12, "balls": [{"index": 0, "x": "far", "z": 0}]})";
    const auto bad = RunSim("replay '" + broken.string() + "'", dataDir);
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.out, "korvu-sim: replay: " + broken.string() + ": balls[0].x must be a number\n");

    // The game refuses it the same way, before it opens a window.
    const auto game = RunProgram(KORVU_PYRAMID_EXE, "--data-dir '" + (dataDir / "game").string() + "' --replay '" + broken.string() + "'", dataDir);
    EXPECT_EQ(game.code, 2);
    EXPECT_EQ(game.out, "korvu-pyramid: " + broken.string() + ": balls[0].x must be a number\n");
}

}  // namespace
}  // namespace KorvuTest
