// korvu-sim run as a program: its JSON, its picture and its answers to bad input.
#include "SimProgramTest.h"
#include "support/TextMutator.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

namespace {

using SimCommandTest = SimProgramTest;

TEST_F(SimCommandTest, RackBreakEndsWithEveryBallAtRest) {
    for (int table : {10, 12}) {
        SCOPED_TRACE(table);
        const fs::path png = dir / "break.png";
        SimResult r = Run("physics --table " + std::to_string(table) + " --rack --strike 0,8000 --png '" +
                       png.string() + "' --json");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(r.err.empty()) << r.err;
        nlohmann::json j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["table"], table);
        EXPECT_GT(j["steps"].get<long>(), 300);
        // A step is 1/300 s, so 3000 steps must report 10 s. The time the run really took depends
        // on the machine and is only required not to be negative.
        EXPECT_NEAR(j["simulatedSeconds"].get<double>(), j["steps"].get<long>() * 0.0033333, 0.01);
        EXPECT_GE(j["wallSeconds"].get<double>(), 0.0);
        // A full-power break meets the whole rack and the cushions.
        EXPECT_GE(j["ballBallContacts"].get<long>(), 15);
        EXPECT_GE(j["cushionContacts"].get<long>(), 4);

        // Half width and half length of the two fields. A resting ball's centre can come no closer
        // to a cushion than its radius of 34; the checks below subtract 33, so on the larger table
        // x may reach 856 where 855 is the exact limit.
        const double hw = table == 12 ? 889.0 : 711.0, hl = table == 12 ? 1784.5 : 1422.5;
        ASSERT_EQ(j["balls"].size(), 16u);
        for (size_t i = 0; i < 16; ++i) {
            const auto& b = j["balls"][i];
            SCOPED_TRACE(i);
            EXPECT_EQ(b["index"], static_cast<int>(i));
            EXPECT_EQ(b["speed"].get<double>(), 0.0);
            const std::string state = b["state"];
            const int pocket = b["pocket"];
            if (state == "ON_TABLE") {
                EXPECT_EQ(pocket, -1);
                EXPECT_NEAR(b["y"].get<double>(), 34.0, 0.5);
                EXPECT_LE(std::abs(b["x"].get<double>()), hw - 33.0);
                EXPECT_LE(std::abs(b["z"].get<double>()), hl - 33.0);
            } else if (state == "POCKET") {
                EXPECT_GE(pocket, 0);
                EXPECT_LE(pocket, 5);
                EXPECT_LT(b["y"].get<double>(), 0.0);
            } else {
                EXPECT_EQ(state, "OUT");
                EXPECT_EQ(pocket, -1);
            }
        }
        EXPECT_GT(j["balls"][0]["pathLength"].get<double>(), 1000.0);

        int w = 0, h = 0, n = 0;
        unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &n, 3);
        ASSERT_NE(pixels, nullptr);
        EXPECT_GT(w, h);  // the table lies along the picture
        // Each pixel is packed into one int, (255, 128, 0) becoming 0xFF8000, so the set counts
        // distinct colours. A blank picture would give just one.
        std::set<int> colours;
        for (int i = 0; i < w * h; ++i)
            colours.insert(pixels[3 * i] << 16 | pixels[3 * i + 1] << 8 | pixels[3 * i + 2]);
        stbi_image_free(pixels);
        EXPECT_GT(colours.size(), 10u);
    }
}

TEST_F(SimCommandTest, SameLayoutGivesTheSameResult) {
    // The checks below number the balls in list order, 0 to 3. Ball 0 is sent to meet ball 1: over
    // the 1000 between them in z it drifts 120 / 3500 * 1000 = 34 in x, which is 24 from ball 1's
    // x of 10 and well within the contact distance of 68. Ball 2 only spins, and ball 3 starts
    // above the cloth.
    const fs::path balls = Write("balls.json", R"([
        {"x": 0, "z": -800, "v": [120, 0, 3500], "cueball": true},
        {"x": 10, "z": 200}, {"x": -300, "z": 900, "w": [0, 40, 0]},
        {"x": 500, "y": 120, "z": -100, "v": [-900, 0, 0]}])");
    // wallSeconds is measured on the machine and differs from run to run, so it is taken out
    // before comparing; the remaining document must match exactly.
    auto strip = [](const std::string& out) {
        nlohmann::json j = nlohmann::json::parse(out);
        j.erase("wallSeconds");
        return j;
    };
    SimResult a = Run("physics --table 10 --balls '" + balls.string() + "' --json");
    SimResult b = Run("physics --table 10 --balls '" + balls.string() + "' --json");
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(b.code, 0) << b.err;
    EXPECT_EQ(strip(a.out), strip(b.out));
    // The dropped ball and the struck ones moved; the one spun about the vertical turned in place.
    const nlohmann::json result = strip(a.out);
    for (int i : {0, 1, 3}) EXPECT_GT(result["balls"][i]["pathLength"].get<double>(), 100.0) << i;
    // These are exact comparisons with no tolerance: spin about the vertical axis must not push
    // the ball at all.
    EXPECT_EQ(result["balls"][2]["pathLength"].get<double>(), 0.0);
    EXPECT_EQ(result["balls"][2]["x"].get<double>(), -300.0);
    EXPECT_EQ(result["balls"][2]["z"].get<double>(), 900.0);
}

TEST_F(SimCommandTest, LayoutSettlesBeforeTheShotUnlessSkipped) {
    // A ball given above the cloth drops during the silent settle and then rolls with its velocity;
    // with --skip it starts in the air and drops while rolling.
    const fs::path balls = Write("drop.json", R"([{"x": 0, "y": 200, "z": 0, "v": [0, 0, 600]}])");
    SimResult settled = Run("physics --balls '" + balls.string() + "' --json");
    SimResult skipped = Run("physics --balls '" + balls.string() + "' --skip --json");
    ASSERT_EQ(settled.code, 0) << settled.err;
    ASSERT_EQ(skipped.code, 0) << skipped.err;
    // auto makes a copy here. The parsed document is a temporary that ends with the statement, so
    // a reference to its first ball would dangle.
    const auto a = nlohmann::json::parse(settled.out)["balls"][0];
    const auto b = nlohmann::json::parse(skipped.out)["balls"][0];
    for (const auto& ball : {a, b}) {
        EXPECT_NEAR(ball["x"].get<double>(), 0.0, 0.01);
        EXPECT_NEAR(ball["y"].get<double>(), 34.0, 0.5);
        EXPECT_GT(ball["z"].get<double>(), 100.0);
    }
    // Settled first, the traced path is the roll along z alone; skipped, it includes the fall.
    EXPECT_NEAR(a["pathLength"].get<double>(), a["z"].get<double>(), 1.0);
    // The ball starts at 200, which is 166 above its rest height of 34. In the settled run the
    // path and z agree within 1, so tracing must have begun after that drop; here the drop has to
    // show.
    EXPECT_GT(b["pathLength"].get<double>(), b["z"].get<double>() + 150.0);
}

TEST_F(SimCommandTest, BadInputGivesOneErrorLineAndExitCode2) {
    struct Case {
        const char* name;
        const char* file;  // written to layout.json when not null
        std::string args;
        const char* mention;  // part of the error line
    };
    const std::string L = "--balls LAYOUT";
    // Several layouts are wrong only by their numbers. x = 870 exceeds 889 - 34 = 855 and z =
    // -1760 exceeds 1784.5 - 34 = 1750.5; a centre at y = 10 would sink the ball 24 into the
    // cloth; balls 30 apart overlap because touching ones are 68 apart. 1e999 follows the JSON
    // grammar but is larger than a double, and is expected to be reported as malformed.
    const Case cases[] = {
        {"missing file", nullptr, "physics --balls /nonexistent/layout.json", "cannot read"},
        {"malformed JSON", "[{\"x\": 0, \"z\": }]", L, "malformed JSON"},
        {"not a list", "{\"x\": 0}", L, "list of balls"},
        {"empty list", "[]", L, "1 to 16"},
        {"ball off the field", "[{\"x\": 870, \"z\": 0}]", L, "off the field"},
        {"ball beyond the end", "[{\"x\": 0, \"z\": -1760}]", L, "off the field"},
        {"ball in the cloth", "[{\"x\": 0, \"y\": 10, \"z\": 0}]", L, "below the cloth"},
        {"no z", "[{\"x\": 0}]", L, "lacks \"z\""},
        {"text for a number", "[{\"x\": \"0\", \"z\": 0}]", L, "must be a number"},
        {"short velocity", "[{\"x\": 0, \"z\": 0, \"v\": [1, 2]}]", L, "three numbers"},
        {"unknown field", "[{\"x\": 0, \"z\": 0, \"speed\": 3}]", L, "unknown field"},
        {"two cue balls", "[{\"x\": 0, \"z\": 0, \"cueball\": true}, {\"x\": 0, \"z\": 300, \"cueball\": true}]", L,
         "more than one"},
        {"overlapping balls", "[{\"x\": 0, \"z\": 0}, {\"x\": 30, \"z\": 0}]", L, "overlap"},
        {"table size", nullptr, "physics --table 11 --rack", "--table"},
        {"unknown flag", nullptr, "physics --rack --bogus", "bogus"},
        {"no layout", nullptr, "physics --table 12", "--balls FILE or --rack"},
        {"two layouts", "[{\"x\": 0, \"z\": 0}]", "--rack " + L, "--balls FILE or --rack"},
        {"bad strike", nullptr, "physics --rack --strike fast", "--strike"},
        {"half a strike", nullptr, "physics --rack --strike 100,", "--strike"},
        {"no command", nullptr, "", "subcommand"},
        {"unwritable picture", nullptr, "physics --rack --png /nonexistent/dir/top.png", "cannot write PNG"},
        {"picture on a full disk", nullptr, "physics --rack --png /dev/full", "cannot write PNG"},
        {"trace in a missing folder", nullptr, "physics --rack --trace /nonexistent/dir/t.csv", "cannot write trace"},
        {"trace on a full disk", nullptr, "physics --rack --trace /dev/full", "cannot write trace"},
        {"no time limit", nullptr, "physics --rack --max-seconds nan", "--max-seconds"},
        {"endless time limit", nullptr, "physics --rack --max-seconds inf", "--max-seconds"},
        {"number beyond any type", "[{\"x\": 1e999, \"z\": 0}]", L, "malformed JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string args = c.args;
        if (c.file) {
            const fs::path p = Write("layout.json", c.file);
            const auto at = args.find("LAYOUT");
            const std::string quoted = std::string("'").append(p.string()).append("'");
            if (at != std::string::npos) args.replace(at, 6, quoted);
            // Adds the subcommand to the cases that start with an option, so "--balls LAYOUT" ends
            // up as "physics --balls" and the quoted path. It has to stay inside the file branch:
            // the case without a command has empty args and must reach the program that way.
            if (args.rfind("physics", 0) != 0) args = "physics " + args;
        }
        SimResult r = Run(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.out.empty()) << r.out;
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // exactly one line
        EXPECT_EQ(r.err.rfind("korvu-sim: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.mention), std::string::npos) << r.err;
    }
}

// Mutated ball files run by the program: an answer (0), an honest failure (1) or one error line
// (2), never an abort, and no position that is not a number.
TEST_F(SimCommandTest, DamagedBallFilesEndInAnAnswerOrOneErrorLine) {
    const std::string good = R"([{"x": 0, "z": -800, "v": [120, 0, 3500], "w": [10, 0, 0], "cueball": true},
        {"x": 10, "z": 200}, {"x": -300, "z": 900, "w": [0, 40, 0]}, {"x": 500, "y": 120, "z": -100, "v": [-900, 0, 0]}])";
    KorvuTest::TextMutator m(2024u);
    int answered = 0;
    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE(i);
        Write("mutated.json", m.Mutate(good));
        const SimResult r = Run("physics --table 10 --balls mutated.json --max-seconds 60 --json");
        ASSERT_TRUE(r.code == 0 || r.code == 1 || r.code == 2) << r.code << " " << r.err;
        if (r.code != 0) {
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
            // This also catches a failure without a message: on an empty text the newline check
            // above would pass, because npos equals size() - 1 there, but the prefix would not be
            // found.
            EXPECT_EQ(r.err.rfind("korvu-sim: ", 0), 0u) << r.err;
            continue;
        }
        ++answered;
        const nlohmann::json j = nlohmann::json::parse(r.out);
        // JSON cannot write NaN or infinity as a number, so a position gone wrong would show up as
        // null or text and fail is_number.
        for (const auto& ball : j["balls"])
            for (const char* axis : {"x", "y", "z"}) EXPECT_TRUE(ball[axis].is_number()) << ball.dump();
    }
    // Without this the test could pass with all the files refused and no position ever looked at.
    EXPECT_GT(answered, 5);
}

// Random command lines of every command from its own options and values a careless user gets
// wrong: an answer, an honest failure or one error line, never an abort.
TEST_F(SimCommandTest, RandomCommandLinesEndInAnAnswerOrOneErrorLine) {
    Write("layout.json", R"([{"x": 0, "z": -500, "cueball": true}, {"x": 0, "z": 500}])");
    struct Command {
        const char* name;
        std::vector<const char*> options;
        const char* fixed;  // keeps a run short
    };
    const Command commands[] = {
        {"physics", {"--table", "--balls", "--rack", "--strike", "--skip", "--png", "--json", "--max-seconds", "--trace"}, ""},
        {"shot", {"--table", "--rack", "--seed", "--layout", "--cueball", "--pan", "--tilt", "--offset", "--power", "--fps",
                  "--png", "--json"}, ""},
        {"match", {"--table", "--difficulty", "--seed", "--sweep-step-us", "--shots", "--json"}, " --games 1 --max-shots 1"},
        {"replay", {"--png", "--json"}, ""},
    };
    // 2147483648 is one more than a 32-bit int holds, and 1e39 is too large for a float but not
    // for a double.
    const char* const values[] = {"", "0", "-1", "1", "3", "10", "12", "0.5", "nan", "inf", "-inf", "1e39", "-1e39",
                                  "2147483648", "0,8000", "1e39,0", "0.3,-0.2", ",", "x", "/dev/full", "/dev/zero",
                                  "/nonexistent/x", "out.png", "layout.json", "--", "-"};
    // The fixed seed repeats the same numbers on each run, so a failure can be reproduced. The
    // standard does not fix how uniform_int_distribution maps them, so another standard library
    // may draw other command lines.
    std::mt19937 rng(777u);
    // Returns 0 to n - 1. n must not be 0, since n - 1 would wrap round to the largest size_t.
    auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    for (int i = 0; i < 120; ++i) {
        const Command& c = commands[pick(std::size(commands))];
        std::string args = c.name;
        // n is drawn once, giving 0 to 6 tokens. Options and values are picked independently, so
        // an option may lack its value, repeat, or be followed by another option, as in '--seed'
        // '--json' 'x'.
        for (size_t a = 0, n = pick(7); a < n; ++a) {
            const char* token = pick(2) ? c.options[pick(c.options.size())] : values[pick(std::size(values))];
            // The quotes let the empty value arrive as an argument of its own; without them the
            // shell would drop it.
            args += std::string(" '") + token + "'";
        }
        args += c.fixed;
        SCOPED_TRACE(args);
        const SimResult r = Run(args);
        ASSERT_TRUE(r.code == 0 || r.code == 1 || r.code == 2) << r.code << " " << r.err;
        if (r.code == 0) continue;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(r.err.rfind("korvu-sim: ", 0), 0u) << r.err;
    }
}

}  // namespace
