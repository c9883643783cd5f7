// The replay button, its bar and the miss notice band in the games as the game starts them: boot,
// loader, the game's scene with its own interface.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "Scenes.h"
#include "core/BallsBase.h"
#include "core/Core.h"
#include "cue/CueBase.h"
#include "engine/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Canvas.h"
#include "game/ReplaySettings.h"
#include "game/base/GameBase.h"
#include "game/goal/GoalGameBase.h"
#include "game/match/TurnBasedGame.h"
#include "game/training/TrainingGame.h"
#include "gameui/MissNoticeBand.h"
#include "gameui/ReplayBar.h"
#include "gameui/ReplayButton.h"
#include "replay/InstantReplay.h"
#include "replay/PocketMouths.h"
#include "support/FolderContents.h"
#include "support/StartUpFixture.h"
#include "ui/windows/WindowsHost.h"

namespace KorvuTest {
namespace {

namespace KE = Korvu::Engine;
using Korvu::Game::GameBase;
using Korvu::Managers::Settings;
using Korvu::Replay::InstantReplay;
using Korvu::Replay::ShotReplay;
using Korvu::Game::UI::ReplayBar;

constexpr const char* kReplayButton = "GameUI/ReplayButton";
constexpr const char* kBar = "ReplayBar/Bar/";

class ReplayUITest : public StartUpFixture {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        Korvu::App::RegisterScenes();
        Korvu::App::RegisterLevelScenes();
        Korvu::App::RegisterTemplates();
        KE::Screen::SetSize(1280, 720);
    }

    // A player past the tutorial (unless `tutorial`) who breaks a match and plays in the 3D view.
    void Store(bool tutorial) {
        const nlohmann::json prefs{{Settings::KEY_TUTORIAL_COMPLETE, {{"int", tutorial ? 0 : 1}}},
                                   {Settings::KEY_TUTORIAL_COMPLETE_MSG, {{"int", 0}}},
                                   {Settings::KEY_TOP_VIEW_ACTIVE, {{"int", 0}}},
                                   {Settings::KEY_CUEBALL_AUTOSELECT, {{"int", 1}}},
                                   {Settings::KEY_PVE_BREAKER, {{"int", 0}}}};
        std::ofstream(dir / "prefs.json") << prefs.dump();
        KE::Preferences::Open((dir / "prefs.json").string());
    }

    static GameBase* game() { return GameBase::instance(); }
    static Korvu::GameCore::Core& core() { return *game()->core(); }
    static Korvu::GameCore::Balls::BallsBase& balls() { return *core().balls(); }
    static std::string Label() { return game() ? game()->stateLabel() : std::string("no game"); }

    // The scene up to the player's aim: the cue ball placed where the game put it.
    void StartIn(const std::string& scene) {
        Boot(scene);
        ASSERT_TRUE(backend.RunUntil([] { return Label() == "Drag" || Label() == "Aiming"; }, 1800)) << Label();
        if (Label() == "Drag") {
            backend.RunSeconds(0.5f);
            Tap("GameUI/DragStatePanel/CueballDragDoneButton");
        }
        ASSERT_TRUE(backend.RunUntil([] { return Label() == "Aiming"; }, 900)) << Label();
    }

    static KE::GameObject* Widget(const std::string& path) { return KE::Canvas::FindWidget(path); }
    static bool Shown(const std::string& path) {
        KE::GameObject* w = Widget(path);
        return w && w->activeInHierarchy();
    }
    static bool GameCanvasOn() {
        KE::GameObject* root = Widget("GameUI");
        return root && root->GetComponent<KE::Canvas>()->enabled();
    }

    // A strike as the player's cue gives it, and the frames until the game waits for the next.
    void StrikeAndRest(float power) {
        game()->Hit(power);
        ASSERT_TRUE(backend.RunUntil([] { return core().action(); }, 60));
        ASSERT_TRUE(backend.RunUntil([] { return !core().action(); }, 60 * 120));
    }

    // What the replay must not change: the game's counts and places, and every stored file.
    std::vector<std::string> Observe() const {
        std::vector<std::string> out{"state " + Label(), "hits " + std::to_string(game()->hitCounter()),
                                     "cue ball " + std::to_string(balls().cueballIndex())};
        if (auto* t = dynamic_cast<Korvu::Game::TrainingGame*>(game()))
            out.push_back("time-backs " + std::to_string(t->timeBacksLeft()));
        if (auto* q = dynamic_cast<Korvu::Game::GoalGames::GoalGameBase*>(game()))
            out.push_back("quest " + std::to_string(q->livesLeft()) + " lives " + std::to_string(q->score()) +
                          " points " + std::to_string(q->timeBacksLeft()) + " time-backs");
        if (auto* m = dynamic_cast<Korvu::Game::TurnBasedGame*>(game()))
            out.push_back("score " + std::to_string(m->windowsHost()->playerScore()) + ":" +
                          std::to_string(m->windowsHost()->AIScore()));
        for (int i = 0; i < balls().count(); ++i) {
            const glm::vec3 p = balls().ball(i).body().position();
            const glm::vec3 shown = balls().ball(i).gameObject()->transform().position();
            out.push_back("ball " + std::to_string(i) + " " + std::to_string(balls().ball(i).state()) + " " +
                          std::to_string(p.x) + " " + std::to_string(p.z) + " shown at " + std::to_string(shown.x) +
                          " " + std::to_string(shown.z));
        }
        for (const std::string& file : FolderContents(dir)) out.push_back(file);
        return out;
    }

    // A press on the screen away from every control: the table.
    void TouchTheTable() {
        const glm::vec2 at{KE::Screen::width() * 0.5f, KE::Screen::height() * 0.55f};
        KE::Input::Submit(KE::InputEvent::TouchDown(0, at));
        backend.RunFrames(1);
        KE::Input::Submit(KE::InputEvent::TouchUp(0, at));
        backend.RunFrames(1);
    }

    // Ball 0 sent at ball 1, which passes `wide` mm beside pocket `pocket`'s mouth; every other
    // ball off the table.
    void LayOutANearMiss(int pocket, float wide) {
        const Korvu::Replay::PocketMouths mouths = Korvu::Replay::FindPocketMouths(*core().table());
        const Korvu::Replay::PocketMouth& m = mouths[static_cast<size_t>(pocket)];
        const glm::vec2 object = m.centre - glm::normalize(m.centre) * 450.0f;
        const glm::vec2 w = glm::normalize(m.centre - object);
        const glm::vec2 target = m.centre + glm::vec2(-w.y, w.x) * wide;
        const glm::vec2 dir = glm::normalize(target - object);
        const float r = balls().radius();
        const glm::vec2 ghost = object - dir * (2.0f * r);
        const glm::vec2 cueball = ghost - dir * 350.0f;
        for (int i = 0; i < balls().count(); ++i) balls().ClearBall(balls().ball(i));
        balls().PutonBall(0, glm::vec3(cueball.x, r, cueball.y));
        balls().PutonBall(1, glm::vec3(object.x, r, object.y));
        balls().ChangeCueball(0);
        Korvu::GameCore::Cue::CueBase& cue = *core().cue();
        cue.PlacePivotInKorvuUnits(balls().cueballPositionInKorvuUnits());
        cue.setPan(std::atan2(-dir.y, -dir.x));
        cue.setTilt(0.0f);
        cue.Offset({0.0f, 0.0f});
        cue.setDistance(cue.instance().shootDistance());
    }
};

// After a shot has come to rest the button is offered in training, a match and a quest, never in
// the tutorial. Pressed, it plays the shot with the bar instead of the interface; the bar's speed
// and camera reach the replay; a touch on the table ends it; the interface and the button come
// back and nothing of the game (counts, scores, lives, time-backs, stored files) has changed.
TEST_F(ReplayUITest, TheButtonReplaysTheLastShotInEveryGameButTheTutorialAndChangesNothing) {
    struct Case {
        const char* scene;  // empty: the first start, which is the tutorial
        const char* mode;
    };
    const Case cases[] = {
        {"TrainingGameScene", InstantReplay::TRAINING},
        {"PVEGameScene", InstantReplay::MATCH},
        {"GoalGameLevel_01", InstantReplay::QUEST},
        {"", InstantReplay::TUTORIAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const bool tutorial = std::string(c.mode) == InstantReplay::TUTORIAL;
        Store(tutorial);
        StartIn(c.scene);
        ASSERT_NE(InstantReplay::instance(), nullptr);
        EXPECT_EQ(InstantReplay::instance()->mode(), c.mode);
        ASSERT_NE(Widget(kReplayButton), nullptr);
        EXPECT_FALSE(Shown(kReplayButton));  // nothing to replay yet

        game()->Hit(0.6f);
        backend.RunFrames(5);
        EXPECT_FALSE(Shown(kReplayButton));  // not while the balls run
        if (tutorial) {
            // The lesson's shot rests and its windows follow; the button never comes.
            for (int frame = 0; frame < 60 * 20; ++frame) {
                backend.RunFrames(1);
                ASSERT_FALSE(Shown(kReplayButton)) << "frame " << frame << ", " << Label();
            }
            TearDown();
            SetUp();
            continue;
        }
        // The match's computer may play next: the button comes at the player's own aim.
        ASSERT_TRUE(backend.RunUntil([] { return Shown(kReplayButton); }, 60 * 180)) << Label();
        backend.RunFrames(2);
        const std::vector<std::string> before = Observe();

        Tap(kReplayButton);
        InstantReplay& replay = *InstantReplay::instance();
        ASSERT_TRUE(backend.RunUntil([&] { return replay.replaying(); }, 60));  // after the squash
        EXPECT_FALSE(GameCanvasOn());
        EXPECT_FALSE(Shown(kReplayButton));
        ASSERT_TRUE(Shown("ReplayBar"));
        EXPECT_EQ(KE::Camera::main()->gameObject()->name(), ShotReplay::CAMERA);

        struct Press {
            const char* button;
            ShotReplay::Speed speed;
            ShotReplay::CameraMode camera;
        };
        for (const Press& p : {Press{"HalfSpeedButton", ShotReplay::Speed::HALF, ShotReplay::CameraMode::FOLLOW_CUEBALL},
                               Press{"TopCameraButton", ShotReplay::Speed::HALF, ShotReplay::CameraMode::TOP},
                               Press{"QuarterSpeedButton", ShotReplay::Speed::QUARTER, ShotReplay::CameraMode::TOP},
                               Press{"FollowCameraButton", ShotReplay::Speed::QUARTER,
                                     ShotReplay::CameraMode::FOLLOW_CUEBALL}}) {
            SCOPED_TRACE(p.button);
            Tap(std::string(kBar) + p.button);
            EXPECT_TRUE(replay.replaying());  // the bar's own presses do not end it
            EXPECT_EQ(replay.player()->speed(), p.speed);
            EXPECT_EQ(replay.player()->cameraMode(), p.camera);
        }
        backend.RunFrames(30);
        EXPECT_NE(Observe(), before);  // the balls show the shot

        TouchTheTable();
        EXPECT_FALSE(replay.replaying());
        backend.RunFrames(2);
        EXPECT_TRUE(GameCanvasOn());
        EXPECT_FALSE(Shown("ReplayBar"));
        EXPECT_TRUE(Shown(kReplayButton));
        EXPECT_EQ(Observe(), before);

        // The bar's close ends the next one the same way, which starts at the choices kept.
        Tap(kReplayButton);
        ASSERT_TRUE(backend.RunUntil([&] { return replay.replaying(); }, 60));
        EXPECT_EQ(replay.player()->speed(), ShotReplay::Speed::QUARTER);
        Tap(std::string(kBar) + "CloseButton");
        EXPECT_FALSE(replay.replaying());
        backend.RunFrames(2);
        EXPECT_TRUE(GameCanvasOn());
        EXPECT_EQ(Observe(), before);
        TearDown();
        SetUp();
    }
}

// A narrow miss of a corner pocket brings the band with its text in training and a quest, unless
// the player switched the notes off; a match explains no shot, the computer's included.
TEST_F(ReplayUITest, ANarrowMissShowsTheBandWhereTheGameExplainsShots) {
    struct Case {
        const char* scene;
        bool setting;
        bool band;
    };
    const Case cases[] = {
        {"TrainingGameScene", true, true},
        {"TrainingGameScene", false, false},
        {"GoalGameLevel_01", true, true},
        {"PVEGameScene", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.setting ? "" : ", notes off"));
        Store(false);
        Korvu::Game::ReplaySettings::setMissNotice(c.setting);
        StartIn(c.scene);
        LayOutANearMiss(4, -7.0f);
        StrikeAndRest(0.35f);
        const std::string band = std::string("GameUI/Notice/") + Korvu::Game::UI::MissNoticeBand::kName;
        if (c.band) {
            ASSERT_TRUE(backend.RunUntil([&] { return Shown(band); }, 600))
                << Label() << " [" << InstantReplay::instance()->noticeText() << "] " << Shown("GameUI/Notice");
            const std::string text = Widget(band + "/Text")->GetComponent<KE::Text>()->text();
            EXPECT_EQ(text.rfind("Missed the corner pocket by ", 0), 0u) << text;
            EXPECT_EQ(text, InstantReplay::instance()->noticeText());
            // Gone at the next strike.
            game()->Hit(0.2f);
            backend.RunFrames(1);
            EXPECT_FALSE(Shown(band));
        } else {
            // Through the computer's shot that follows in a match.
            const auto shotFiles = [&] {
                int n = 0;
                for (const auto& e : std::filesystem::directory_iterator(dir / "shots")) n += e.is_regular_file();
                return n;
            };
            const int files = shotFiles();
            for (int frame = 0; frame < 60 * 30; ++frame) {
                backend.RunFrames(1);
                ASSERT_FALSE(Shown(band)) << "frame " << frame << ", " << Label();
            }
            if (std::string(c.scene) == "PVEGameScene") {
                EXPECT_GT(shotFiles(), files);
            }
            EXPECT_EQ(InstantReplay::instance()->noticeText(), "");
        }
        TearDown();
        SetUp();
    }
}

// The time-back button leaves the taken-back attempt on the cloth: three faint lines the game's
// camera draws, in the 3D and the top view, until the next strike.
TEST_F(ReplayUITest, TheTimeBackButtonLeavesTheGhostDrawnUntilTheNextStrike) {
    Store(false);
    StartIn("TrainingGameScene");
    StrikeAndRest(0.6f);
    ASSERT_TRUE(backend.RunUntil([] { return Shown("GameUI/TrainingPanel/TimeBackButton") && Label() == "Aiming"; },
                                 900));
    Tap("GameUI/TrainingPanel/TimeBackButton");
    Korvu::Replay::GhostLines* ghost = InstantReplay::instance()->ghostLines();
    ASSERT_TRUE(backend.RunUntil([&] { return ghost->shown() && Label() == "Aiming"; }, 900)) << Label();
    const auto drawn = [&](const char* view) {
        SCOPED_TRACE(view);
        KE::Camera* camera = KE::Camera::main();
        ASSERT_NE(camera, nullptr);
        for (int i = 0; i < 3; ++i) {
            const KE::LineRenderer* line = ghost->line(i);
            EXPECT_TRUE(line->isActiveAndEnabled()) << i;
            EXPECT_GE(line->positionCount(), 2) << i;
            EXPECT_LT(line->startColor().a, 0.5f) << i;
            EXPECT_NE(camera->cullingMask() & (1u << line->gameObject()->layer()), 0u) << i;
        }
    };
    drawn("3D view");
    Tap("GameUI/Camera2DButton");
    backend.RunSeconds(1.5f);
    ASSERT_TRUE(game()->topViewIsActive());
    drawn("top view");

    StrikeAndRest(0.3f);
    EXPECT_FALSE(ghost->shown());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(ghost->line(i)->gameObject()->activeInHierarchy());
}

}  // namespace
}  // namespace KorvuTest
