// A game scene freed while its animations run: the cue's slide completes as its object goes, and
// what that completion asks of the game (the aiming hint's thickness asks whether the top view is
// on) must not reach scene objects freed before it in the same pass.
#include "TrainingFixture.h"

namespace KorvuTest {
namespace {

class SceneTeardownTest : public TrainingFixture {};

TEST_F(SceneTeardownTest, TheSceneCanBeReloadedWhileTheCueSlidesIn) {
    for (int framesIntoTheSlide : {1, 5, 20}) {
        SCOPED_TRACE(framesIntoTheSlide);
        StartTraining();
        TapBall(balls().cueballIndex());
        ASSERT_TRUE(backend.RunUntil([&] { return game()->stateLabel() == "To Aiming"; }, 60)) << game()->stateLabel();
        ASSERT_TRUE(backend.RunUntil([&] { return core().cue()->visible(); }, 600));
        backend.RunFrames(framesIntoTheSlide);
        ASSERT_NE(Engine::SceneManager::LoadScene(Game::TrainingGameScene::kName), nullptr);
        backend.RunFrames(2);
        ASSERT_TRUE(WaitLabel("Drag")) << (game() ? game()->stateLabel() : std::string("no game"));
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace KorvuTest
