// The quest interface in levels started as the game starts them: the plate, the opening card, the
// hint panels, the time-back and add-lives buttons and the top view round the plate.
#include <functional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "goalui/GoalUIFixture.h"
#include "scenes/GoalGameScene.h"
#include "support/TopViewCheck.h"

namespace KorvuTest {
namespace {

namespace KE = Korvu::Engine;
using Korvu::Game::GoalGames::GoalGameScene;

class GoalInterfaceTest : public GoalUIFixture {
protected:
    static bool Shown(const KE::ObjectRef<KE::GameObject>& panel) {
        return panel.get() && panel->activeInHierarchy();
    }
    static float Scale(const KE::Component* c) { return c->transform().localScale().x; }
    int Played(const char* clip) const { return audio.PlayCount(std::string("Audio/UI/") + clip); }
};

// Each level opens with its number, name and goal from its file on the card, the full lives, none
// of its object balls potted and three time-backs on a button that waits for the first strike;
// the card goes at the player's first touch or when play starts.
TEST_F(GoalInterfaceTest, TheLevelOpensWithItsCardAndAFullPlate) {
    struct Case {
        int number, difficulty;
        bool touch;  // else play starts without one
    };
    for (const Case c : {Case{1, 0, true}, Case{7, 3, false}}) {
        SCOPED_TRACE(c.number);
        Store(c.difficulty);
        Launch(c.number);
        const auto& level = GoalGameScene::levels().at(static_cast<size_t>(c.number - 1));
        const size_t balls = level.tables[static_cast<size_t>(c.difficulty % 2)].balls.size();
        auto& d = deps();
        ASSERT_TRUE(Shown(d.goalGameUIContainer));
        EXPECT_EQ(ui().livesText(), "8");
        EXPECT_EQ(ui().ballsText(), "0/" + std::to_string(balls - 1));
        EXPECT_EQ(ui().timeBacksText(), "3/3");
        EXPECT_FALSE(d.timeBackButton->interactable());
        for (auto* panel : {&d.addLivesInfoPanel, &d.extendAimingLinesInfoPanel, &d.timeBackInfoPanel, &d.tapPanel})
            EXPECT_FALSE(Shown(*panel)) << (*panel)->name();
        ASSERT_TRUE(d.startPanel->gameObject()->activeInHierarchy());
        EXPECT_EQ(d.startPanel->numberText(), "LEVEL " + std::to_string(c.number));
        EXPECT_EQ(d.startPanel->nameText(), level.name);
        EXPECT_EQ(d.startPanel->goalText(), level.goal);
        // The first count of the scene shows no animation.
        EXPECT_EQ(Scale(d.heart.get()), 1.0f);
        EXPECT_EQ(Played("lives_lost.wav") + Played("balls_counted.wav"), 0);

        backend.RunFrames(30);
        ASSERT_TRUE(d.startPanel->gameObject()->activeSelf());
        if (c.touch) {
            KE::Input::Submit(KE::InputEvent::MouseMove({640.0f, 200.0f}));
            KE::Input::Submit(KE::InputEvent::MouseDown(0));
            backend.RunFrames(1);
            KE::Input::Submit(KE::InputEvent::MouseUp(0));
        } else {
            game()->OnCuebalPlaced();
            ASSERT_TRUE(WaitLabel("Aiming"));
        }
        EXPECT_TRUE(backend.RunUntil([&] { return !d.startPanel->gameObject()->activeSelf(); }, 60));
        TearDown();
        SetUp();
    }
}

// Losing lives offers one hint panel at 7 (take the shot back), at 6 with aiming hints (the long
// line) and at 4 (one more life), each while its counter of scenes so far is at most 2; the
// add-lives and long-line panels at most once per scene.
TEST_F(GoalInterfaceTest, LostLivesOfferTheHintPanelsInAFewScenesOnly) {
    using D = Korvu::Game::UI::GoalGameUIDependencies;
    struct Case {
        const char* name;
        int difficulty;
        const char* counterKey;
        int counterBefore;
        std::vector<int> losses;  // lives taken one call after another
        KE::ObjectRef<KE::GameObject> D::*panel;
        bool offered;
    };
    const char* timeBack = Settings::KEY_TUTORIAL_TIMEBACK_SHOWED_COUNT;
    const char* extend = Settings::KEY_TUTORIAL_EXTEND_AIMING_LINES_SHOWED_COUNT;
    const char* addLives = Settings::KEY_TUTORIAL_ADD_LIVES_SHOWED_COUNT;
    const Case cases[] = {
        {"8 to 7", 0, timeBack, 0, {1}, &D::timeBackInfoPanel, true},
        {"8 to 7, third scene", 0, timeBack, 2, {1}, &D::timeBackInfoPanel, true},
        {"8 to 7, offered thrice", 0, timeBack, 3, {1}, &D::timeBackInfoPanel, false},
        {"8 to 6 with hints", 0, extend, 0, {2}, &D::extendAimingLinesInfoPanel, true},
        {"8 to 6 without hints", 2, extend, 0, {2}, &D::extendAimingLinesInfoPanel, false},
        {"8 to 6, offered thrice", 1, extend, 3, {2}, &D::extendAimingLinesInfoPanel, false},
        {"8 to 4", 3, addLives, 0, {4}, &D::addLivesInfoPanel, true},
        {"8 to 4, offered thrice", 3, addLives, 3, {4}, &D::addLivesInfoPanel, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.difficulty, {{c.counterKey, {{"int", c.counterBefore}}}});
        Launch();
        for (int loss : c.losses) game()->DecreaseLive(loss);
        EXPECT_EQ(Shown(deps().*c.panel), c.offered);
        Korvu::Engine::Preferences::Open((dir / "prefs.json").string());
        EXPECT_EQ(Korvu::Engine::Preferences::GetInt(c.counterKey, -1), c.counterBefore + (c.offered ? 1 : 0))
            << "the offer is counted in the stored settings at once";
        TearDown();
        SetUp();
    }
}

// A second fall to 4 lives in the same scene offers no second add-lives panel; the heart shrinks
// for every life lost with the loss sound, and beats for a life won or a count that stays.
TEST_F(GoalInterfaceTest, TheHeartFollowsTheLivesAndTheAddLivesPanelComesOncePerScene) {
    Store(0);
    Launch();
    auto& d = deps();
    game()->DecreaseLive(4);
    ASSERT_TRUE(Shown(d.addLivesInfoPanel));
    EXPECT_EQ(Played("lives_lost.wav"), 1);
    backend.RunFrames(20);
    EXPECT_LT(Scale(d.heart.get()), 1.0f) << "the heart shrinks away";
    backend.RunFrames(120);
    EXPECT_EQ(Scale(d.heart.get()), 1.0f);

    ui().OnAddLivesPressed();
    EXPECT_FALSE(Shown(d.addLivesInfoPanel));
    EXPECT_EQ(TopWindowName(), "AddLivesWindow");
    WindowManager::CloseAllWindows();

    struct Step {
        std::function<void()> act;
        int lives;
        bool beats;  // or shrinks
    };
    const Step steps[] = {
        {[] { game()->IncreaseLive(); }, 5, true},
        {[] { game()->DecreaseLive(1); }, 4, false},
        {[] { game()->DecreaseLive(0); }, 4, true},
    };
    for (const Step& s : steps) {
        const int counted = Played("balls_counted.wav");
        s.act();
        EXPECT_EQ(ui().livesText(), std::to_string(s.lives));
        EXPECT_FALSE(Shown(d.addLivesInfoPanel));
        backend.RunFrames(30);
        if (s.beats)
            EXPECT_GT(Scale(d.heart.get()), 1.0f);
        else
            EXPECT_LT(Scale(d.heart.get()), 1.0f);
        EXPECT_EQ(Played("balls_counted.wav") - counted, s.beats ? 1 : 0);
        backend.RunFrames(120);
    }
}

// The potted count shows potted/total; the ball jumps, with its sound, only for a new count above
// 0, so a shot that pots nothing shows nothing.
TEST_F(GoalInterfaceTest, ThePottedCountJumpsOnlyForANewBall) {
    Store(0);
    Launch(8);
    const int total = balls().count() - 1;
    ASSERT_GE(total, 2);
    struct Step {
        int add;
        int potted;
        bool jumps;
    };
    for (const Step s : {Step{0, 0, false}, Step{1, 1, true}, Step{0, 1, false}, Step{1, 2, true}}) {
        SCOPED_TRACE(s.potted);
        const int counted = Played("balls_counted.wav");
        game()->AddScore(s.add);
        EXPECT_EQ(ui().ballsText(), std::to_string(s.potted) + "/" + std::to_string(total));
        backend.RunFrames(6);
        EXPECT_EQ(Scale(deps().ball.get()) > 1.0f, s.jumps);
        EXPECT_EQ(Played("balls_counted.wav") - counted, s.jumps ? 1 : 0);
        backend.RunFrames(60);
    }
}

// The time-back button waits for the first strike; after a miss it offers itself, and each press
// takes the panel away, rewinds with its sound and counts down; with none left the press opens
// the offer of three more and says so in the log; a video watched to the end gives three again.
TEST_F(GoalInterfaceTest, TimeBackButtonRewindsCountsDownAndAVideoRefillsIt) {
    Store(0);
    Launch();
    Place();
    const glm::vec3 cueball = balls().ball(0).body().position();
    game()->Hit(0.04f);  // too soft to reach the ball: a miss
    ASSERT_TRUE(backend.RunUntil([] { return game()->livesLeft() == 7 && game()->stateLabel() == "Aiming"; }, 900));
    auto& d = deps();
    EXPECT_TRUE(d.timeBackButton->interactable());
    EXPECT_TRUE(Shown(d.timeBackInfoPanel));
    const std::string button = Quest("TimeBackButton");
    for (int left = 2; left >= 0; --left) {
        SCOPED_TRACE(left);
        const int sounds = Played("time_back.wav");
        Tap(button);
        EXPECT_FALSE(Shown(d.timeBackInfoPanel));
        ASSERT_TRUE(WaitLabel("Aiming"));
        EXPECT_EQ(game()->timeBacksLeft(), left);
        EXPECT_EQ(ui().timeBacksText(), std::to_string(left) + "/3");
        EXPECT_EQ(Played("time_back.wav") - sounds, 1);
        const glm::vec3 now = balls().ball(0).body().position();
        EXPECT_NEAR(now.x, cueball.x, 0.5f);
        EXPECT_NEAR(now.z, cueball.z, 0.5f);
    }
    // A time-back keeps the life the miss cost.
    EXPECT_EQ(game()->livesLeft(), 7);
    KE::Debug::ClearCaptured();
    Tap(button);
    EXPECT_TRUE(KE::Debug::HasLineContaining("Отмены закончились"));
    ASSERT_EQ(TopWindowName(), "AddTimeBacksWindow");
    WatchVideoFor("Panel/AddTimeBacksButton");
    EXPECT_EQ(game()->timeBacksLeft(), 3);
    EXPECT_EQ(ui().timeBacksText(), "3/3");
    EXPECT_TRUE(WindowManager::OpenWindows().empty());
}

// The add-lives button opens the offer at any time; a video watched to the end gives one life,
// shown on the plate with a heartbeat.
TEST_F(GoalInterfaceTest, AddLivesButtonOffersAVideoForOneMoreLife) {
    Store(0);
    Launch();
    Place();
    game()->DecreaseLive(3);
    backend.RunFrames(90);
    Tap(Quest("AddLivesButton"));
    ASSERT_EQ(TopWindowName(), "AddLivesWindow");
    WatchVideoFor("Panel/AddLivesButton");
    EXPECT_EQ(game()->livesLeft(), 6);
    EXPECT_EQ(ui().livesText(), "6");
    EXPECT_TRUE(WindowManager::OpenWindows().empty());
}

// The hints button takes the long-line offer away and opens the hint choice.
TEST_F(GoalInterfaceTest, HintsButtonTakesTheLongLineOfferAway) {
    Store(0);
    Launch();
    Place();
    game()->DecreaseLive(2);
    ASSERT_TRUE(Shown(deps().extendAimingLinesInfoPanel));
    Tap("GameUI/HintsButton");
    EXPECT_FALSE(Shown(deps().extendAimingLinesInfoPanel));
    EXPECT_EQ(TopWindowName(), "HintSelectWindow");
}

// The top view holds the whole table with every pocket clear of the plate, the buttons and the
// hint panels, from 4:3 to 21:9, on both tables, while the cue ball is placed and while aiming.
TEST_F(GoalInterfaceTest, TheTopViewKeepsEveryPocketClearOfTheQuestInterface) {
    for (int difficulty : {0, 1}) {
        SCOPED_TRACE(difficulty);
        Store(difficulty, {{Settings::KEY_TOP_VIEW_ACTIVE, {{"int", 1}}}});
        Launch();
        ASSERT_TRUE(game()->topViewIsActive());
        const KE::Camera* top = game()->cameraTop();
        ASSERT_NE(top, nullptr);
        auto& d = deps();
        for (auto* panel : {&d.addLivesInfoPanel, &d.extendAimingLinesInfoPanel, &d.timeBackInfoPanel})
            (*panel)->SetActive(true);
        for (const char* state : {"Drag", "Aiming"}) {
            if (std::string(state) == "Aiming") Place();
            for (glm::ivec2 size : {glm::ivec2{1024, 768}, glm::ivec2{1920, 1080}, glm::ivec2{2560, 1080}}) {
                SCOPED_TRACE(std::string(state) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
                KE::Screen::SetSize(size.x, size.y);
                backend.RunFrames(40);
                for (const std::string& fault : TopViewFaults(*game()->core(), *top, ui().root()))
                    ADD_FAILURE() << fault;
            }
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace KorvuTest
