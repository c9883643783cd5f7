// korvu-sim match run as a program: whole matches against the computer, their lines and limits.
#include "SimProgramTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using nlohmann::json;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

class MatchCommandTest : public SimProgramTest {
protected:
    SimResult Run(const std::string& args) { return SimProgramTest::Run("match " + args); }
};

TEST_F(MatchCommandTest, BadArgumentsGiveOneLineAndExitCode2) {
    const char* cases[] = {
        "--table 11",     "--difficulty 4", "--difficulty -1", "--games 0",
        "--games many",   "--max-shots 0",  "--seed -3",       "--sweep-step-us -1",
        "--no-such-flag", "--shots /nonexistent-folder/shots.jsonl", "--sweep-step-us nan", "--sweep-step-us inf",
    };
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        const SimResult r = Run(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.out.empty()) << r.out;
        const std::vector<std::string> lines = Lines(r.err);
        ASSERT_EQ(lines.size(), 1u) << r.err;
        EXPECT_EQ(lines[0].rfind("korvu-sim: ", 0), 0u) << lines[0];
    }
}

// The hardest computer against the potting human: the winner has 8 points, the counts agree with
// the shots file, and the same seed plays the same match.
TEST_F(MatchCommandTest, AMatchAtTheHardestLevelEndsWithEightPoints) {
    const fs::path shots = dir / "shots.jsonl";
    const std::string args = "--table 12 --difficulty 3 --games 1 --seed 4 --json --shots '" + shots.string() + "'";
    const SimResult r = Run(args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;  // no progress bar off a terminal
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    const json match = json::parse(lines[0]);
    const json summary = json::parse(lines[1]);

    ASSERT_EQ(match["end"], "8 points") << lines[0];
    const std::string winner = match["winner"];
    ASSERT_TRUE(winner == "human" || winner == "computer") << winner;
    const std::string loser = winner == "human" ? "computer" : "human";
    EXPECT_EQ(match["score"][winner], 8);
    EXPECT_LT(match["score"][loser].get<int>(), 8);
    EXPECT_EQ(match["breaker"], "human");  // an even seed
    EXPECT_NEAR(match["simulatedSeconds"].get<double>(), match["frames"].get<double>() / 60.0, 1e-3);

    const json& c = match["computer"];
    for (const char* kind : {"declared", "straight", "straightWeight3", "bounce", "misses"})
        EXPECT_LE(c[kind]["potted"].get<int>(), c[kind]["shots"].get<int>()) << kind;
    EXPECT_EQ(c["declared"]["shots"].get<int>(), c["straight"]["shots"].get<int>() + c["bounce"]["shots"].get<int>());
    EXPECT_LE(c["straightWeight3"]["shots"].get<int>(), c["straight"]["shots"].get<int>());
    EXPECT_EQ(c["misses"]["shots"], 0);  // the hardest level always plays to pot
    EXPECT_EQ(c["decisions"], match["shots"]["computer"]);
    EXPECT_GE(c["decisionFrames"].get<int>(), c["decisions"].get<int>());

    // Every shot is in the file: the scores follow from its pots and fouls (a foul scores one for
    // the other side, its pots count for nothing), and a declared pot names a ball that went into
    // that pocket.
    int perSide[2] = {0, 0}, scores[2] = {0, 0}, declaredPotted = 0;
    for (const std::string& line : Lines(ReadAll(shots))) {
        const json s = json::parse(line);
        const int side = s["shooter"] == "human" ? 0 : 1;
        ++perSide[side];
        if (s["foul"].get<bool>())
            ++scores[1 - side];
        else
            scores[side] += static_cast<int>(s["pocketed"].size());
        if (!s.value("declaredPotted", false)) continue;
        bool found = false;
        for (const json& p : s["pocketed"])
            found = found || (p["ball"] == s["declaredBall"] && p["pocket"] == s["declaredPocket"]);
        EXPECT_TRUE(found) << line;
        if (!s["break"].get<bool>()) ++declaredPotted;
    }
    EXPECT_EQ(perSide[0], match["shots"]["human"]);
    EXPECT_EQ(perSide[1], match["shots"]["computer"]);
    EXPECT_EQ(scores[0], match["score"]["human"]);
    EXPECT_EQ(scores[1], match["score"]["computer"]);
    EXPECT_EQ(declaredPotted, c["declared"]["potted"]);

    EXPECT_EQ(summary["summary"], true);
    EXPECT_EQ(summary["games"], 1);
    EXPECT_EQ(summary["wins"][winner], 1);
    EXPECT_EQ(summary["wins"]["draw"], 0);
    EXPECT_EQ(summary["shots"], match["shots"]);
    EXPECT_EQ(summary["computer"]["declared"]["potted"], c["declared"]["potted"]);

    // The same seed again: the same match, shot for shot.
    const std::string first = ReadAll(shots);
    const SimResult again = Run(args);
    ASSERT_EQ(again.code, 0) << again.err;
    json replay = json::parse(Lines(again.out).at(0));
    json original = match;
    replay.erase("wallSeconds");
    original.erase("wallSeconds");
    EXPECT_EQ(replay, original);
    EXPECT_EQ(ReadAll(shots), first);
}

// A sweep step costing 50 µs outlasts the first frame's slice, so the bounce sweep waits for
// frames; what it finds, and so every shot, must stay the same.
TEST_F(MatchCommandTest, SlicingTheSweepOverFramesChangesOnlyTheFramesItSpans) {
    const fs::path unsliced = dir / "unsliced.jsonl", sliced = dir / "sliced.jsonl";
    const std::string args = "--table 12 --difficulty 3 --games 1 --seed 4 --json --shots ";
    const SimResult a = Run(args + "'" + unsliced.string() + "'");
    const SimResult b = Run(args + "'" + sliced.string() + "' --sweep-step-us 50");
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(b.code, 0) << b.err;
    json first = json::parse(Lines(a.out).at(0));
    json second = json::parse(Lines(b.out).at(0));
    EXPECT_GT(second["computer"]["decisionFramesMax"].get<int>(), 10 * first["computer"]["decisionFramesMax"].get<int>());
    EXPECT_EQ(second["computer"]["sweepSteps"], first["computer"]["sweepSteps"]);
    for (json* j : {&first, &second}) {
        for (const char* key : {"frames", "simulatedSeconds", "wallSeconds"}) j->erase(key);
        (*j)["computer"].erase("decisionFrames");
        (*j)["computer"].erase("decisionFramesMax");
    }
    EXPECT_EQ(second, first);
    EXPECT_EQ(ReadAll(sliced), ReadAll(unsliced));
}

TEST_F(MatchCommandTest, TheShotLimitEndsAMatchAsADraw) {
    const SimResult r = Run("--table 10 --difficulty 0 --games 2 --seed 1 --max-shots 3");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_GT(lines.size(), 2u) << r.out;
    for (int i = 0; i < 2; ++i) {
        const json match = json::parse(lines[static_cast<size_t>(i)]);
        EXPECT_EQ(match["match"], i);
        EXPECT_EQ(match["seed"], 1 + i);
        EXPECT_EQ(match["end"], "shot limit");
        EXPECT_EQ(match["winner"], "draw");
        EXPECT_EQ(match["shots"]["human"].get<int>() + match["shots"]["computer"].get<int>(), 3);
    }
    // Without --json the summary is text.
    EXPECT_FALSE(json::accept(lines[2])) << lines[2];
    EXPECT_NE(r.out.find("draws 2 (shot limit 2, stalled 0)"), std::string::npos) << r.out;
}

TEST_F(MatchCommandTest, AShotsFileThatCannotBeWrittenIsAnError) {
    const SimResult r = Run("--table 10 --difficulty 0 --games 1 --seed 1 --max-shots 2 --shots /dev/full");
    EXPECT_EQ(r.code, 2);
    const std::vector<std::string> lines = Lines(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0], "korvu-sim: match: cannot write the shots file \"/dev/full\"");
}

}  // namespace
