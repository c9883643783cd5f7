// korvu-pyramid: the game on the desktop (SDL2 + OpenGL).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "CommandLine.h"
#include "DisplayNotice.h"
#include "FrameReport.h"
#include "Scenes.h"
#include "engine/Application.h"
#include "engine/AssetsFolder.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/InputScriptPlayer.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/Time.h"
#include "engine/sdl/SdlBackend.h"
#include "replay/ShotFile.h"
#include "scenes/LoaderScene.h"
#include "scenes/ReplayScene.h"
#include "shell/Settings.h"
#include "shell/ads/LocalAdProvider.h"
#include "shell/loader/SceneLoader.h"

namespace KE = Korvu::Engine;
namespace App = Korvu::App;

namespace {

// The exit code picks the stream. Error lines arrive without a newline and the version text with
// one, so one is added just where it is absent.
int PrintAndExit(const App::ParseResult& parsed) {
    std::FILE* stream = parsed.exitCode == 0 ? stdout : stderr;
    std::fputs(parsed.output.c_str(), stream);
    if (!parsed.output.empty() && parsed.output.back() != '\n') std::fputc('\n', stream);
    return parsed.exitCode;
}

}  // namespace

// Checks the arguments and the files they name first, then opens the log and preferences, then the
// backend, then loads a scene and runs. Exit code 2 means a bad argument, shot file, script or
// scene name; 1 means that no assets folder was found, start-up failed or a screenshot could not
// be written.
int main(int argc, char** argv) {
    // Runs before parsing so that the help can list the scenes. The levels need the assets folder,
    // which itself depends on --assets, so the help describes them in fixed words instead.
    App::RegisterScenes();
    const App::ParseResult parsed =
        App::ParseCommandLine(argc, argv, App::SceneNamesInBuild() +
                                                             ", GoalGameLevel_01 and on (the quest levels), TutorialGameScene_01 and on "
                                                             "(the tutorial levels)");
    if (parsed.kind == App::ParseResult::Kind::Exit) return PrintAndExit(parsed);
    const App::Options& options = parsed.options;

    const KE::AssetsSearch assets = KE::FindAssetsFolder(options.assetsDir);
    if (assets.folder.empty()) {
        std::fprintf(stderr, "korvu-pyramid: %s\n", assets.Error().c_str());
        return 1;
    }
    // Must come before RegisterLevelScenes, which reads the level files from this folder.
    KE::Application::SetAssetsPath(assets.folder);
    App::RegisterLevelScenes();

    App::RegisterTemplates();
    // A shot file is read whole before anything starts, so a bad one is one line and exit 2.
    if (!options.replay.empty()) {
        Korvu::Replay::ShotRecord shot;
        std::string problem;
        if (!Korvu::Replay::ReadShotFile(options.replay, shot, problem)) {
            std::fprintf(stderr, "korvu-pyramid: %s\n", problem.c_str());
            return 2;
        }
        // Hands over the shot before the replay scene is loaded under its kName further down.
        Korvu::Replay::ReplayScene::SetShot(shot, options.replay);
    }
    // Without --scene the game starts as on the phone: the lobby, or the tutorial on a first start.
    const std::string startScene = options.replay.empty() ? options.scene : Korvu::Replay::ReplayScene::kName;
    // Runs after the levels are registered, so their names are accepted too. An empty name is no
    // error: it stands for the default start.
    if (!startScene.empty() && !KE::SceneRegistry::Contains(startScene)) {
        std::fprintf(stderr, "korvu-pyramid: unknown scene '%s' (known scenes: %s)\n", startScene.c_str(),
                     App::SceneNamesInBuild().c_str());
        return 2;
    }
    // The script is loaded before the log and preferences are opened, so a bad one stops the run
    // ahead of both. The player stays null without --script, and later steps test for that.
    std::unique_ptr<KE::InputScriptPlayer> player;
    if (!options.script.empty()) {
        KE::InputScriptResult script = KE::LoadInputScript(options.script);
        if (!script.ok()) {
            std::fprintf(stderr, "korvu-pyramid: %s\n", script.error.c_str());
            return 2;
        }
        player = std::make_unique<KE::InputScriptPlayer>(std::move(*script.script));
    }

    const std::filesystem::path dataDir = KE::Application::InitDataPath(options.dataDir);
    KE::Debug::OpenLogFile((dataDir / "korvu.log").string());
    KE::Debug::Log(fmt::format("{} starting, data folder {}, assets folder {}", App::VersionString(), dataDir.string(),
                               assets.folder));
    KE::Preferences::Open((dataDir / "prefs.json").string());
    // Game scenes start behind the start-up sequence, which reads the settings itself.
    const bool throughLoader = startScene.empty() || App::StartsThroughLoader(startScene);
    // A scene that bypasses the loader has no start-up sequence to prepare the settings, so it is
    // done here, after the preferences are open.
    if (!throughLoader) Korvu::Managers::Settings::Init();

    // Testing the optional rather than its value keeps --seed 0 usable. Without the option the
    // seed comes from the clock and differs between runs; a fixed seed is needed to repeat one.
    const uint64_t seed =
        options.seed ? *options.seed
                     : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    KE::Random::Seed(seed);
    KE::Application::SetMobilePlatform(options.touch);
    Korvu::Ads::LocalAdProvider::SetDisabled(options.noAds);
    KE::Input::setMouseEmulatesTouch(options.touch);
    // The command line's rate holds over the one a game scene sets for itself.
    if (options.fps) KE::Engine::OverrideFrameRate(*options.fps);

    KE::Sdl::SdlBackendConfig config;
    config.window.width = options.windowWidth;
    config.window.height = options.windowHeight;
    config.window.fullscreen = options.fullscreen;
    KE::Sdl::SdlBackend backend;
    std::string error;
    // The log is already open here, so the failure goes both there and to stderr.
    if (!backend.Init(config, error)) {
        KE::Debug::LogError("Cannot start: " + error);
        std::fprintf(stderr, "korvu-pyramid: %s\n", error.c_str());
        return 1;
    }
    // A variable that is set but empty counts as not set, so DISPLAY="" still leads to the "no
    // display found" reason.
    const auto envSet = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    const std::string driver = backend.window().videoDriver();
    KE::Debug::Log("Video driver " + driver);
    const std::string offscreen = App::OffscreenNotice(driver, envSet("DISPLAY") || envSet("WAYLAND_DISPLAY"));
    if (!offscreen.empty()) std::fprintf(stderr, "%s\n", offscreen.c_str());
    // File names from the command line are passed on unchanged, while relative names from a script
    // are placed in the data folder below.
    for (const App::ScreenshotRequest& shot : options.screenshots) backend.RequestScreenshot(shot.frame, shot.file);
    if (player) {
        // An unnamed screenshot is called after its frame, padded to five digits: frame 42 gives
        // screenshot-00042.png. The callback holds references to backend and dataDir, so both must
        // outlive its use.
        player->onScreenshot = [&backend, &dataDir](const std::string& file, int frame) {
            const std::string name = file.empty() ? fmt::format("screenshot-{:05}.png", frame) : file;
            const std::filesystem::path path(name);
            backend.RequestScreenshotNow(path.is_absolute() ? name : (dataDir / path).string());
        };
        player->onQuit = [&backend] { backend.RequestQuit(); };
        player->Start();
        // A script names frames: each one is 1/60 s of game time however fast the machine draws.
        KE::Engine::SetFixedFrameTime(1.0f / 60.0f);
        KE::Debug::Log("Playing input script " + options.script);
    }

    // Added before the first LoadScene so that the first scene is logged as well.
    KE::SceneManager::sceneLoaded.Add([](KE::Scene& scene, KE::LoadSceneMode) {
        KE::Debug::Log("Scene " + scene.name() + " loaded");
    });
    // Three ways to start: no name arms the normal game start, a game scene is handed to the
    // loader as its target, and a direct scene is loaded by itself. The first two both begin with
    // the boot scene.
    if (startScene.empty())
        Korvu::Loader::SceneLoader::ArmGameStart();
    else if (throughLoader)
        Korvu::Loader::SceneLoader::SetStartUpScene(startScene);
    const std::string firstScene = throughLoader ? App::LoaderScene::kBootName : startScene;
    if (!KE::SceneManager::LoadScene(firstScene)) {
        std::fprintf(stderr, "korvu-pyramid: scene '%s' failed to load\n", firstScene.c_str());
        return 1;
    }

    // Frame rate over the whole run and once start-up (scene build, shader compiles) is over.
    constexpr int kWarmUpFrames = 30;
    // Stays negative until frame 30 ends, which marks a run too short for a steady figure.
    double warmedUp = -1.0;
    App::FrameReport report(options.frameReport, kWarmUpFrames);
    // The hook captures main's locals by reference, so they must stay alive for as long as the
    // engine runs it.
    KE::Engine::AddPhaseHook(KE::FramePhase::EndOfFrame, [&] {
        if (KE::Time::frameCount() == kWarmUpFrames) warmedUp = backend.RealTimeSeconds();
        report.EndOfFrame(KE::Time::frameCount(), backend.RealTimeSeconds());
    });
    const double started = backend.RealTimeSeconds();
    const int frames = KE::Engine::Run(backend, options.frames);
    const double ended = backend.RealTimeSeconds();
    const double seconds = ended - started;
    std::string steady;
    // The steady rate leaves out the warm-up: 330 frames with 5 s after frame 30 give 300 / 5 =
    // 60.0. The tests keep both divisors above zero.
    if (warmedUp > 0.0 && frames > kWarmUpFrames && ended > warmedUp)
        steady = fmt::format("; {:.1f} after the first {}, CPU {:.2f} ms per frame", (frames - kWarmUpFrames) / (ended - warmedUp),
                             kWarmUpFrames, report.SteadyCpuMsPerFrame());
    KE::Debug::Log(fmt::format("Ran {} frames in {:.2f} s ({:.1f} frames per second{})", frames, seconds,
                               seconds > 0.0 ? frames / seconds : 0.0, steady));
    if (player) {
        player->Stop();
        for (const std::string& e : player->errors()) KE::Debug::LogError(e);
    }
    // The engine shuts down while the backend still exists. Preferences are saved after it, so
    // that values set during the shutdown can still be written.
    KE::Engine::Shutdown();
    KE::Preferences::Save();
    backend.Shutdown();
    // A failed start-up takes precedence: it returns before the screenshot failures are printed.
    if (!App::LoaderScene::startUpError().empty()) {
        std::fprintf(stderr, "korvu-pyramid: %s\n", App::LoaderScene::startUpError().c_str());
        return 1;
    }
    for (const std::string& file : backend.failedScreenshots())
        std::fprintf(stderr, "korvu-pyramid: screenshot %s cannot be written\n", file.c_str());
    return backend.failedScreenshots().empty() ? 0 : 1;
}
