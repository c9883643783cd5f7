// The replay scene as `--replay FILE` starts it: through the start-up scenes, the shot played in
// the room on its own table, the controls, and the room and the settings as they were after.
#include <filesystem>

#include "LaidOutShot.h"
#include "core/CorePrefabs.h"
#include "cue/CuePrefabs.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/SceneRegistry.h"
#include "engine/ui/Widgets.h"
#include "game/location/LocationController.h"
#include "replay/ShotFile.h"
#include "replay/ShotReplay.h"
#include "scenes/ReplayControls.h"
#include "scenes/ReplayScene.h"
#include "support/StartUpFixture.h"

namespace KorvuTest {
namespace {

namespace KE = Korvu::Engine;
using namespace Korvu::Replay;
using Korvu::Game::LocationController;

// Holds the shot in ReplayScene's static state, which outlives a single test, so TearDown clears
// it and the test without a shot really starts with none. Shot() plays its layout headless on a
// separate table first, and that result is the recorded end the scene's own play is compared with.
class ReplaySceneTest : public StartUpFixture {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        ReplayScene::Register();
        Korvu::GameCore::Balls::CorePrefabs::Register();
        Korvu::GameCore::Cue::CuePrefabs::Register();
    }
    void TearDown() override {
        ReplayScene::ClearShot();
        StartUpFixture::TearDown();
    }

    // A shot on the 12-foot table with its recorded end, read back from its file.
    ShotRecord Shot() {
        // Ball 0 is aimed at the centre of ball 1, so the stroke is a full hit, and the two other
        // balls lie off that line.
        LaidOutShot laid;
        laid.balls = {{-200.0f, -900.0f}, {0.0f, 400.0f}, {150.0f, 700.0f}, {-300.0f, 200.0f}};
        laid.aimAt = {0.0f, 400.0f};
        laid.power = 0.7f;
        ShotRecord shot = laid.Record();
        shot.mode = "training";
        // Played from the same layout as the record, with mode as the one difference, so the end
        // stored here belongs to this very stroke.
        const auto table = laid.Play();
        shot.end = table->Layout();
        const std::string path = (dir / "shot.json").string();
        EXPECT_TRUE(WriteShotFile(path, shot));
        ShotRecord read;
        std::string error;
        EXPECT_TRUE(ReadShotFile(path, read, error)) << error;
        return read;
    }

    // Looked up anew on each call and null until the scene has made its object, which is why the
    // waits below test the result before using it.
    ReplayControls* controls() const {
        KE::GameObject* obj = KE::GameObject::Find(ReplayScene::kObject);
        return obj ? obj->GetComponent<ReplayControls>() : nullptr;
    }
    ShotReplay* replay() const {
        KE::GameObject* obj = KE::GameObject::Find(ReplayScene::kObject);
        return obj ? obj->GetComponent<ShotReplay>() : nullptr;
    }
};

TEST_F(ReplaySceneTest, AShotFilePlaysInTheRoomAndTheControlsWork) {
    // Differs from the shot's tableSize of 1, so the checks below can tell a room that follows the
    // shot from one that follows the setting.
    Korvu::Managers::Settings::setTableSize(0);  // the player's table is the small one
    const ShotRecord shot = Shot();
    ReplayScene::SetShot(shot, (dir / "shot.json").string());
    Boot(ReplayScene::kName);
    // The order of the conditions matters: replay() is null before the object exists, and table()
    // is null until the shot has its table.
    ASSERT_TRUE(backend.RunUntil([&] { return Loaded(ReplayScene::kName) && replay() && replay()->table(); }, 600));
    // The room shows the shot's table without the lobby's rack; the setting stays the player's.
    ASSERT_NE(LocationController::instance(), nullptr);
    EXPECT_EQ(LocationController::instance()->size(), LocationController::Table12Ft);
    EXPECT_EQ(Korvu::Managers::Settings::TableSize(), 0);
    KE::GameObject* lobbyRack = LocationController::instance()->gameObject()->FindChild("Balls10ft");
    ASSERT_NE(lobbyRack, nullptr);
    EXPECT_FALSE(lobbyRack->activeInHierarchy());

    ASSERT_TRUE(backend.RunUntil([&] { return replay()->table()->rested(); }, 60 * 60));
    // One more frame after the rest, before the status line is read.
    backend.RunFrames(1);
    EXPECT_NE(controls()->status().find("as recorded"), std::string::npos) << controls()->status();
    // The drawn balls stand where the file says they ended.
    for (const EndBall& e : *shot.end) {
        // The file holds millimetres and the scene metres, so a ball recorded at z 400 must be
        // drawn at 0.4.
        KE::GameObject* ball = KE::GameObject::Find("Ball " + std::to_string(e.index));
        ASSERT_NE(ball, nullptr);
        EXPECT_FLOAT_EQ(ball->transform().position().x, e.x * 0.001f);
        EXPECT_FLOAT_EQ(ball->transform().position().z, e.z * 0.001f);
    }
    backend.RunFrames(120);
    EXPECT_TRUE(replay()->playing()) << "the scene keeps the rested table";

    // Each tap moves on from the speed the last one left, so these checks depend on their order.
    Tap("ReplayCanvas/Speed");
    EXPECT_EQ(replay()->speed(), ShotReplay::Speed::HALF);
    Tap("ReplayCanvas/Speed");
    EXPECT_EQ(replay()->speed(), ShotReplay::Speed::QUARTER);
    Tap("ReplayCanvas/Camera");
    EXPECT_EQ(replay()->cameraMode(), ShotReplay::CameraMode::TOP);
    Tap("ReplayCanvas/Again");
    EXPECT_FALSE(replay()->table()->rested());
    // The old play ran far longer, so a low count shows a fresh start; the bound leaves room for
    // steps taken during the tap.
    EXPECT_LT(replay()->table()->steps(), 10);
    EXPECT_EQ(replay()->speed(), ShotReplay::Speed::QUARTER);  // the choices stay
    // Checked before the tap too, so that the request below can come from Close alone.
    EXPECT_FALSE(KE::Application::quitRequested());
    Tap("ReplayCanvas/Close");
    EXPECT_TRUE(KE::Application::quitRequested());
}

TEST_F(ReplaySceneTest, WithoutAShotTheSceneSaysSo) {
    Boot(ReplayScene::kName);
    // Waits for the controls instead of a table, since without a shot there is none to wait for.
    ASSERT_TRUE(backend.RunUntil([&] { return Loaded(ReplayScene::kName) && controls(); }, 600));
    backend.RunFrames(2);
    EXPECT_TRUE(KE::Debug::HasLineContaining("no shot to play"));
    KE::GameObject* info = KE::Canvas::FindWidget("ReplayCanvas/Top/Info");
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->GetComponent<KE::Text>()->text().find("--replay FILE"), std::string::npos);
    Tap("ReplayCanvas/Close");
    EXPECT_TRUE(KE::Application::quitRequested());
}

}  // namespace
}  // namespace KorvuTest
