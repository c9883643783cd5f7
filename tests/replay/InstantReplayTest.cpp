// The in-game side: the replay of the last shot, the miss notice and the ghost of the last
// attempt, in training played headless.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "LaidOutShot.h"
#include "ReplayFixture.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/render/Renderers.h"
#include "replay/ReplaySettings.h"

namespace KorvuTest {
namespace {

using Replay::ShotReplay;

std::string Bits(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%a", static_cast<double>(f));
    return buf;
}
std::string Bits(const glm::vec3& v) { return Bits(v.x) + " " + Bits(v.y) + " " + Bits(v.z); }
std::string Bits(const glm::quat& q) { return Bits(q.w) + " " + Bits(q.x) + " " + Bits(q.y) + " " + Bits(q.z); }
std::string Bits(const GameCore::Physics::Bodies::State& s) {
    return Bits(s.position) + " | " + Bits(s.rotation) + " | " + Bits(s.linVelocity) + " | " + Bits(s.rotVelocity);
}
template <class T>
std::string List(const std::vector<T>& v) {
    std::string s;
    for (const T& x : v) s += std::to_string(x) + " ";
    return s;
}

class InstantReplayTest : public ReplayFixture {
protected:
    // Everything of the game a player or the game itself could see, one fact per line.
    std::vector<std::string> Observe() {
        std::vector<std::string> out;
        const auto add = [&](const std::string& what, const std::string& value) { out.push_back(what + ": " + value); };
        add("state", game()->stateLabel());
        add("hits", std::to_string(game()->hitCounter()));
        add("time-backs", std::to_string(game()->timeBacksLeft()));
        add("first hit", std::to_string(core().firstHitInGame()));
        add("action", std::to_string(core().action()));
        add("cue ball", std::to_string(balls().cueballIndex()));
        add("on table", List(balls().ballsOnTable()));
        add("pocket", List(balls().ballsPocket()));
        add("out", List(balls().ballsOut()));
        add("rack", List(balls().ballsRack()));
        std::string world;
        for (const auto* body : balls().bodies()) world += body->name + " ";
        add("world", world);
        for (int i = 0; i < balls().count(); ++i) {
            const auto& b = balls().ball(i);
            const auto& body = b.body();
            const std::string n = "ball " + std::to_string(i) + " ";
            add(n + "place", std::to_string(b.state()) + " " + std::to_string(b.pocketNumber()) + " " +
                                 std::to_string(b.rackNumber()));
            add(n + "flags", std::to_string(b.collided()) + std::to_string(b.marked()) + std::to_string(b.done()) +
                                 std::to_string(b.border()) + std::to_string(b.crossX()) + " " +
                                 List(std::vector<int>(b.borders().begin(), b.borders().end())));
            add(n + "current", Bits(body.currentState));
            add(n + "old", Bits(body.oldState));
            add(n + "stored", Bits(body.storedState));
            add(n + "body", std::to_string(body.classID) + " " + std::to_string(body.currentZone) + " " +
                                std::to_string(body.label) + " " + std::to_string(body.isActive) +
                                std::to_string(body.movable) + std::to_string(body.isCueball) +
                                std::to_string(body.masseMode) + std::to_string(body.justHit) + " " +
                                Bits(body.inactiveTime) + " " + std::to_string(body.impulseDenominatorCounter) + " " +
                                Bits(body.hitRestitutionCoef) + " " + std::to_string(body.lastCorrectedBounceTargetID));
            const Engine::GameObject* obj = b.gameObject();
            add(n + "object", std::to_string(obj->activeSelf()) + " " + Bits(obj->transform().position()) + " " +
                                  Bits(obj->transform().rotation()));
            if (b._shadow)
                add(n + "shadow", std::to_string(b._shadow->activeSelf()) + " " + Bits(b._shadow->transform().position()));
            if (const auto* trail = b.trailRenderer())
                add(n + "trail", std::to_string(trail->emitting()) + " " + std::to_string(trail->positionCount()));
            add(n + "collider", std::to_string(b.colliderEnabled()) + " " + Bits(b.selectionRadius()));
        }
        const auto& cue = *core().cue();
        add("cue", std::to_string(cue.visible()) + " " + Bits(cue.pan()) + " " + Bits(cue.tilt()) + " " +
                       Bits(cue.offset().x) + " " + Bits(cue.offset().y));
        add("controller", controller().stateLabel() + " " + Bits(controller().cameraPositionInKorvuUnits()) + " " +
                              Bits(controller().targetPositionInKorvuUnits()));
        Engine::Camera* main = Engine::Camera::main();
        add("main camera", main ? main->gameObject()->name() + " " + Bits(main->transform().position()) : "none");
        std::string cameras;
        for (const Engine::Camera* c : Engine::Camera::allCameras()) cameras += c->gameObject()->name() + "; ";
        add("cameras", cameras);
        add("top view", std::to_string(game()->topViewIsActive()));
        add("interface calls", std::to_string(ui.calls.size()) + " " + std::to_string(ui.timeBacksShown) + " " +
                                   std::to_string(ui.timeBackEnabled));
        add("sounds", std::to_string(audio.played().size()));
        add("notice", replay->noticeText());
        add("ghost", std::to_string(replay->ghost().has_value()));
        // Every file the game keeps: the shots, the analytics lines, the progress.
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(dataDir, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            std::ifstream in(it->path(), std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            add("file " + it->path().lexically_relative(dataDir).string(), std::to_string(std::hash<std::string>{}(s.str())));
        }
        return out;
    }

    static void ExpectSame(const std::vector<std::string>& before, const std::vector<std::string>& after) {
        ASSERT_EQ(before.size(), after.size());
        for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]);
    }

    // Frames until the replay ends by itself; -1 when it does not within `limit`.
    int FramesToEnd(int limit = 60 * 120) {
        int frames = 0;
        while (replay->replaying() && frames < limit) {
            backend.RunFrames(1);
            ++frames;
        }
        return replay->replaying() ? -1 : frames;
    }

    // A break, then a shot with side spin and draw: the last shot has pocketed or moved balls.
    void TwoShots() {
        Strike(-1.5707964f, 1.0f, {0.0f, 0.0f}, 0.0f);
        Strike(PanTowards({0.0f, 600.0f}), 0.5f, {0.4f, -0.3f}, 0.1f);
    }
};

// Played at each speed with each camera, to its own end or cut short by a touch or a key, the
// replay leaves every fact of the game as it was, and takes no number from the random source.
TEST_F(InstantReplayTest, TheReplayChangesNothingInTheGame) {
    struct Case {
        ShotReplay::Speed speed;
        ShotReplay::CameraMode camera;
        const char* endedBy;  // "itself", "touch", "click", "key"
    };
    const Case cases[] = {
        {ShotReplay::Speed::NORMAL, ShotReplay::CameraMode::FOLLOW_CUEBALL, "itself"},
        {ShotReplay::Speed::HALF, ShotReplay::CameraMode::TOP, "itself"},
        {ShotReplay::Speed::QUARTER, ShotReplay::CameraMode::FOLLOW_CUEBALL, "touch"},
        {ShotReplay::Speed::HALF, ShotReplay::CameraMode::FOLLOW_CUEBALL, "click"},
        {ShotReplay::Speed::NORMAL, ShotReplay::CameraMode::TOP, "key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("ended by ") + c.endedBy);
        for (const bool replayed : {false, true}) {
            SetUp();
            StartAt(1);
            TwoShots();
            ASSERT_TRUE(replay->CanReplay());
            const auto before = Observe();
            int frames = 0;
            if (replayed) {
                ASSERT_TRUE(replay->StartReplay(c.speed, c.camera));
                EXPECT_TRUE(replay->replaying());
                backend.RunFrames(20);
                // The replay's camera shows it, and the balls stand where the shot had them.
                ASSERT_NE(Engine::Camera::main(), nullptr);
                EXPECT_EQ(Engine::Camera::main()->gameObject()->name(), ShotReplay::CAMERA);
                EXPECT_EQ(Engine::Camera::allCameras().size(), 1u);
                EXPECT_NE(Observe(), before);
                if (std::string(c.endedBy) == "itself") {
                    frames = FramesToEnd();
                    EXPECT_GT(frames, 0);
                } else {
                    if (std::string(c.endedBy) == "touch") {
                        Frame(Engine::InputEvent::TouchDown(0, {600.0f, 300.0f}));
                        Frame(Engine::InputEvent::TouchUp(0, {600.0f, 300.0f}));
                    } else if (std::string(c.endedBy) == "click") {
                        Frame(Engine::InputEvent::MouseMove({640.0f, 360.0f}));
                        Frame(Engine::InputEvent::MouseDown(0));
                        Frame(Engine::InputEvent::MouseUp(0));
                    } else {
                        Key(Engine::Key::Space);
                    }
                    EXPECT_FALSE(replay->replaying());
                }
                backend.RunFrames(2);
                ExpectSame(before, Observe());
            }
            // The number the random source gives next, to compare with the game left alone as long.
            static uint32_t untouched = 0;
            const uint32_t next = Engine::Random::NextU32();
            if (!replayed)
                untouched = next;
            else
                EXPECT_EQ(next, untouched);
            TearDown();
        }
    }
}

// Half speed takes twice the frames of normal speed, a quarter four times: the replay's clock is
// scaled, each step stays 1/300 s, and the shot ends the same.
TEST_F(InstantReplayTest, SlowerSpeedsStretchTheSameShot) {
    StartAt(0);
    TwoShots();
    int frames[3] = {0, 0, 0};
    std::vector<Replay::EndBall> ends[3];
    const ShotReplay::Speed speeds[3] = {ShotReplay::Speed::NORMAL, ShotReplay::Speed::HALF, ShotReplay::Speed::QUARTER};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(replay->StartReplay(speeds[i], ShotReplay::CameraMode::TOP));
        replay->player()->holdAtRest = -1.0f;
        while (!replay->player()->table()->rested() && frames[i] < 60 * 300) {
            backend.RunFrames(1);
            ++frames[i];
        }
        ends[i] = replay->player()->table()->Layout();
        replay->EndReplay();
    }
    const int steps = static_cast<int>(replay->recorder()->lastShot()->frameSteps.size());
    EXPECT_NEAR(frames[0], steps, 1);
    EXPECT_NEAR(frames[1], 2 * frames[0], 2);
    EXPECT_NEAR(frames[2], 4 * frames[0], 4);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Replay::EndDifferences(ends[i], *replay->recorder()->lastShot()->end).empty());
}

// No replay before a shot, none while the balls run; a strike ends one that plays.
TEST_F(InstantReplayTest, AReplayNeedsARestedShotAndEndsAtTheNextStrike) {
    StartAt(0);
    EXPECT_FALSE(replay->CanReplay());
    EXPECT_FALSE(replay->StartReplay(ShotReplay::Speed::NORMAL, ShotReplay::CameraMode::TOP));
    game()->Hit(0.8f);
    backend.RunFrames(5);
    ASSERT_TRUE(core().action());
    EXPECT_FALSE(replay->CanReplay());
    ASSERT_TRUE(backend.RunUntil([&] { return game()->stateLabel() == "Aiming"; }, 60 * 120));
    ASSERT_TRUE(replay->StartReplay(ShotReplay::Speed::HALF, ShotReplay::CameraMode::FOLLOW_CUEBALL));
    int ended = 0;
    replay->OnReplayEnded.Add([&] { ++ended; });
    backend.RunFrames(10);
    game()->Hit(0.3f);
    EXPECT_FALSE(replay->replaying());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Engine::Camera::main()->gameObject()->name(), Game::kGameMainCamera);
}

// After a time-back the last attempt stays on the cloth: the cue's line and both balls' paths,
// drawn faintly; the next strike clears it. A second time-back keeps it, a time-back before any
// strike has none to show.
TEST_F(InstantReplayTest, TheGhostOfTheLastAttemptLivesUntilTheNextStrike) {
    StartAt(1);
    ASSERT_TRUE(game()->TimeBack());
    EXPECT_FALSE(replay->ghost().has_value());
    ASSERT_TRUE(WaitLabel("Aiming"));

    TwoShots();
    const Replay::ShotRecord shot = *replay->recorder()->lastShot();
    const Replay::ShotPaths paths = replay->recorder()->lastPaths();
    ASSERT_TRUE(game()->TimeBack());
    ASSERT_TRUE(replay->ghost().has_value());
    const Replay::LastAttemptGhost& ghost = *replay->ghost();
    const auto& c = shot.hit.cueState;
    EXPECT_EQ(ghost.cueTip, glm::vec3(c.cuePositionX, c.cuePositionY, c.cuePositionZ));
    EXPECT_NEAR(glm::distance(ghost.cueTip, ghost.cueButt), 1450.0f, 0.5f);
    EXPECT_EQ(ghost.cueball, shot.hit.cueball);
    EXPECT_EQ(ghost.objectBall, paths.FirstObjectBall());
    ASSERT_GE(ghost.objectBall, 0);
    EXPECT_EQ(ghost.cueballPath, paths.Points(shot.hit.cueball));
    EXPECT_EQ(ghost.objectBallPath, paths.Points(ghost.objectBall));
    // The paths start where the balls stood before the strike, back where the time-back put them.
    const glm::vec3 cueNow = balls().ball(shot.hit.cueball).body().position();
    EXPECT_EQ(ghost.cueballPath.front(), glm::vec2(cueNow.x, cueNow.z));

    Replay::GhostLines* lines = replay->ghostLines();
    ASSERT_TRUE(lines->shown());
    for (int i = 0; i < 3; ++i) {
        const Engine::LineRenderer* line = lines->line(i);
        EXPECT_TRUE(line->gameObject()->activeInHierarchy());
        EXPECT_LT(line->startColor().a, 0.5f);  // faint
    }
    EXPECT_EQ(lines->line(1)->positionCount(), static_cast<int>(ghost.cueballPath.size()));
    EXPECT_FLOAT_EQ(lines->line(1)->GetPosition(0).y, Replay::GhostLines::CLOTH_LIFT);

    ASSERT_TRUE(WaitLabel("Aiming"));
    ASSERT_TRUE(game()->TimeBack());  // the same shot taken back again
    ASSERT_TRUE(replay->ghost().has_value());
    EXPECT_EQ(replay->ghost()->cueballPath, ghost.cueballPath);

    ASSERT_TRUE(WaitLabel("Aiming"));
    Strike(PanTowards({0.0f, 0.0f}), 0.3f, {0.0f, 0.0f}, 0.0f);
    EXPECT_FALSE(replay->ghost().has_value());
    EXPECT_FALSE(lines->shown());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(lines->line(i)->gameObject()->activeInHierarchy());
}

// A time-back while the balls still roll keeps the attempt as far as it went.
TEST_F(InstantReplayTest, AnAttemptTakenBackWhileRollingLeavesItsPathSoFar) {
    StartAt(0);
    game()->Hit(1.0f);
    backend.RunFrames(30);
    ASSERT_TRUE(core().action());
    const size_t pointsSoFar = replay->recorder()->attemptPaths().path(0).size();
    ASSERT_TRUE(game()->TimeBack());
    ASSERT_TRUE(replay->ghost().has_value());
    EXPECT_EQ(replay->ghost()->cueballPath.size(), pointsSoFar);
    EXPECT_EQ(replay->recorder()->lastShot(), nullptr);  // it never rested
}

// The notice of a near miss in training, gone at the next strike; none with the setting off.
TEST_F(InstantReplayTest, TrainingExplainsANearMissUnlessSwitchedOff) {
    std::string error;
    auto table = GameCore::Physics::PyramidTable::Load(nullptr, 1, {}, error);
    ASSERT_NE(table, nullptr) << error;
    const LaidOutShot miss = Towards(Replay::FindPocketMouths(*table), 4, {600.0f, 1350.0f}, -7.0f, 0.0f);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "notice on" : "notice off");
        SetUp();
        Replay::ReplaySettings::setMissNotice(on);
        StartAt(1);
        EXPECT_EQ(replay->mode(), Replay::InstantReplay::TRAINING);
        int changes = 0;
        replay->OnNoticeChanged.Add([&] { ++changes; });
        LayOut(miss.balls);
        Strike(PanTowards(miss.aimAt), miss.power, {0.0f, 0.0f}, 0.0f);
        if (on) {
            EXPECT_EQ(replay->noticeText().rfind("Missed the corner pocket by ", 0), 0u) << replay->noticeText();
            EXPECT_NE(replay->noticeText().find(" mm \u2014 hit the near jaw"), std::string::npos) << replay->noticeText();
            EXPECT_EQ(changes, 1);
            game()->Hit(0.2f);
            EXPECT_EQ(replay->noticeText(), "");
            EXPECT_EQ(changes, 2);
        } else {
            EXPECT_EQ(replay->noticeText(), "");
            EXPECT_EQ(changes, 0);
        }
        TearDown();
    }
    Replay::ReplaySettings::setMissNotice(true);
}

}  // namespace
}  // namespace KorvuTest
