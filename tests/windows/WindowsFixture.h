/*
 * Gives each window test a clean engine and a way to act on it and see what happened. SetUp resets
 * the state shared by the whole process, installs the recording host and sound player, and creates
 * the canvases before the window manager. A test then opens windows and taps them, and reads the
 * outcome from the host's calls, the sounds, the open window names or the analytics sink. TearDown
 * takes the hooks out again before the fixture they point into is destroyed.
 */
#pragma once
// A headless engine with the window manager, a game canvas, a recording host and a fresh data
// folder; buttons are pressed through the event system like a finger would. Rewarded videos come
// from the game's own local ad service, started on demand.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/HeadlessInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "shell/AnalyticsManager.h"
#include "shell/LocalBackend.h"
#include "shell/Settings.h"
#include "shell/ads/AdsController.h"
#include "shell/ads/CASController.h"
#include "shell/ads/LocalAdProvider.h"
#include "support/AnalyticsSink.h"
#include "support/TempFolder.h"
#include "ui/controls/FPSController.h"
#include "ui/controls/UISounds.h"
#include "ui/windows/WindowManager.h"
#include "ui/windows/WindowsHost.h"

namespace KorvuTest {

namespace fs = std::filesystem;
using namespace Korvu::Engine;
using Korvu::Managers::WindowManager;
using Korvu::UIControllers::RunningGame;
using Korvu::UIControllers::UISound;
using Korvu::UIControllers::WindowsHost;

// Records what the windows ask of the game.
class RecordingHost : public WindowsHost {
public:
    // Set by a test before it opens a window; this answer selects what the windows report.
    RunningGame game = RunningGame::None;
    bool enhanced = false;
    int hintMode = 0;
    std::vector<std::string> calls;

    RunningGame runningGame() const override { return game; }
    // The fixed answers from here to AISuccessPercent are repeated as expected parameters in the
    // report tests, so both must change together.
    int questLevel() const override { return 7; }
    int questDifficulty() const override { return 2; }
    int playerScore() const override { return 5; }
    int AIScore() const override { return 3; }
    int playTime() const override { return 120; }
    int AISuccessPercent() const override { return 40; }
    void RestartScene() override { calls.push_back("RestartScene"); }
    void Exit() override { calls.push_back("Exit"); }
    int GetHintMode() const override { return hintMode; }
    bool hintEnhanced() const override { return enhanced; }
    // Calls are kept in order as text with the argument appended, so mode 2 is recorded as
    // "SetHintsMode 2".
    void SetHintsMode(int mode) override { calls.push_back("SetHintsMode " + std::to_string(mode)); }
    void SetLocationActive(bool v) override { calls.push_back(std::string("SetLocationActive ") + (v ? "1" : "0")); }
    void SetTrailsVisible(bool v) override { calls.push_back(std::string("SetTrailsVisible ") + (v ? "1" : "0")); }
    void RestoreTimebacks() override { calls.push_back("RestoreTimebacks"); }
    void IncreaseLive() override { calls.push_back("IncreaseLive"); }
    void GameReady() override { calls.push_back("GameReady"); }
    void LoadLobby() override { calls.push_back("LoadLobby"); }
    void RestartLevel() override { calls.push_back("RestartLevel"); }
    void NextLevel() override { calls.push_back("NextLevel"); }
    // Volumes keep only the last value and do not appear in calls.
    void SetGameSoundsVolume(float v) override { volumes[0] = v; }
    void SetMusicVolume(float v) override { volumes[1] = v; }
    void SetUIVolume(float v) override { volumes[2] = v; }
    // -1 lies outside the 0 to 1 of a volume slider, so it shows that a volume was never set.
    float volumes[3] = {-1.0f, -1.0f, -1.0f};
};

class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = MakeTempFolder("windows-test");
        // A fatal failure in SetUp skips the test body, but TearDown still runs.
        ASSERT_FALSE(dir.empty());
        Debug::SetConsoleEnabled(false);
        // The reset comes before paths, screen size and objects are set, so it cannot undo them.
        Engine::ResetForTests();
        Application::InitDataPath(dir.string());
        Preferences::Open((dir / "prefs.json").string());
        Korvu::Managers::Settings::ResetToDefaults();
        Korvu::Backend::LocalBackend::Reset();
        Korvu::Analytics::AnalyticsManager::ResetAdapters();
        Korvu::Ads::AdsController::Reset();
        Korvu::Ads::LocalAdProvider::ResetSwitches();
        Korvu::UIControllers::Controllers::FPSController::Reset();
        Screen::SetSize(1920, 1080);
        Application::SetMobilePlatform(false);
        Input::setMouseEmulatesTouch(false);
        input = std::make_unique<HeadlessInput>();

        host = std::make_shared<RecordingHost>();
        WindowsHost::Install(host);
        // The player captures the fixture, so it must be replaced before the fixture goes;
        // TearDown does that first.
        Korvu::UIControllers::UISounds::SetPlayer([this](UISound s) { sounds.push_back(s); });

        gameCanvas = GameObject::Create("GameCanvas");
        gameCanvas->AddComponent<Canvas>();
        overlayCanvas = GameObject::Create("OverlayCanvas");
        overlayCanvas->AddComponent<Canvas>();
        manager = WindowManager::Create(false);
        backend.RunFrames(1);
        // Drops what was logged during setup, so a test that searches or counts lines sees only
        // its own.
        Debug::ClearCaptured();
    }

    void TearDown() override {
        Korvu::UIControllers::UISounds::SetPlayer({});
        WindowsHost::Install(nullptr);
        Korvu::Ads::AdsController::Reset();
        Korvu::Ads::LocalAdProvider::ResetSwitches();
        input.reset();
        Engine::ResetForTests();
        // The folder goes last, once the engine and services that use it have been reset.
        RemoveTempFolder(dir);
    }

    // A finger down and up at `fraction` of the element's screen rectangle.
    void Tap(GameObject* obj) { TapAt(obj, {0.5f, 0.5f}); }
    // The tap goes to a point on the screen, not to the object, so whatever lies on top there
    // receives it. With x = 100, width = 200 and a fraction of 0.5 the finger lands at x = 200.
    void TapAt(GameObject* obj, glm::vec2 fraction) {
        ASSERT_NE(obj, nullptr);
        ASSERT_TRUE(obj->activeInHierarchy()) << obj->name();
        const Rect r = obj->GetComponent<RectTransform>()->screenRect();
        const glm::vec2 p{r.x + r.width * fraction.x, r.y + r.height * fraction.y};
        // The down event carries only the button, so the pointer has to be moved into place first.
        HeadlessInput::Submit(InputEvent::MouseMove(p));
        HeadlessInput::Submit(InputEvent::MouseDown(0));
        // A frame between down and up lets the event system see the press and the release
        // separately.
        backend.RunFrames(1);
        HeadlessInput::Submit(InputEvent::MouseUp(0));
        backend.RunFrames(1);
    }
    // The path is relative to the window, with slashes between names. A failed assert here ends
    // only this helper; the calling test goes on with a failure recorded.
    void Tap(GameObject* window, const std::string& path) {
        ASSERT_NE(window, nullptr);
        GameObject* obj = window->FindChild(path);
        ASSERT_NE(obj, nullptr) << path;
        Tap(obj);
    }

    // The ad service started and holding an ad.
    void StartAds() {
        Korvu::Ads::AdsController::Init();
        // Runs the engine until an ad is ready, and fails if the limit is reached first.
        ASSERT_TRUE(backend.RunUntil([] { return Korvu::Ads::AdsController::rewardedAdsReady(); }, 600));
    }
    static Korvu::Ads::LocalAdProvider* AdService() {
        // Null if the current manager is of another type or absent; EndVideo checks for that.
        return dynamic_cast<Korvu::Ads::LocalAdProvider*>(Korvu::Ads::CASController::manager());
    }
    // The video on the screen is watched to its end, or closed at once, with its close button.
    void WatchVideo() { EndVideo(true); }
    void CloseVideoEarly() { EndVideo(false); }
    void EndVideo(bool watched) {
        Korvu::Ads::LocalAdProvider* ads = AdService();
        ASSERT_NE(ads, nullptr);
        ASSERT_TRUE(ads->showing());
        if (watched) {
            // The only difference between the two endings: a watched video runs until no seconds
            // are left, the other goes straight to the close button.
            ASSERT_TRUE(backend.RunUntil([ads] { return ads->secondsLeft() <= 0.0f; }, 600));
        }
        backend.RunFrames(2);
        ASSERT_TRUE(ads->closeButton()->Press());
        backend.RunFrames(2);
    }

    std::vector<SinkLine> Sink(const std::string& service = "mobile") const {
        // Reads the lines from the start of the test at each call, so a caller that wants only the
        // new ones must remember its own count.
        return ReadAnalyticsSink(dir, service, SinkCheck::ExpectJson);
    }
    std::vector<std::string> SinkEvents(const std::string& service = "mobile") const {
        std::vector<std::string> out;
        for (auto& l : Sink(service)) out.push_back(l.event);
        return out;
    }

    static std::vector<std::string> OpenWindowNames() {
        std::vector<std::string> out;
        // From the bottom of the stack to the top, the last opened window being last.
        for (GameObject* w : WindowManager::OpenWindows()) out.push_back(w->name());
        return out;
    }

    fs::path dir;
    HeadlessBackend backend;
    std::unique_ptr<HeadlessInput> input;
    std::shared_ptr<RecordingHost> host;
    std::vector<UISound> sounds;
    // The engine owns these objects. Once a test destroys one, its pointer here must not be used.
    GameObject* gameCanvas = nullptr;
    GameObject* overlayCanvas = nullptr;
    WindowManager* manager = nullptr;
};

}  // namespace KorvuTest
