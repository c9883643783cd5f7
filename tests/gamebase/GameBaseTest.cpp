#include <algorithm>
#include <cmath>
#include <string>

#include "TrainingFixture.h"
#include "engine/Templates.h"
#include "game/location/LocationBuilder.h"
#include "game/location/LocationController.h"
#include "scenes/LocationScenes.h"
#include "engine/Time.h"

namespace KorvuTest {
namespace {

class GameBaseTest : public TrainingFixture {};

// Whole seconds of play, truncated.
TEST_F(GameBaseTest, PlayTimeCountsWholeSecondsSinceTheStart) {
    StartTraining();
    const float started = game()->startTime();
    struct Case {
        float at;
        int expected;
    };
    for (const Case c : {Case{1.5f, 1}, Case{59.9f, 59}}) {
        SCOPED_TRACE(c.at);
        backend.RunUntil([&] { return Engine::Time::time() - started >= c.at; }, 60 * 61);
        EXPECT_EQ(game()->playTime(), c.expected);
    }
}

// The top view: the top camera on, the choice stored, the controller aiming from it, and the
// view-mode hint shown until the player has changed the view once.
TEST_F(GameBaseTest, TopViewSwitchesTheCameraAndStoresTheChoice) {
    struct HintUI : RecordingUI {
        int hints = 0;
        void ShowViewModeHint() override { ++hints; }
    };
    struct Case {
        bool onceChanged;
        int hints;
    };
    for (const Case c : {Case{false, 2}, Case{true, 0}}) {
        SCOPED_TRACE(c.onceChanged);
        SetUp();
        HintUI hintUI;
        Game::TrainingGameScene::SetInterface(&hintUI);
        Managers::Settings::setViewOnceChanged(c.onceChanged);
        StartTraining();
        ConfirmBreakPlacement();
        EXPECT_FALSE(game()->topViewIsActive());
        game()->setTopViewIsActive(true);
        EXPECT_TRUE(game()->topViewIsActive());
        EXPECT_TRUE(game()->cameraTopObject()->activeSelf());
        EXPECT_TRUE(Managers::Settings::topViewActive());
        EXPECT_TRUE(controller().topView());
        EXPECT_EQ(controller().game().cameraTop(), game()->cameraTop());
        game()->setTopViewIsActive(false);
        EXPECT_FALSE(game()->cameraTopObject()->activeSelf());
        EXPECT_FALSE(Managers::Settings::topViewActive());
        EXPECT_EQ(hintUI.hints, c.hints);
        TearDown();
    }
}

// The game is the controller's game view and hands out its core's ball set while it runs, and
// nothing keeps it once the scene has gone.
TEST_F(GameBaseTest, SeamsPointAtTheRunningGameAndAreReleasedWithIt) {
    StartTraining();
    EXPECT_EQ(&controller().game(), static_cast<GameCore::Controllers::ControllerGameView*>(game()));
    EXPECT_EQ(game()->balls(), &balls());
    EXPECT_NE(game()->cueContainer(), nullptr);
    // The cue and the hints hang under it.
    EXPECT_GE(game()->cueContainer()->transform().childCount(), 2);

    Engine::SceneRegistry::Add("Empty", [](Engine::Scene&) {});
    Engine::SceneManager::LoadScene("Empty");
    backend.RunFrames(2);
    EXPECT_EQ(GameBase::instance(), nullptr);
}

// The game plays at 60 frames per second on the game's quality levels (3 above the lobby's).
TEST_F(GameBaseTest, StartUpAsksForSixtyFramesAndTheGameQualityLevel) {
    for (int quality : {0, 2}) {
        SCOPED_TRACE(quality);
        SetUp();
        Managers::Settings::setGraphicsQuality(quality);
        StartTraining();
        EXPECT_EQ(Engine::Time::targetFrameRate(), 60);
        EXPECT_EQ(Engine::Application::qualityLevel(), quality + 3);
        TearDown();
    }
}

// Choosing and taking a ball: the tapped ball comes back through the state's callback, with the
// interface told which screen to show.
TEST_F(GameBaseTest, SelectAndTakeStatesReportTheTappedBall) {
    struct StatesUI : RecordingUI {
        int takes = 0;
        void TakeBall() override { ++takes; }
    };
    StatesUI statesUI;
    Game::TrainingGameScene::SetInterface(&statesUI);
    StartTraining();
    // From the overview of the break placement, the cue hidden.

    struct Case {
        Game::GameBaseState* (GameBase::*state)() const;
        const char* label;
    };
    for (const Case c : {Case{&GameBase::SelectCueballState, "Select Cueball"}, Case{&GameBase::TakeBallState, "Take Bueball"}}) {
        SCOPED_TRACE(c.label);
        int reported = -1;
        game()->ChangeState((game()->*c.state)(), Game::CallbackSelectCueballComplete([&](int i) { reported = i; }));
        EXPECT_EQ(game()->stateLabel(), c.label);
        // The cue ball: nearest the camera, hidden by no other ball.
        const int tapped = balls().cueballIndex();
        TapBall(tapped);
        EXPECT_EQ(reported, tapped);
        EXPECT_EQ(balls().currentState(), balls().IdleState());
    }
    EXPECT_EQ(statesUI.takes, 1);
    EXPECT_EQ(std::count(statesUI.calls.begin(), statesUI.calls.end(), "SelectCueball"), 1);
}

// Foul, win and lose show their screens; a win carries its stars.
TEST_F(GameBaseTest, ResultStatesShowTheirScreens) {
    struct ResultUI : RecordingUI {
        void Foul() override { calls.push_back("Foul"); }
        void Win(int stars) override { calls.push_back("Win " + std::to_string(stars)); }
        void Lose() override { calls.push_back("Lose"); }
    };
    ResultUI resultUI;
    Game::TrainingGameScene::SetInterface(&resultUI);
    StartTraining();
    game()->ChangeState(game()->FoulState());
    EXPECT_EQ(game()->stateLabel(), "Foul");
    EXPECT_EQ(resultUI.calls.back(), "Foul");
    game()->ChangeState(game()->WinState(), 3);
    EXPECT_EQ(game()->stateLabel(), "Win");
    EXPECT_EQ(resultUI.calls.back(), "Win 3");
    game()->ChangeState(game()->LoseState());
    EXPECT_EQ(game()->stateLabel(), "Lose");
    EXPECT_EQ(resultUI.calls.back(), "Lose");
    EXPECT_TRUE(game()->LoseState()->stateEntered());
    EXPECT_FALSE(game()->WinState()->stateEntered());
}

// Without the ball template the core cannot be built: the error names why, the game does not
// start, and its keys and buttons do nothing.
TEST_F(GameBaseTest, MissingBallTemplateKeepsTheGameFromStarting) {
    Engine::Templates::Unregister(GameCore::Balls::BallsBase::BALL_PREFAB);
    ASSERT_NE(Engine::SceneManager::LoadScene(Game::TrainingGameScene::kName), nullptr);
    backend.RunFrames(3);
    ASSERT_NE(game(), nullptr);
    EXPECT_FALSE(game()->started());
    EXPECT_TRUE(Engine::Debug::HasLineContaining("GameBase: the game cannot start"));
    EXPECT_EQ(game()->currentState(), nullptr);
    Key(Engine::Key::B);
    game()->EditBalls();
    game()->Check();
    EXPECT_FALSE(game()->OnOffsetModeToggle());
    EXPECT_EQ(game()->timeBacksLeft(), 3);
    EXPECT_FALSE(Engine::Debug::HasLineContaining("TrainingGame: OnCoreReady"));
}

// With the room already loaded (it stays for the whole run) the game uses it, its camera gives
// way to the game's while the game runs and comes back when the game scene goes.
TEST_F(GameBaseTest, PersistentRoomLendsItsTableAndGetsItsCameraBack) {
    Game::Location::RegisterLocationScenes();
    ASSERT_NE(Engine::SceneManager::LoadScene(Game::Location::kDefaultLocationScene), nullptr);
    backend.RunFrames(1);
    Game::LocationController* room = Game::LocationController::instance();
    ASSERT_NE(room, nullptr);
    Engine::Camera* roomCamera = room->gameObject()->FindChild(Game::Location::kMainCamera)->GetComponent<Engine::Camera>();
    ASSERT_NE(roomCamera, nullptr);

    ASSERT_NE(Engine::SceneManager::LoadScene(Game::TrainingGameScene::kName, Engine::LoadSceneMode::Additive), nullptr);
    ASSERT_TRUE(WaitLabel("Drag", 600));
    EXPECT_EQ(Game::LocationController::instance(), room);
    EXPECT_FALSE(roomCamera->enabled());
    EXPECT_EQ(Engine::Camera::main(), game()->cameraMain()->GetComponent<Engine::Camera>());
    EXPECT_NE(Engine::Camera::main()->gameObject()->GetComponent<GameCore::Controllers::PlayerController>(), nullptr);

    ASSERT_TRUE(Engine::SceneManager::UnloadScene(Game::TrainingGameScene::kName));
    backend.RunFrames(2);
    EXPECT_EQ(GameBase::instance(), nullptr);
    EXPECT_TRUE(roomCamera->enabled());
    EXPECT_EQ(Engine::Camera::main(), roomCamera);
}

// The game's own sounds from its sound manager: the rack shuffle when the game starts (replacing
// what the source played), the chalk as a one-shot; a racked ball is an interface sound.
TEST_F(GameBaseTest, GameSoundsPlayFromTheGameObject) {
    auto playedFrom = [&](const std::string& folderAndStem, bool oneShot) {
        int n = 0;
        for (const auto& p : audio.played())
            if (p.clip.find(folderAndStem) != std::string::npos &&
                (p.source == "GameSoundManager" || folderAndStem.find("/UI/") != std::string::npos) &&
                p.oneShot == oneShot)
                ++n;
        return n;
    };
    StartTraining();
    EXPECT_EQ(playedFrom("Audio/Game/rack_shuffle_", false), 1);
    EXPECT_EQ(playedFrom("Audio/Game/chalk_", true), 0);
    game()->OnChalkUsed();
    backend.RunFrames(1);
    EXPECT_EQ(playedFrom("Audio/Game/chalk_", true), 1);
    game()->EditBalls();
    ASSERT_TRUE(WaitLabel("Edit"));
    TapBall(balls().cueballIndex());
    backend.RunFrames(1);
    EXPECT_EQ(playedFrom("Audio/UI/ball_racked", true), 1);
}

// B before the first strike rewinds to the start layout and aims at the cue ball.
TEST_F(GameBaseTest, TimeBackBeforeTheFirstStrikeRestoresTheStart) {
    StartTraining();
    const auto start = Positions();
    Key(Engine::Key::B);
    EXPECT_EQ(game()->currentState(), game()->AimingState());
    EXPECT_EQ(Positions(), start);
    const glm::vec3 eye = controller().cameraPositionInKorvuUnits();
    EXPECT_TRUE(std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z));
    EXPECT_GT(eye.y, 0.0f);
}

}  // namespace
}  // namespace KorvuTest
