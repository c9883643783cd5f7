#include <algorithm>

#include "TrainingFixture.h"

namespace KorvuTest {
namespace {

class TrainingTableTest : public TrainingFixture {
protected:
    // Aiming after one real shot, with the layout before that shot.
    void AfterOneShot() {
        StartTraining();
        ConfirmBreakPlacement();
        beforeShot = Positions();
        cueballBeforeShot = balls().cueballIndex();
        ShootAndWait(300.0f);
        ASSERT_NE(Positions(), beforeShot);
    }

    bool Racked(int index) const {
        const auto& rack = balls().ballsRack();
        return std::find(rack.begin(), rack.end(), index) != rack.end();
    }

    std::vector<glm::vec3> beforeShot;
    int cueballBeforeShot = -1;
};

// B rewinds balls and cue ball to before the last strike three times; the fourth is refused
// and changes nothing; after the rewarded refill the count is back to three.
TEST_F(TrainingTableTest, KeyBTimeBacksUntilTheCountRunsOut) {
    AfterOneShot();
    for (int left = 2; left >= 0; --left) {
        SCOPED_TRACE(left);
        Key(Engine::Key::B);
        EXPECT_EQ(game()->timeBacksLeft(), left);
        EXPECT_EQ(ui.timeBacksShown, left);
        EXPECT_EQ(game()->currentState(), game()->AimingState());
        EXPECT_EQ(Positions(), beforeShot);
        EXPECT_EQ(balls().cueballIndex(), cueballBeforeShot);
        EXPECT_TRUE(core().cue()->visible());
    }
    Engine::Debug::ClearCaptured();
    EXPECT_FALSE(game()->TimeBack());
    Key(Engine::Key::B);
    EXPECT_EQ(game()->timeBacksLeft(), 0);
    EXPECT_EQ(ui.timeBacksShown, 0);
    EXPECT_EQ(game()->currentState(), game()->AimingState());
    EXPECT_FALSE(Engine::Debug::HasLineContaining("Time Back"));

    game()->RestoreTimebacks();
    EXPECT_EQ(game()->timeBacksLeft(), 3);
    EXPECT_EQ(ui.timeBacksShown, 3);
    EXPECT_TRUE(game()->TimeBack());
    EXPECT_EQ(game()->timeBacksLeft(), 2);
}

// A time-back in the middle of a shot abandons it: no stop notification follows and the
// layout is the one before the strike.
TEST_F(TrainingTableTest, TimeBackDuringTheShotAbandonsIt) {
    StartTraining();
    ConfirmBreakPlacement();
    beforeShot = Positions();
    PullAndRelease(300.0f);
    ASSERT_TRUE(backend.RunUntil([&] { return core().action(); }, 120));
    backend.RunFrames(5);
    Key(Engine::Key::B);
    EXPECT_FALSE(core().action());
    EXPECT_EQ(Positions(), beforeShot);
    backend.RunFrames(120);
    EXPECT_EQ(stops, 0);
    // The camera's withdrawal that the strike began does not come back to the overview.
    EXPECT_EQ(game()->currentState(), game()->AimingState());
    EXPECT_EQ(game()->stateLabel(), "Aiming");
    EXPECT_EQ(controller().currentState(), controller().AimingState());
}

// Editing: a tapped ball is racked while two or more are on the table, never the last one;
// leaving the editor goes on with the next shot and lets the cue ball change at once.
TEST_F(TrainingTableTest, EditingRacksTappedBallsButNotTheLastOne) {
    StartTraining();
    ConfirmBreakPlacement();
    game()->EditBalls();
    EXPECT_EQ(game()->stateLabel(), "To Edit");
    EXPECT_FALSE(core().cue()->visible());
    ASSERT_TRUE(WaitLabel("Edit"));
    EXPECT_EQ(ui.calls.back(), "EditBalls");

    // A ball in the rack may hide behind another from the overview: the one under the pointer
    // goes.
    while (balls().ballsOnTable().size() > 1) {
        const size_t before = balls().ballsOnTable().size();
        TapBall(balls().ballsOnTable().front());
        ASSERT_EQ(balls().ballsOnTable().size(), before - 1);
        EXPECT_EQ(balls().ballsRack().size(), 16u - balls().ballsOnTable().size());
    }
    const int last = balls().ballsOnTable().front();
    TapBall(last);
    EXPECT_FALSE(Racked(last));
    EXPECT_EQ(balls().ballsOnTable(), std::vector<int>{last});

    game()->EditBalls();  // done
    EXPECT_FALSE(core().firstHitInGame());
    ASSERT_TRUE(WaitLabel("Aiming")) << game()->stateLabel();
    EXPECT_EQ(balls().cueballIndex(), last);
}

// Cancelling the edit puts the balls back where they were when editing began.
TEST_F(TrainingTableTest, EditCancelRestoresTheLayout) {
    StartTraining();
    ConfirmBreakPlacement();
    const auto layout = Positions();
    game()->EditBalls();
    ASSERT_TRUE(WaitLabel("Edit"));
    TapBall(balls().ballsOnTable().front());
    ASSERT_EQ(balls().ballsOnTable().size(), 15u);
    game()->EditBallsCancel();
    EXPECT_EQ(balls().ballsOnTable().size(), 16u);
    EXPECT_EQ(Positions(), layout);
    EXPECT_EQ(game()->currentState(), game()->EditBallsState());
}

// After a shot, potted balls go to the rack and escaped balls back on the table; a table left
// empty gets ball 0 back so play goes on.
TEST_F(TrainingTableTest, CheckRacksPottedBallsAndBringsBallZeroBackOnAnEmptyTable) {
    StartTraining();
    ConfirmBreakPlacement();
    struct Case {
        const char* name;
        std::vector<int> keep;    // on the table before the shot's end
        std::vector<int> potted;  // of those, potted
        std::vector<int> out;     // of those, off the table
        std::vector<int> expectOnTable;
    };
    const Case cases[] = {
        {"two potted, one escaped", {0, 3, 5, 9}, {3, 5}, {9}, {0, 9}},
        {"the last ball potted", {7}, {7}, {}, {0}},
        {"the last ball off the table", {12}, {}, {12}, {12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        balls().ReRack();
        for (int i = 0; i < balls().count(); ++i)
            if (std::find(c.keep.begin(), c.keep.end(), i) == c.keep.end()) balls().RackBall(i, 0);
        for (int i : c.potted) balls().PocketBall(balls().ball(i));
        for (int i : c.out) balls().OutBall(balls().ball(i));
        game()->Check();
        auto onTable = balls().ballsOnTable();
        std::sort(onTable.begin(), onTable.end());
        EXPECT_EQ(onTable, c.expectOnTable);
        EXPECT_TRUE(balls().ballsPocket().empty());
        EXPECT_TRUE(balls().ballsOut().empty());
        for (int i : c.potted) EXPECT_TRUE(Racked(i)) << i;
        ASSERT_TRUE(WaitLabel("Aiming")) << game()->stateLabel();
    }
}

// Leaving for the lobby while the lobby is not in the build says so and keeps the game; with
// the lobby in the build the game scene goes.
TEST_F(TrainingTableTest, ExitNeedsTheLobbyInTheBuild) {
    for (bool lobbyInBuild : {false, true}) {
        SCOPED_TRACE(lobbyInBuild ? "lobby in the build" : "no lobby");
        SetUp();
        if (lobbyInBuild) Engine::SceneRegistry::Add("LobbyScene", [](Engine::Scene&) {});
        StartTraining();
        TrainingGame* running = game();
        Engine::Debug::ClearCaptured();
        EXPECT_EQ(running->Exit(), lobbyInBuild);
        backend.RunFrames(2);
        const bool errorLogged = Engine::Debug::HasLineContaining("\"LobbyScene\" is not in the build");
        EXPECT_EQ(errorLogged, !lobbyInBuild);
        if (lobbyInBuild) {
            EXPECT_EQ(GameBase::instance(), nullptr);
            EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "LobbyScene");
        } else {
            EXPECT_EQ(GameBase::instance(), running);
            EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), Game::TrainingGameScene::kName);
            EXPECT_EQ(running->currentState(), running->DragState());
        }
        TearDown();
    }
}

// Rerack and restart load the training scene afresh: a new game with a full rack.
TEST_F(TrainingTableTest, RerackAndRestartStartAFreshGame) {
    for (bool rerack : {true, false}) {
        SCOPED_TRACE(rerack ? "rerack" : "restart");
        SetUp();
        StartTraining();
        game()->EditBalls();
        ASSERT_TRUE(WaitLabel("Edit"));
        TapBall(balls().ballsOnTable().front());
        const uint64_t old = game()->instanceId();
        EXPECT_TRUE(rerack ? game()->Rerack() : game()->RestartScene());
        ASSERT_TRUE(backend.RunUntil([&] { return game() && game()->instanceId() != old && game()->stateLabel() == "Drag"; }, 600));
        EXPECT_EQ(balls().ballsOnTable().size(), 16u);
        EXPECT_EQ(game()->timeBacksLeft(), 3);
        TearDown();
    }
}

}  // namespace
}  // namespace KorvuTest
