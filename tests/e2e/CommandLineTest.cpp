/*
 * Checks how command lines become options. Some tests call the window size and screenshot helpers
 * directly, the others pass a whole argument list to ParseCommandLine. A parse ends as Run, with
 * the options filled in, or as Exit, with an exit code and the text to show. Exit code 0 belongs
 * to help and version, 2 to a refused command line, whose text is one line that starts with the
 * program name. The tests share no state, and the last one repeats the range and error rules over
 * random argument lists.
 */
#include "CommandLine.h"

#include <random>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace Korvu::App {
namespace {

// Puts a program name in front, since the parser takes arguments the way main gets them, with
// argv[0] not an option. Only pointers are gathered, so the strings must outlive the call;
// literals and __FILE__ do.
ParseResult Parse(std::initializer_list<const char*> args) {
    std::vector<const char*> argv{"korvu-pyramid"};
    argv.insert(argv.end(), args.begin(), args.end());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, WindowSizes) {
    EXPECT_EQ(ParseWindowSize("1280x720"), std::make_pair(1280, 720));
    EXPECT_EQ(ParseWindowSize("800X600"), std::make_pair(800, 600));
    // The well-formed sizes in this list fail on range: 100 lies below the smallest side of 160
    // and 99999 above the largest of 16384, the limits the random test checks.
    for (const char* bad : {"", "x", "1280", "1280x", "x720", "-1280x720", "1280x-720", "12a0x720", "1280x720x3",
                            "0x0", "100x100", "99999x720", "1280 x 720"})
        EXPECT_FALSE(ParseWindowSize(bad)) << bad;
}

TEST(CommandLine, ScreenshotRequests) {
    auto shot = ParseScreenshot("30:/tmp/a:b.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->frame, 30);
    EXPECT_EQ(shot->file, "/tmp/a:b.png");  // only the first colon separates
    // Frames count from 1, so 0 and -3 are refused, and neither side of the colon may be empty.
    for (const char* bad : {"", "30", "30:", ":a.png", "0:a.png", "-3:a.png", "x:a.png", "3.5:a.png"})
        EXPECT_FALSE(ParseScreenshot(bad)) << bad;
}

TEST(CommandLine, ReplayOpensAShotFile) {
    // __FILE__ is a path that exists where the test was built. It is C++ source, so a Run result
    // also shows that the parser does not judge what the file holds.
    ParseResult r = Parse({"--replay", __FILE__});
    ASSERT_EQ(r.kind, ParseResult::Kind::Run) << r.output;
    EXPECT_EQ(r.options.replay, __FILE__);
    EXPECT_TRUE(r.options.scene.empty());
}

TEST(CommandLine, FullCommandLine) {
    // A repeated --screenshot adds a request instead of replacing the first. The seed does not fit
    // in 32 bits, so a narrower type on the way would change it.
    ParseResult r = Parse({"--data-dir", "/tmp/k", "--scene", "EngineCheckScene", "--window", "1024x768",
                           "--fullscreen", "--screenshot", "30:a.png", "--screenshot", "60:b.png", "--frames", "90",
                           "--seed", "12345678901", "--touch", "--no-ads"});
    ASSERT_EQ(r.kind, ParseResult::Kind::Run) << r.output;
    const Options& o = r.options;
    EXPECT_EQ(o.dataDir, "/tmp/k");
    EXPECT_EQ(o.scene, "EngineCheckScene");
    EXPECT_EQ(o.windowWidth, 1024);
    EXPECT_EQ(o.windowHeight, 768);
    EXPECT_TRUE(o.fullscreen);
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].frame, 30);
    EXPECT_EQ(o.screenshots[1].file, "b.png");
    EXPECT_EQ(o.frames, 90);
    // The seed is optional; the assertion stops the test before an empty one is dereferenced.
    ASSERT_TRUE(o.seed);
    EXPECT_EQ(*o.seed, 12345678901ull);
    EXPECT_TRUE(o.touch);
    EXPECT_TRUE(o.noAds);
}

TEST(CommandLine, DefaultsWithoutArguments) {
    ParseResult r = Parse({});
    ASSERT_EQ(r.kind, ParseResult::Kind::Run);
    EXPECT_TRUE(r.options.scene.empty());
    EXPECT_EQ(r.options.windowWidth, 1280);
    EXPECT_EQ(r.options.windowHeight, 720);
    // -1 marks that no frame count was given. It cannot be confused with a user's value, because
    // accepted counts start at 1.
    EXPECT_EQ(r.options.frames, -1);
    EXPECT_FALSE(r.options.seed);
    EXPECT_FALSE(r.options.touch);
    EXPECT_FALSE(r.options.noAds);
}

TEST(CommandLine, HelpAndVersionExitCleanly) {
    // Calls the parser directly because Parse has no way to hand over the scene list that the help
    // text must show.
    const char* argv[] = {"korvu-pyramid", "--help"};
    ParseResult help = ParseCommandLine(2, argv, "LobbyScene, PVEGameScene");
    EXPECT_EQ(help.kind, ParseResult::Kind::Exit);
    EXPECT_EQ(help.exitCode, 0);
    // Each option shows its own value name once and its range in plain words; the scenes are listed.
    for (const char* shown : {"--screenshot FRAME:FILE", "--script FILE ", "--frames N ", "1 to 1000000000", "--fps N ",
                              "0 to 1000", "--window WxH", "--assets DIR ", "Scenes for --scene: LobbyScene, PVEGameScene"})
        EXPECT_NE(help.output.find(shown), std::string::npos) << shown;
    // These pieces would turn up if a value name were printed twice or a raw type or range were
    // left in the text.
    for (const char* leftover : {"FILE:FILE", "DIR:DIR", ":INT", "in ["})
        EXPECT_EQ(help.output.find(leftover), std::string::npos) << leftover;
    ParseResult version = Parse({"--version"});
    EXPECT_EQ(version.kind, ParseResult::Kind::Exit);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.output.find("korvu-pyramid"), std::string::npos);
}

TEST(CommandLine, BadArgumentsGiveOneErrorLineAndCodeTwo) {
    // Each list needs at least one entry, as args[0] labels the failures. In the last case the
    // replay file exists, so it is the pairing with --scene that is refused.
    const std::vector<std::vector<const char*>> cases = {
        {"--window", "big"},        {"--screenshot", "soon:a.png"}, {"--frames", "0"},
        {"--frames", "many"},       {"--seed", "-1x"},              {"--no-such-option"},
        {"--script", "/nonexistent/script.json"}, {"stray"},       {"--scene"},
        {"--replay", "/nonexistent/shot.json"},   {"--replay", __FILE__, "--scene", "LobbyScene"},
    };
    for (const auto& args : cases) {
        std::vector<const char*> argv{"korvu-pyramid"};
        argv.insert(argv.end(), args.begin(), args.end());
        ParseResult r = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(r.kind, ParseResult::Kind::Exit) << args[0];
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_EQ(r.output.find('\n'), std::string::npos) << r.output;
        // rfind with position 0 can match only at the very start, so this is a "starts with" test.
        EXPECT_EQ(r.output.rfind("korvu-pyramid: ", 0), 0u) << r.output;
    }
}

// Thousands of random command lines from the options and values a careless user or a script gets
// wrong: each gives options within their ranges, or an exit with one line.
TEST(CommandLine, RandomArgumentsGiveValidOptionsOrOneLine) {
    const char* const flags[] = {"--data-dir", "--assets", "--scene", "--replay", "--window", "--fullscreen", "--script",
                                 "--screenshot", "--frames", "--seed", "--touch", "--no-ads", "--fps", "--frame-report",
                                 "--", "-", "--window=", "--frames=1e9", "--fps=-0", "stray"};
    // 100000 digits overflow any integer type. The string must stay alive and unchanged while
    // values holds its c_str pointer.
    static const std::string huge(100000, '9');
    // Many values sit just past a limit: 2147483648 is one more than a 32-bit int holds,
    // 18446744073709551616 is 2^64, and 159 and 16385 are one outside the window range.
    const char* const values[] = {"", "0", "-1", "1", "1e9", "nan", "inf", "2147483648", "-2147483649",
                                  "18446744073709551616", "1280x720", "0x0", "159x720", "16385x16385", "1x", "x1",
                                  "99999999999999999999x720", "30:a.png", ":", "1:", ":a.png", "-5:a.png",
                                  "2147483648:a.png", "/dev/zero", "/dev/full", "/nonexistent", "/tmp", __FILE__,
                                  "PVEGameScene", "\xff\xfe", huge.c_str()};
    // A fixed seed repeats the same sequence with the same standard library, so the index i in a
    // failure message is enough to find the case again.
    std::mt19937 rng(5150u);
    // The distribution includes both ends, hence n - 1. n must be at least 1, since 0 would wrap
    // to the largest size_t.
    auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    for (int i = 0; i < 3000; ++i) {
        std::vector<const char*> argv{"korvu-pyramid"};
        // One to six arguments, about two in three taken from flags. Options therefore often lack
        // their value or get another option in its place.
        for (size_t a = 0, n = 1 + pick(6); a < n; ++a) argv.push_back(pick(3) ? flags[pick(std::size(flags))] : values[pick(std::size(values))]);
        const ParseResult r = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        if (r.kind == ParseResult::Kind::Exit) {
            if (r.exitCode == 0) continue;  // help or version
            EXPECT_EQ(r.exitCode, 2) << i;
            EXPECT_EQ(r.output.find('\n'), std::string::npos) << i << ": " << r.output;
            EXPECT_EQ(r.output.rfind("korvu-pyramid: ", 0), 0u) << i << ": " << r.output;
            continue;
        }
        // Only Run results get here, so every option must now hold either its default or a value
        // within its range.
        const Options& o = r.options;
        EXPECT_TRUE(o.windowWidth >= 160 && o.windowWidth <= 16384 && o.windowHeight >= 160 && o.windowHeight <= 16384) << i;
        EXPECT_TRUE(o.frames == -1 || (o.frames >= 1 && o.frames <= 1000000000)) << i;
        EXPECT_TRUE(!o.fps || (*o.fps >= 0 && *o.fps <= 1000)) << i;
        EXPECT_TRUE(o.frameReport >= 0 && o.frameReport <= 1000000) << i;
        for (const ScreenshotRequest& shot : o.screenshots) EXPECT_TRUE(shot.frame >= 1 && !shot.file.empty()) << i;
    }
}

}  // namespace
}  // namespace Korvu::App
