// One strike decides a tutorial level: which balls lie in which pocket, the events of a win and a
// loss, and what a win records.
#include "tutorial/TutorialFixture.h"

namespace KorvuTest {
namespace {

// The judging tests strike no ball: DropInto places balls by hand, the fixture's Judge call then
// decides the level, and EventsSince with Has reads back what was reported. Drops must come before
// Judge, and the sink position passed to EventsSince must be taken before it.
class TutorialJudgingTest : public TutorialFixture {
protected:
    // Drops ball `index` into the middle pocket of pocket number 2 (left) or 5 (right).
    void DropInto(int index, int pocket) {
        // The ball goes 25 units beyond the side edge of the table. For pocket 2 that is x =
        // -(halfWidth + 25); any other number is treated as the right side, so only 2 and 5 make
        // sense here.
        const float side = pocket == TutorialGameBase::LEFT_MIDDLE_POCKET ? -1.0f : 1.0f;
        GameCore::Physics::Bodies::BallBody& body = balls().ball(index).body();
        body.MoveTo(side * (core().table()->halfWidth() + 25.0f), -40.0f, 0.0f);
        core().table()->Zone(body);  // as the world's step finds it
        balls().Update();
        // A fatal assertion in a helper leaves only the helper, so after a failed drop the test
        // still goes on to its remaining drops.
        ASSERT_EQ(balls().ball(index).pocketNumber(), pocket) << "ball " << index;
    }
    // `first` is the number of sink lines already present, which is also the index of the first
    // new one. With no new lines the result is empty.
    std::vector<std::string> EventsSince(size_t first) const {
        std::vector<std::string> out;
        const std::vector<SinkLine> lines = ReadAnalyticsSink(dir);
        for (size_t i = first; i < lines.size(); ++i) out.push_back(lines[i].event);
        return out;
    }
    // True for exactly one occurrence, so an event sent twice fails the checks that expect it.
    static bool Has(const std::vector<std::string>& events, const std::string& name) {
        return std::count(events.begin(), events.end(), name) == 1;
    }
};

TEST_F(TutorialJudgingTest, EachLevelIsWonByItsPocketsAndEveryOtherOutcomeLoses) {
    struct Drop {
        int ball, pocket;
    };
    struct Case {
        int level;  // 1..4: tutorials 01, 02, 022, 03
        const char* what;
        std::vector<Drop> drops;
        bool won;
    };
    const Case cases[] = {
        {1, "ball 1 in the left middle pocket", {{1, 2}}, true},
        {1, "the cue ball after it", {{1, 2}, {0, 5}}, true},
        {1, "ball 1 in the right middle pocket", {{1, 5}}, false},
        {1, "nothing", {}, false},
        {2, "ball 1 in the left middle pocket", {{1, 2}}, true},
        {2, "the cue ball after it", {{1, 2}, {0, 2}}, true},
        {2, "ball 1 in the right middle pocket", {{1, 5}}, false},
        {2, "only the cue ball", {{0, 2}}, false},
        {3, "ball 1 left and the cue ball right", {{1, 2}, {0, 5}}, true},
        {3, "ball 1 left, the cue ball stays", {{1, 2}}, false},
        {3, "the pockets the other way round", {{1, 5}, {0, 2}}, false},
        {3, "both left", {{1, 2}, {0, 2}}, false},
        {4, "ball 1 in the left middle pocket", {{1, 2}}, true},
        {4, "the ball in the way as well", {{1, 2}, {2, 5}}, true},
        {4, "only the ball in the way", {{2, 2}}, false},
        {4, "ball 1 in the right middle pocket", {{1, 5}}, false},
    };
    const char* const tutorialEvents[] = {"TUTORIAL_01", "TUTORIAL_02", "TUTORIAL_02", "TUTORIAL_03"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + ": " + c.what);
        // Winning level 1 sets this flag, so it is cleared for each case; otherwise the third
        // case, a loss, could find it still true from the first.
        Managers::Settings::setTutorialComplete(false);
        StartLevel(c.level, c.level % 2);
        const auto stars = [&](int difficulty) {
            return Player::PlayerProgress::GetLevelsData(difficulty).at(static_cast<size_t>(c.level - 1)).stars;
        };
        // Stars are compared with a snapshot because earlier cases record wins for the same level:
        // a loss must leave the old value, not zero.
        const int starsBefore[4] = {stars(0), stars(1), stars(2), stars(3)};
        // Counted after StartLevel, so the events of the level's start stay out of the comparison.
        const size_t sinkBefore = ReadAnalyticsSink(dir).size();
        // The panel is switched on so that finding it hidden after the judgement shows that
        // judging closed it.
        tutorial()->tutorialUI().SetAnimationPanelActive(TutorialPanel::SetPower, true);
        for (const Drop& d : c.drops) DropInto(d.ball, d.pocket);
        Judge();
        backend.RunFrames(1);

        EXPECT_TRUE(WaitLabel(c.won ? "Win" : "Lose")) << game()->stateLabel();
        EXPECT_FALSE(panels().panelShown(TutorialPanel::SetPower));
        // The quest rules are not asked: lives and the potted count stay.
        EXPECT_EQ(game()->livesLeft(), 8);
        EXPECT_EQ(game()->score(), 0);
        const std::vector<std::string> events = EventsSince(sinkBefore);
        // Levels 2 and 3 share one prefix: a lost level 3 is looked up at index 2 and must send
        // TUTORIAL_02_FAILED.
        const std::string prefix = tutorialEvents[c.level - 1];
        EXPECT_TRUE(Has(events, prefix + (c.won ? "_COMPLETED" : "_FAILED")));
        EXPECT_EQ(Has(events, "AVERAGE_FPS"), c.level == 1);
        // A loss sends the quest's failure event beside the tutorial's own, while a win sends no
        // quest counterpart.
        EXPECT_EQ(Has(events, "GOAL_GAME_FAILED"), !c.won);
        EXPECT_FALSE(Has(events, "GOAL_GAME_COMPLETED"));
        EXPECT_EQ(ui.stars, c.won ? 3 : -1);
        EXPECT_EQ(ui.lost, !c.won);
        // A win is recorded for difficulty 0 at the tutorial's own level number; only the first
        // level completes the tutorial.
        EXPECT_EQ(stars(0), c.won ? 3 : starsBefore[0]);
        for (const int difficulty : {1, 2, 3}) EXPECT_EQ(stars(difficulty), starsBefore[difficulty]);
        EXPECT_EQ(Managers::Settings::tutorialComplete(), c.won && c.level == 1);
    }
}

}  // namespace
}  // namespace KorvuTest
