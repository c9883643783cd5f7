// Which games write their shots and explain their misses: a bare game core told what kind of game
// it plays, as each mode tells it.
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "LaidOutShot.h"
#include "core/BallsBase.h"
#include "core/Core.h"
#include "cue/CueBase.h"
#include "cue/CueFactory.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/LastGameInfo.h"
#include "replay/InstantReplay.h"
#include "replay/ShotArchive.h"
#include "replay/ShotFile.h"
#include "support/HeadlessGameStart.h"
#include "support/TempFolder.h"

namespace KorvuTest {
namespace {

using namespace Korvu;
using Replay::InstantReplay;

// Plays the same near miss once in each of four game modes and checks what the replay keeps of it.
// Each case starts from a fresh temp folder and engine, builds a core with its replay in Play,
// runs the shot to rest, then looks at the files in the archive and at the notice text. The mode
// comes from the environment flags together with the launch data, so both have to be set before
// the replay is attached.
class ShotModesTest : public ::testing::Test {
protected:
    // Also run again for each case, with a fresh folder.
    void SetUp() override {
        // The test body calls SetUp again after gtest has already called it, so the folder of that
        // earlier call has to go before `dir` is overwritten.
        RemoveDir();
        ResetForHeadlessGame(3);
        dir = MakeTempFolder("shotmodes-test");
        ASSERT_FALSE(dir.empty());
        Engine::Application::InitDataPath(dir.string());
    }
    void TearDown() override {
        Engine::Engine::ResetForTests();
        // The launch data is kept outside the fixture and would otherwise reach the next game
        // started in this process.
        Game::LastGameInfo::InitNewGame(nullptr);
        RemoveDir();
    }
    void RemoveDir() {
        RemoveTempFolder(dir);
        dir.clear();
    }

    // A core built as `env` says, its replay attached, the near miss into the far right corner
    // laid out and played to rest.
    InstantReplay* Play(bool training, bool goal, std::shared_ptr<Game::LaunchData> launch) {
        // The quest level and the tutorial pass the same two flags (training false, goal true), so
        // only the type of this launch data tells them apart.
        Game::LastGameInfo::InitNewGame(std::move(launch));
        Engine::GameObject* camera = Engine::GameObject::Create("Main Camera");
        camera->setTag(Engine::Camera::kMainCameraTag);
        camera->AddComponent<Engine::Camera>();
        Engine::GameObject* game = Engine::GameObject::Create("Game");
        auto* core = game->AddComponent<GameCore::Core>();
        core->environment().trainingGame = training;
        core->environment().goalGame = goal;
        core->environment().tableSize = 1;
        GameCore::Cue::InstallCue(core->environment());
        std::string error;
        // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
        // that return void.
        EXPECT_TRUE(core->Init(Game::GameType::PYRAMID, nullptr, nullptr, &error)) << error;
        auto* replay = game->AddComponent<InstantReplay>();
        replay->Attach(*core);

        const LaidOutShot miss = Towards(Replay::FindPocketMouths(*core->table()), 4, {600.0f, 1350.0f}, -7.0f, 0.0f);
        auto& balls = *core->balls();
        // The racked balls are cleared first, so that only balls 0 and 1 are left and nothing else
        // can disturb the miss.
        for (int i = 0; i < balls.count(); ++i) balls.ClearBall(balls.ball(i));
        for (int i = 0; i < 2; ++i)
            balls.PutonBall(i, glm::vec3(miss.balls[static_cast<size_t>(i)].x, balls.radius(), miss.balls[static_cast<size_t>(i)].y));
        balls.ChangeCueball(0);
        auto& cue = *core->cue();
        const glm::vec2 aim = glm::normalize(miss.aimAt - miss.balls[0]);
        cue.PlacePivotInKorvuUnits(balls.cueballPositionInKorvuUnits());
        // The pan is the angle of the direction opposite to the aim: an aim of (0, 1), along +z,
        // gives atan2(-1, -0) = -pi/2.
        cue.setPan(std::atan2(-aim.y, -aim.x));
        cue.setDistance(cue.instance().shootDistance());
        bool rested = false;
        // The listener is added before the hit, so the stop cannot come unnoticed. The limit on
        // the wait below makes a shot that never rests fail instead of hanging.
        core->OnPhysicStoppedAction.Add([&rested] { rested = true; });
        core->Hit(miss.power);
        EXPECT_TRUE(backend.RunUntil([&] { return rested; }, 60 * 60));
        return replay;
    }

    // One fixture object serves the whole test, so the four cases share this backend and audio;
    // only what SetUp and TearDown reset is new for each case.
    Engine::HeadlessBackend backend;
    Engine::HeadlessAudio audio;
    std::filesystem::path dir;
};

TEST_F(ShotModesTest, EveryModeButTheTutorialKeepsItsShotsAndOnlyPracticeExplainsMisses) {
    struct Case {
        const char* name;
        bool training, goal;
        std::shared_ptr<Game::LaunchData> launch;
        const char* mode;
        // `files` expects both the last-shot file and one numbered shot; `notice` expects a text
        // that explains the miss.
        bool files, notice;
    };
    const Case cases[] = {
        {"training", true, false, std::make_shared<Game::TrainingGameLaunchData>(true), InstantReplay::TRAINING, true, true},
        {"quest level", false, true, std::make_shared<Game::GoalGameLaunchData>(0, 3, true), InstantReplay::QUEST, true, true},
        {"tutorial", false, true, std::make_shared<Game::TutorialGameLaunchData>(0, true), InstantReplay::TUTORIAL, false, false},
        {"match", false, false, std::make_shared<Game::PVEGameLaunchData>(true), InstantReplay::MATCH, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        InstantReplay* replay = Play(c.training, c.goal, c.launch);
        EXPECT_EQ(replay->mode(), c.mode);
        // The recorder holds the shot in the tutorial too, so a missing file there means it was
        // not written, not that nothing was recorded.
        ASSERT_NE(replay->recorder()->lastShot(), nullptr);
        EXPECT_EQ(std::filesystem::exists(Replay::ShotArchive().lastPath()), c.files);
        // Exactly one numbered shot also proves that the folder was fresh: a file left by the case
        // before would make it two.
        EXPECT_EQ(Replay::ShotArchive().Numbered().size(), c.files ? 1u : 0u);
        if (c.files) {
            Replay::ShotRecord shot;
            std::string error;
            ASSERT_TRUE(Replay::ReadShotFile(Replay::ShotArchive().lastPath(), shot, error)) << error;
            EXPECT_EQ(shot.mode, c.mode);
            EXPECT_EQ(shot.questTable, c.goal);
        }
        EXPECT_EQ(!replay->noticeText().empty(), c.notice) << replay->noticeText();
        // An ASSERT that fails above leaves the loop before this call; gtest's own TearDown then
        // does the cleanup.
        TearDown();
    }
}

}  // namespace
}  // namespace KorvuTest
