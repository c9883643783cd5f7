/*
 * Turns the program's arguments into an Options value, or into text and an exit code that the
 * caller prints. CLI11 writes most values straight into the result. Window size, screenshots, seed
 * and frame rate land in local variables first and are copied over once parsing has succeeded.
 * Help, version text and errors all come back as Kind::Exit, so a caller must look at the kind
 * before it uses the options.
 */
#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>

#ifndef KORVU_VERSION
#define KORVU_VERSION "0.0.0"
#endif

namespace Korvu::App {
namespace {

// The whole text must be one number. from_chars skips no leading space and accepts no plus sign,
// ec reports overflow, and ptr != end catches trailing characters, so " 12", "12a" and
// "99999999999" all give nullopt. "-5" does parse and is refused by the sign test.
std::optional<int> ParsePositive(std::string_view text) {
    int value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value <= 0) return std::nullopt;
    return value;
}

}  // namespace

const char* VersionString() { return "korvu-pyramid " KORVU_VERSION; }

std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
    // The split is at the first x, so "1280x720x2" leaves "720x2" for the height, which
    // ParsePositive refuses.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    const auto w = ParsePositive(std::string_view(text).substr(0, x));
    // When the text ends in x, x + 1 equals its length. substr accepts that and yields an empty
    // view, so "1280x" ends as nullopt without an exception.
    const auto h = ParsePositive(std::string_view(text).substr(x + 1));
    if (!w || !h) return std::nullopt;
    // Both limits are inclusive: 160x16384 passes, 159x720 does not.
    if (*w < 160 || *h < 160 || *w > 16384 || *h > 16384) return std::nullopt;
    return std::make_pair(*w, *h);
}

std::optional<ScreenshotRequest> ParseScreenshot(const std::string& text) {
    // Only the first colon separates, so the file name may hold more of them: "30:a:b.png" gives
    // frame 30 and file "a:b.png".
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const auto frame = ParsePositive(std::string_view(text).substr(0, colon));
    std::string file = text.substr(colon + 1);
    if (!frame || file.empty()) return std::nullopt;
    return ScreenshotRequest{*frame, std::move(file)};
}

ParseResult ParseCommandLine(int argc, const char* const* argv, const std::string& sceneNames) {
    ParseResult result;
    Options& o = result.options;
    CLI::App app{"Korvu Pyramid: Russian billiards, free pyramid.", "korvu-pyramid"};
    std::string window;
    std::vector<std::string> shots;
    uint64_t seed = 0;

    // Validators keep quiet in the help: each option names its own value and says its range.
    app.add_option("--data-dir", o.dataDir, "Folder for settings, progress and the log")->type_name("DIR");
    app.add_option("--assets", o.assetsDir, "Assets folder (default: the installed one)")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory.description(""));
    // Kept so that --replay can exclude it: giving both is a parse error and ends with exit code
    // 2.
    auto* sceneOption =
        app.add_option("--scene", o.scene, "Start in this scene (default: the lobby, or the tutorial on a first start)")
            ->type_name("NAME");
    app.add_option("--replay", o.replay, "Open a shot file (the game keeps its last shots in shots/ in the data folder)")
        ->type_name("FILE")
        ->check(CLI::ExistingFile.description(""))
        ->excludes(sceneOption);
    app.add_option("--window", window, "Window size, e.g. 1280x720")->type_name("WxH");
    app.add_flag("--fullscreen", o.fullscreen, "Fullscreen on the desktop's resolution");
    app.add_option("--script", o.script, "Play scripted input from a JSON file (each frame is then 1/60 s of game time)")
        ->type_name("FILE")
        ->check(CLI::ExistingFile.description(""));
    app.add_option("--screenshot", shots, "Save frame FRAME as a PNG (repeatable)")->type_name("FRAME:FILE");
    app.add_option("--frames", o.frames, "Quit after N frames (1 to 1000000000)")
        ->type_name("N")
        ->check(CLI::Range(1, 1000000000).description(""));
    // The option's pointer is kept because the value alone cannot tell a given 0 from an absent
    // option; its count is read after parsing.
    auto* seedOption = app.add_option("--seed", seed, "Seed of the random source")->type_name("N");
    app.add_flag("--touch", o.touch, "Behave as a touch device: the mouse plays as one finger");
    app.add_flag("--no-ads", o.noAds, "Never have a rewarded video ready");
    int fps = 0;
    auto* fpsOption =
        app.add_option("--fps", fps, "Frame rate cap, 0 to 1000 (0: none); holds over the rate a game sets (default: the game's, 60)")
            ->type_name("N")
            ->check(CLI::Range(0, 1000).description(""));
    app.add_option("--frame-report", o.frameReport, "Log the CPU and real time per frame every N frames")
        ->type_name("N")
        ->check(CLI::Range(1, 1000000).description(""));
    app.set_version_flag("--version", VersionString());
    if (!sceneNames.empty()) app.footer("Scenes for --scene: " + sceneNames);

    // The help and version exceptions derive from ParseError in CLI11, so their handlers must stay
    // above it. Otherwise --help would end as an error with exit code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.kind = ParseResult::Kind::Exit;
        result.output = app.help();
        return result;
    } catch (const CLI::CallForVersion&) {
        result.kind = ParseResult::Kind::Exit;
        result.output = std::string(VersionString()) + "\n";
        return result;
    } catch (const CLI::ParseError& e) {
        result.kind = ParseResult::Kind::Exit;
        result.exitCode = 2;
        result.output = std::string("korvu-pyramid: ") + e.what() + " (see --help)";
        return result;
    }

    // For the checks CLI11 does not make itself. It changes the captured result and returns a
    // copy, which keeps the options filled so far next to Kind::Exit.
    auto fail = [&](const std::string& message) {
        result.kind = ParseResult::Kind::Exit;
        result.exitCode = 2;
        result.output = "korvu-pyramid: " + message + " (see --help)";
        return result;
    };
    if (!window.empty()) {
        const auto size = ParseWindowSize(window);
        if (!size) return fail("--window: expected WxH with sizes 160..16384, got '" + window + "'");
        o.windowWidth = size->first;
        o.windowHeight = size->second;
    }
    // The first malformed entry ends the parse; good ones keep their order on the command line.
    for (const std::string& s : shots) {
        auto shot = ParseScreenshot(s);
        if (!shot) return fail("--screenshot: expected FRAME:FILE with FRAME a positive number, got '" + s + "'");
        o.screenshots.push_back(std::move(*shot));
    }
    // Seed 0 and frame rate 0 are real choices, so the optionals stay empty unless the option was
    // given.
    if (seedOption->count() > 0) o.seed = seed;
    if (fpsOption->count() > 0) o.fps = fps;
    return result;
}

}  // namespace Korvu::App
