/*
 * Attaches the quest counters to the root of a training game's own interface and checks them from
 * two sides: counts go in through the returned panel, while texts and scales are read back from
 * widgets found by name. Both pulses start together and the waits accumulate, so the scale checks
 * hold only in this order.
 */
#include <string>

#include "engine/ui/Widgets.h"
#include "gamebase/TrainingFixture.h"
#include "gameui/GoalInfoPanel.h"
#include "gameui/TrainingGameUIManager.h"

namespace KorvuTest {
namespace {

// The quest counters on a running game's interface: the texts follow the counts, and each picture
// pulses from and back to its own size.
class GoalInfoPanelTest : public TrainingFixture {
protected:
    void SetUp() override {
        TrainingFixture::SetUp();
        // Must run before StartTraining, since the test needs the interface the scene builds
        // itself for its cast to GameBaseUIManager.
        Game::TrainingGameScene::SetInterface(nullptr);
    }
    static std::string TextOf(Engine::GameObject* obj) { return obj->GetComponent<Engine::Text>()->text(); }
};

TEST_F(GoalInfoPanelTest, CountsShowAndThePicturesPulse) {
    StartTraining();
    auto* manager = dynamic_cast<Game::UI::GameBaseUIManager*>(game()->gameUIManageer());
    ASSERT_NE(manager, nullptr);
    Engine::GameObject* root = manager->root();
    ASSERT_NE(root, nullptr);
    const Game::UI::GoalInfoPanel panel = Game::UI::MakeGoalInfoPanel(root, {0.0f, 1.0f}, {300.0f, -300.0f});
    Engine::GameObject* plate = root->FindChild("GoalInfoPanel");
    ASSERT_NE(plate, nullptr);

    struct Counts {
        int lives, potted, total;
        const char *livesText, *ballsText;
    };
    for (const Counts& c : {Counts{10, 0, 15, "10", "0/15"}, Counts{3, 7, 15, "3", "7/15"}, Counts{0, 9, 9, "0", "9/9"}}) {
        panel.info->SetLivesCount(c.lives);
        // The first number is balls potted, despite the setter's name: 7 of 15 reads "7/15".
        panel.info->SetBallsLeft(c.potted, c.total);
        EXPECT_EQ(TextOf(plate->FindChild("LivesCount")), c.livesText);
        EXPECT_EQ(TextOf(plate->FindChild("BallsLeft")), c.ballsText);
    }

    Engine::Transform& heart = plate->FindChild("Heart")->transform();
    Engine::Transform& ball = plate->FindChild("Ball")->transform();
    // Compares addresses, so the scales read below belong to the very objects being pulsed.
    EXPECT_EQ(&heart, &panel.heart->transform());
    EXPECT_EQ(&ball, &panel.ball->transform());
    panel.heart->PlayHeartDecrease();
    panel.ball->PlayBall();
    backend.RunSeconds(0.3f);
    EXPECT_NEAR(ball.localScale().x, 2.0f, 0.05f);
    // 0.3 + 0.45 puts the heart check 0.75 s into its pulse; the final checks come at 1.75 s.
    backend.RunSeconds(0.45f);
    EXPECT_LT(heart.localScale().x, 0.05f);  // gone with the lost life
    backend.RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(heart.localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(ball.localScale().x, 1.0f);
}

}  // namespace
}  // namespace KorvuTest
