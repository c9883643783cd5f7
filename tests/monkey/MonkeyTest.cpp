// Random play through the game's own start-up (Boot, Loader, the room, the scene): thousands of
// frames of seeded pointer, touch, key, wheel and widget input, checked every frame for what no
// player may cause (an error line, a value that is not a number, a ball counted on the table that
// is not on it, two windows on top, a strike while the balls roll), and then a shot that still
// plays. A seed that ever failed stays here as a case of its own.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "scenes/LoaderScene.h"
#include "MonkeyInput.h"
#include "Scenes.h"
#include "controller/PlayerController.h"
#include "cue/CueBase.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/LastGameInfo.h"
#include "physics/TableBase.h"
#include "shell/AnalyticsManager.h"
#include "shell/FireBaseController.h"
#include "shell/LocalBackend.h"
#include "shell/Settings.h"
#include "shell/ads/AdsController.h"
#include "shell/ads/LocalAdProvider.h"
#include "scenes/TrainingGameScene.h"
#include "shell/loader/SceneLoader.h"
#include "shell/lobby/Lobby.h"
#include "scenes/LobbyScene.h"
#include "ui/windows/WindowManager.h"

namespace KorvuTest {
namespace {

namespace fs = std::filesystem;
namespace KE = Korvu::Engine;
using namespace Korvu;
using Game::GameBase;
using Loader::SceneLoader;

struct MonkeyCase {
    const char* scene;
    bool touch;
    uint64_t seed;
    int playPercent;  // how much of the input plays on as a player would
    int frames;
};

std::ostream& operator<<(std::ostream& os, const MonkeyCase& c) {
    return os << c.scene << (c.touch ? " touch" : " mouse") << " seed " << c.seed;
}

// Lines the game writes to the error log by design, about play rather than faults: the fouls of
// the rules, the computer finding no bounce shot or nothing to pot.
bool GameErrorLine(const std::string& text) {
    static const char* const kPlay[] = {"ФОЛЛ при разбое!!!", "ФОЛ! Вылетели шары со стола",
                                        "ФОЛ! Не было касания прицельного шара", "NO BOUNCE FOUND",
                                        "-------------Нечего бить, отыгрываемся!"};
    for (const char* line : kPlay)
        if (text == line) return true;
    return false;
}

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class MonkeyTest : public ::testing::TestWithParam<MonkeyCase> {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/korvu-monkey-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        ASSERT_NE(made, nullptr);
        dir = made;
        KE::Debug::SetConsoleEnabled(false);
        KE::Engine::ResetForTests(GetParam().seed);
        KE::Debug::ClearCaptured();
        KE::Application::InitDataPath(dir.string());
        // A player past the tutorial, in the 3D view, as most starts are.
        nlohmann::json prefs{{Managers::Settings::KEY_TUTORIAL_COMPLETE, {{"int", 1}}},
                             {Managers::Settings::KEY_TOP_VIEW_ACTIVE, {{"int", 0}}}};
        std::ofstream(dir / "prefs.json") << prefs.dump();
        KE::Preferences::Open((dir / "prefs.json").string());
        KE::AudioClips::Clear();
        Managers::Settings::ResetToDefaults();
        Analytics::AnalyticsManager::ResetAdapters();
        Backend::LocalBackend::Reset();
        FirebaseControllers::FireBaseController::ResetReady();
        Ads::AdsController::Reset();
        Ads::LocalAdProvider::ResetSwitches();
        SceneLoader::setCurrentScene("");
        Game::LastGameInfo::InitNewGame(nullptr);
        KE::Screen::SetSize(1280, 720);
        KE::Application::SetMobilePlatform(GetParam().touch);
        KE::Input::setMouseEmulatesTouch(GetParam().touch);
        KE::SceneRegistry::Clear();
        App::RegisterScenes();
        App::RegisterLevelScenes();
        App::RegisterTemplates();
    }

    void TearDown() override {
        KE::Engine::Shutdown();
        KE::Engine::ResetForTests();
        Ads::AdsController::Reset();
        KE::SceneRegistry::Clear();
        KE::Application::SetMobilePlatform(false);
        KE::Input::setMouseEmulatesTouch(false);
        KE::Input::Reset();
        SceneLoader::SetStartUpScene("");
        SceneLoader::setCurrentScene("");
        Game::LastGameInfo::InitNewGame(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    static bool InLobby() { return GameLobby::Lobby::instance() != nullptr; }
    static GameBase* game() { return GameBase::instance(); }
    static bool GameReady() { return game() && game()->started() && game()->core(); }

    void Start() {
        SceneLoader::SetStartUpScene(GetParam().scene);
        ASSERT_NE(KE::SceneManager::LoadScene(App::LoaderScene::kBootName), nullptr);
        ASSERT_TRUE(backend.RunUntil([] { return GameReady() || InLobby(); }, 900)) << "the scene never started";
    }

    // What no input may bring about; empty while all is well.
    std::string Violation() {
        const auto& lines = KE::Debug::CapturedLines();
        for (; _linesSeen < lines.size(); ++_linesSeen)
            if (lines[_linesSeen].level == KE::LogLevel::Error && !GameErrorLine(lines[_linesSeen].text)) return "error line: " + lines[_linesSeen].text;

        const std::vector<KE::GameObject*> windows = Managers::WindowManager::OpenWindows();
        int active = 0;
        for (KE::GameObject* w : windows) active += w->activeSelf() ? 1 : 0;
        if (active > 1) return std::to_string(active) + " windows on top";
        if (active == 1 && !windows.back()->activeSelf()) return "the window on top is not the last opened";

        GameBase* g = game();
        if (!g || !g->core()) return {};
        GameCore::Core& core = *g->core();
        if (auto* controller = dynamic_cast<GameCore::Controllers::PlayerController*>(core.playerController())) {
            if (!Finite(controller->cameraPositionInKorvuUnits()) || !Finite(controller->targetPositionInKorvuUnits()) ||
                !std::isfinite(controller->drx()))
                return "camera not finite";
            // Every strike saves the view for the time-back: a new one inside a running shot is a
            // strike while the balls roll.
            const glm::vec3 saved = controller->lastView().position;
            const bool sameShot = core.action() && _rolling.get() == &core;
            if (sameShot && saved != _savedView) return "a strike while the balls roll";
            _rolling = core.action() ? KE::ObjectRef<GameCore::Core>(&core) : KE::ObjectRef<GameCore::Core>();
            _savedView = saved;
        }
        if (GameCore::Cue::CueBase* cue = core.cue()) {
            if (!std::isfinite(cue->distance()) || !std::isfinite(cue->tilt())) return "cue not finite";
            if (!std::isfinite(core.cameraRadius())) return "camera radius not finite";
        }
        if (!core.balls() || !core.table()) return {};
        GameCore::Balls::BallsBase& balls = *core.balls();
        const auto& table = *core.table();
        for (int i = 0; i < balls.count(); ++i) {
            const auto& body = balls.ball(i).body();
            if (!Finite(body.currentState.position) || !Finite(body.currentState.linVelocity) ||
                !Finite(body.currentState.rotVelocity))
                return "ball " + std::to_string(i) + " not finite";
        }
        // Between shots every ball counted on the table lies on the cloth inside the cushions.
        if (!core.action()) {
            const float r = balls.radius();
            for (int i : balls.ballsOnTable()) {
                const glm::vec3 p = balls.ball(i).body().position();
                if (std::fabs(p.x) > table.halfWidth() || std::fabs(p.z) > table.halfLength() || std::fabs(p.y - r) > 1.0f) {
                    std::ostringstream s;
                    s << "ball " << i << " counted on the table at " << p.x << ", " << p.y << ", " << p.z;
                    return s.str();
                }
            }
        }
        return {};
    }

    // Frames of random input, each checked.
    void Play(MonkeyInput& monkey, int frames) {
        int strikes = 0, windows = 0, scenes = 0;
        bool moving = false;
        size_t open = 0;
        std::string scene = SceneLoader::currentScene();
        for (int f = 0; f < frames; ++f) {
            monkey.Frame();
            backend.RunFrames(1);
            const std::string why = Violation();
            ASSERT_TRUE(why.empty()) << GetParam() << ", frame " << f << ": " << why;
            const bool action = game() && game()->core() && game()->core()->action();
            strikes += action && !moving ? 1 : 0;
            moving = action;
            const size_t nowOpen = Managers::WindowManager::OpenWindows().size();
            windows += nowOpen > open ? 1 : 0;
            open = nowOpen;
            scenes += SceneLoader::currentScene() != scene ? 1 : 0;
            scene = SceneLoader::currentScene();
        }
        std::cout << GetParam() << ": " << strikes << " shots, " << windows << " windows, " << scenes
                  << " scene changes in " << frames << " frames\n";
    }

    // Leaves whatever the monkey opened and plays one whole shot: the player's, or the computer's
    // when it is its turn. Starts training from the lobby if the monkey ended there.
    void PlayAShot(MonkeyInput& monkey) {
        monkey.ReleaseAll();
        backend.RunFrames(1);
        int stopsBefore = -1;
        KE::ObjectRef<GameCore::Core> watched;  // by handle: a new core may take the old one's memory
        int stops = 0;
        bool struck = false;
        int idle = 0;
        for (int f = 0; f < 9000; ++f) {
            if (KE::GameObject* overlay = KE::GameObject::Find(Ads::LocalAdProvider::OVERLAY_NAME);
                overlay && overlay->activeInHierarchy()) {
                if (KE::GameObject* close = KE::GameObject::Find(std::string(Ads::LocalAdProvider::OVERLAY_NAME) + "/CloseButton");
                    close && close->activeInHierarchy())
                    TapAt(close->GetComponent<KE::RectTransform>()->screenRect().center());
                backend.RunFrames(1);
                continue;
            }
            if (!Managers::WindowManager::OpenWindows().empty()) {
                Managers::WindowManager::CloseAllWindows();
                backend.RunFrames(1);
                continue;
            }
            if (InLobby() && !game()) {
                SceneLoader::LoadScene(Game::TrainingGameScene::kName, KE::LoadSceneMode::Single);
                ASSERT_TRUE(backend.RunUntil([] { return GameReady(); }, 900)) << GetParam() << ": no training from the lobby";
                continue;
            }
            if (!GameReady()) {
                backend.RunFrames(1);
                continue;
            }
            GameCore::Core* core = game()->core();
            if (watched.get() != core) {  // a new scene (restart, another mode): watch its core
                watched = core;
                stops = 0;
                stopsBefore = -1;
                core->OnPhysicStoppedAction.Add([&stops] { ++stops; });
            }
            if (core->action() && stopsBefore < 0) {
                stopsBefore = stops;
                struck = true;
            }
            if (struck && stops > stopsBefore && stopsBefore >= 0) return;
            const std::string label = game()->stateLabel();
            idle = core->action() ? 0 : idle + 1;
            if (label == "Win" || label == "Lose" || idle > 600) {
                // Over, or left waiting on a window closed behind its back: the result windows'
                // restart.
                idle = 0;
                game()->RestartScene();
            } else if (label == "Drag" || label == "Select Cueball" || label == "Take Bueball") {
                TapBallAt(GameReadyBall());
            } else if (label == "Aiming" && !core->action() && f % 30 == 0) {
                PullAndRelease();
            } else if (label == "Tilt" || label == "Offset" || label == "Offset Keyboard" || label == "Edit") {
                KE::Input::Submit(KE::InputEvent::KeyUp(KE::Key::Z));
                KE::Input::Submit(KE::InputEvent::KeyUp(KE::Key::X));
                game()->StartAiming(core->balls()->cueballIndex());
            }
            backend.RunFrames(1);
            const std::string why = Violation();
            ASSERT_TRUE(why.empty()) << GetParam() << ", after the play, frame " << f << ": " << why;
        }
        std::string controller;
        if (game() && game()->core())
            if (auto* pc = dynamic_cast<GameCore::Controllers::PlayerController*>(game()->core()->playerController()))
                controller = pc->stateLabel();
        FAIL() << GetParam() << ": no shot played after the random input; state "
               << (game() ? game()->stateLabel() : std::string(InLobby() ? "lobby" : "no game")) << ", controller "
               << controller << ", scene " << SceneLoader::currentScene();
    }

    int GameReadyBall() const {
        GameCore::Balls::BallsBase& balls = *game()->core()->balls();
        return balls.ballsOnTable().empty() ? balls.cueballIndex() : balls.ballsOnTable().front();
    }

    void TapAt(glm::vec2 at) {
        if (KE::Input::isMobilePlatform()) {
            KE::Input::Submit(KE::InputEvent::TouchDown(0, at));
            backend.RunFrames(1);
            KE::Input::Submit(KE::InputEvent::TouchUp(0, at));
        } else {
            KE::Input::Submit(KE::InputEvent::MouseMove(at));
            backend.RunFrames(1);
            KE::Input::Submit(KE::InputEvent::MouseDown(0));
            backend.RunFrames(1);
            KE::Input::Submit(KE::InputEvent::MouseUp(0));
        }
    }

    void TapBallAt(int index) {
        KE::Camera* camera = KE::Camera::main();
        if (!camera) return;
        const glm::vec3 world = game()->core()->balls()->ball(index).body().position() * GameCore::Core::KORVU_WORLD_SCALE;
        TapAt(glm::vec2(camera->WorldToScreenPoint(world)));
    }

    // The cue pressed, pulled back 300 mm and let go (3 mm per pixel of mouse or finger).
    void PullAndRelease() {
        glm::vec2 at{20.0f, 700.0f};
        const bool touch = KE::Input::isMobilePlatform();
        KE::Input::Submit(touch ? KE::InputEvent::TouchDown(0, at) : KE::InputEvent::MouseMove(at));
        if (!touch) KE::Input::Submit(KE::InputEvent::MouseDown(0));
        backend.RunFrames(1);
        if (!GameReady()) return;  // the press reached a button that left the game
        if (GameCore::Cue::CueBase* cue = game()->core()->cue()) cue->OnDown();
        at.y -= 100.0f;
        KE::Input::Submit(touch ? KE::InputEvent::TouchMove(0, at) : KE::InputEvent::MouseMove(at));
        backend.RunFrames(1);
        KE::Input::Submit(touch ? KE::InputEvent::TouchUp(0, at) : KE::InputEvent::MouseUp(0));
    }

    fs::path dir;
    KE::HeadlessBackend backend;
    KE::HeadlessAudio audio;
    size_t _linesSeen = 0;
    KE::ObjectRef<GameCore::Core> _rolling;  // the core whose shot ran on the last check
    glm::vec3 _savedView{0.0f};
};

TEST_P(MonkeyTest, RandomPlayNeverBreaksTheGame) {
    Start();
    if (HasFatalFailure()) return;
    MonkeyInput monkey(GetParam().seed, GetParam().playPercent);
    Play(monkey, GetParam().frames);
    if (HasFatalFailure()) return;
    PlayAShot(monkey);
}

// Each scene with mouse and with touch, wild (0) or mostly playing on (70). A changed input
// generator plays other input for every seed: the faults these seeds once found have tests of
// their own (a scene reloaded while the cue slides in, the quest's tutorial window, input beyond
// what a float holds).
const MonkeyCase kCases[] = {
    {"TrainingGameScene", false, 1, 0, 3000},  // once: freed memory read when the scene was reloaded
    {"TrainingGameScene", true, 2, 70, 3000},
    {"PVEGameScene", false, 3, 70, 3000},
    {"PVEGameScene", true, 4, 0, 3000},
    {"PVEGameScene", true, 161, 40, 3000},
    {"GoalGameLevel_05", false, 5, 70, 3000},  // once: the level waited for good after its first window
    {"GoalGameLevel_05", false, 174, 0, 3000},
    {"GoalGameLevel_05", true, 206, 80, 3000},
    {"GoalGameLevel_17", true, 6, 0, 3000},  // once: as seed 5
    {"GoalGameLevel_29", false, 9, 40, 3000},
    {"LobbyScene", false, 7, 0, 3000},
    {"LobbyScene", true, 8, 70, 3000},
};

INSTANTIATE_TEST_SUITE_P(Scenes, MonkeyTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = std::string(info.param.scene) + (info.param.touch ? "_touch_" : "_mouse_") +
                       std::to_string(info.param.seed);
    return name;
});

}  // namespace
}  // namespace KorvuTest
