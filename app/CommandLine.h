#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Korvu::App {

struct ScreenshotRequest {
    int frame = 0;  // 1 = the first frame
    std::string file;
};

struct Options {
    std::string dataDir;
    std::string assetsDir;  // empty: found beside the program or named by KORVU_ASSETS_DIR
    std::string scene;  // empty: the default start scene
    std::string replay;  // a shot file to open in the replay scene
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    std::string script;
    std::vector<ScreenshotRequest> screenshots;
    int frames = -1;  // -1: run until the window closes
    std::optional<uint64_t> seed;
    bool touch = false;
    bool noAds = false;
    std::optional<int> fps;  // target frame rate; 0: as fast as it goes
    int frameReport = 0;     // log the frame cost every N frames; 0: only at the end
};

struct ParseResult {
    enum class Kind { Run, Exit };
    Kind kind = Kind::Run;
    int exitCode = 0;
    std::string output;  // help or version text (stdout), or one error line (stderr)
    Options options;
};

// Never throws. Bad arguments give Kind::Exit, exit code 2 and one error line. The help lists
// `sceneNames` ("A, B, C") as the choices of --scene.
ParseResult ParseCommandLine(int argc, const char* const* argv, const std::string& sceneNames = {});

// "1280x720" -> (1280, 720); nullopt for anything else or sizes outside 160..16384.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text);
// "30:shot.png" -> {30, "shot.png"}; nullopt when the frame is not a positive integer or the
// file is empty.
std::optional<ScreenshotRequest> ParseScreenshot(const std::string& text);

const char* VersionString();

}  // namespace Korvu::App
