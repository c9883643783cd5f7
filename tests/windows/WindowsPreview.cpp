// Opens each window over a felt backdrop in a real window and saves a screenshot of each, to
// look at the windows' layout and look:  korvu_windows_preview OUT_DIR [WIDTH HEIGHT]
// The quests window shows a build of 30 levels with the first seven of the first row won.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "shell/PlayerProgress.h"
#include "shell/Settings.h"
#include "ui/controls/UILook.h"
#include "ui/windows/WindowManager.h"
#include "ui/windows/lobby/LobbyWindowTemplates.h"

using namespace Korvu::Engine;
using Korvu::Managers::WindowManager;
namespace Look = Korvu::UIControllers::Look;

namespace {

// Steps through the windows from inside the frame loop, using nothing but a frame counter to
// choose between opening, waiting, saving and quitting. The backend and output folder must be set
// before the engine runs, as Update uses them unchecked.
class PreviewDriver : public Behaviour {
public:
    Sdl::SdlBackend* backend = nullptr;
    std::string outDir;

protected:
    void Update() override {
        static GameObject* (*const windows[])() = {
            WindowManager::ShowPauseWindow,        WindowManager::ShowSettingsWindow,
            WindowManager::ShowExitConfirmationWindow, WindowManager::HintsSelectWindow,
            WindowManager::ShowAddTimebacksWindow, WindowManager::ShowAdNotReadyWindow,
            WindowManager::ShowLoseWindow,         WindowManager::ShowFailWindow,
            [] { return WindowManager::ShowWinWindow(3); },
            WindowManager::ShowGameParametersWindow, WindowManager::ShowTrainingParametersWindow,
            WindowManager::ShowQuestsWindow,       WindowManager::ShowUnderConstructionWindow,
            WindowManager::ShowUpdateWindow};
        constexpr int kFramesPerWindow = 150;
        const int frame = m_frames++;
        // Frames 0 to 149 belong to the first window, 150 to 299 to the second. With 14 windows,
        // frame 2100 gives index 14 and ends the run.
        const int index = frame / kFramesPerWindow;
        if (index >= static_cast<int>(std::size(windows))) {
            backend->RequestQuit();
            return;
        }
        if (frame % kFramesPerWindow == 0) {
            WindowManager::CloseAllWindows();
            GameObject* w = windows[index]();
            // Kept for the screenshot at the end of the slot. Windows that fail to open share the
            // name "none", so each such picture overwrites the last.
            m_name = w ? w->name() : "none";
        }
        // The last frame of the slot, so entrance animations have had the other 149 to finish.
        if (frame % kFramesPerWindow == kFramesPerWindow - 1)
            backend->RequestScreenshotNow(outDir + "/" + m_name + ".png");
    }

private:
    int m_frames = 0;
    std::string m_name;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    Sdl::SdlBackendConfig config;
    config.audio = false;
    // The size is taken only if both numbers are given; a width alone is ignored.
    if (argc >= 4) {
        config.window.width = std::atoi(argv[2]);
        config.window.height = std::atoi(argv[3]);
    }
    Sdl::SdlBackend backend;
    std::string error;
    if (!backend.Init(config, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    Time::setTargetFrameRate(0);

    // A data folder of its own, 30 quest levels and some progress for the quests window.
    char folder[] = "/tmp/korvu-windows-preview-XXXXXX";
    // mkdtemp writes the final name over the X's, so the folder name has to be a writable array
    // and not a pointer to a literal.
    if (!::mkdtemp(folder)) return 1;
    Application::InitDataPath(folder);
    Preferences::Open(std::string(folder) + "/prefs.json");
    // Installed before Settings and PlayerProgress start, so the 30 levels already count as part
    // of the build when they do.
    Korvu::Managers::Settings::SetSceneInBuildQuery([](const std::string& name) {
        for (int n = 1; n <= 30; ++n)
            if (name == Korvu::Managers::Settings::QuestLevelSceneName(n)) return true;
        return false;
    });
    Korvu::Managers::Settings::Init();
    Korvu::Player::PlayerProgress::Init();
    // The last argument runs 1, 2, 3, 1, 2, 3, 1, so the won levels do not all look the same.
    for (int level = 0; level < 7; ++level) Korvu::Player::PlayerProgress::SaveLevelData(0, level, 1 + level % 3);
    Korvu::UIControllers::LobbyWindowTemplates::RegisterAll();

    GameObject* game = GameObject::Create("GameCanvas");
    game->AddComponent<Canvas>();
    Look::Fill(Look::Stretched("Felt", game), Look::kFelt, "");
    Look::LabelButton("MenuButton", game, {0.0f, 1.0f}, {120.0f, -90.0f}, {160.0f, 120.0f}, "II", Look::kWalnutDeep);
    WindowManager::Create(false);
    auto* driver = GameObject::Create("Preview")->AddComponent<PreviewDriver>();
    // The backend lives on main's stack and the driver only borrows it, which holds because Run
    // returns before main does.
    driver->backend = &backend;
    driver->outDir = argv[1];
    // Returns after the driver asks to quit; only then are the backend and the data folder taken
    // down.
    Engine::Run(backend);
    backend.Shutdown();
    std::error_code ec;
    // The error_code form does not throw on a file system error, so a folder that cannot be
    // removed does not turn the run into a failure.
    std::filesystem::remove_all(folder, ec);
    return 0;
}
