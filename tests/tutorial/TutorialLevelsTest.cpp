// The tutorial level files: what the reader takes and refuses, and that each level in the build is
// won, on both tables, by the stroke it teaches with every taught value on its target.
#include "tutorial/TutorialFixture.h"

#include "game/tutorial/TutorialLevel.h"

namespace KorvuTest {
namespace {

using Game::Tutorial::ReadTutorialLevel;
using Game::Tutorial::TutorialClass;

const std::array<Game::GoalGames::GoalLevelField, 2> kFields{Game::GoalGames::GoalLevelField{711.0f, 1422.5f, 34.0f},
                                                            Game::GoalGames::GoalLevelField{889.0f, 1784.5f, 34.0f}};

std::string File(const std::string& cls, const std::string& arrows12, const std::string& arrows10) {
    return R"({"name": "N", "goal": "G", )" + cls + R"("tables": {
        "12": {"balls": [[0, -900], [600, 1300]])" + arrows12 + R"(},
        "10": {"balls": [[0, -720], [480, 1040]])" + arrows10 + "}}}";
}

TEST(TutorialLevelReaderTest, TakesTheClassAndTheArrowsOfBothTablesAndNamesWhatIsWrong) {
    const auto good = ReadTutorialLevel(File(R"("class": "TutorialGame_022", )", R"(, "arrows": {"yaw": -90})",
                                             R"(, "arrows": {"yaw": 12.5})"),
                                        "TutorialGameScene_03.json", 3, kFields);
    ASSERT_TRUE(good.level) << good.error;
    EXPECT_EQ(good.level->gameClass, TutorialClass::Game022);
    EXPECT_FLOAT_EQ(good.level->arrowsYaw[0], 12.5f);
    EXPECT_FLOAT_EQ(good.level->arrowsYaw[1], -90.0f);
    EXPECT_EQ(good.level->level.number, 3);
    EXPECT_EQ(good.level->level.tables[1].balls.size(), 2u);

    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    const std::string arrows = R"(, "arrows": {"yaw": 0})";
    const Case cases[] = {
        {"no class", File("", arrows, arrows), "TutorialGameScene_03.json: class: missing"},
        {"an unknown class", File(R"("class": "TutorialGame_04", )", arrows, arrows),
         "class: \"TutorialGame_04\" is none of TutorialGame_01, TutorialGame_02, TutorialGame_022, TutorialGame_03"},
        {"no arrows on one table", File(R"("class": "TutorialGame_01", )", arrows, ""), "tables.10.arrows: missing"},
        {"arrows without a yaw", File(R"("class": "TutorialGame_01", )", R"(, "arrows": {"to": [1, 2]})", arrows),
         "tables.12.arrows: must be {\"yaw\": degrees}"},
        {"a yaw beyond a turn", File(R"("class": "TutorialGame_01", )", R"(, "arrows": {"yaw": 400})", arrows),
         "tables.12.arrows.yaw: must be degrees within -360..360"},
        {"a quest part that is wrong", R"({"name": "N", "class": "TutorialGame_01"})", "goal: missing"},
    };
    for (const Case& c : cases) {
        const auto read = ReadTutorialLevel(c.text, "TutorialGameScene_03.json", 3, kFields);
        EXPECT_FALSE(read.level) << c.what;
        EXPECT_NE(read.error.find(c.error), std::string::npos) << c.what << ": " << read.error;
    }
}

class TutorialLevelsTest : public TutorialFixture {};

// The four levels in order, their classes, and on each table the taught stroke: the aim on the
// arrows, the tilt and the tip offset on their targets where the level teaches them, and a pull
// of the cue inside the power window, which the strike puts on the target.
TEST_F(TutorialLevelsTest, EachLevelIsWonOnBothTablesByTheStrokeItTeaches) {
    struct Pocketed {
        int ball, pocket;
    };
    struct Case {
        int number;
        const char* gameClass;
        bool tiltAndOffset;  // the level teaches them
        bool offsetOnly;
        std::vector<Pocketed> pocketed;
    };
    const Case cases[] = {
        {1, "TutorialGame_01", false, false, {{1, 2}}},
        {2, "TutorialGame_02", false, false, {{1, 2}}},
        {3, "TutorialGame_022", false, true, {{0, 5}, {1, 2}}},
        {4, "TutorialGame_03", true, false, {{1, 2}}},
    };
    ASSERT_EQ(TutorialGameScene::levels().size(), 4u);
    for (const Case& c : cases) {
        EXPECT_STREQ(Game::Tutorial::TutorialClassName(TutorialGameScene::levels()[c.number - 1].gameClass),
                     c.gameClass);
        for (const int table : {0, 1}) {
            SCOPED_TRACE(std::string(c.gameClass) + (table ? " on 12 ft" : " on 10 ft"));
            StartLevel(c.number, table);
            TutorialGameBase& t = *tutorial();
            GameCore::Cue::CueBase& cue = *core().cue();
            EXPECT_GT(std::fabs(offArrows()), TutorialGameBase::DIRECTION_TOLERANCE) << "the level starts off the arrows";
            cue.setPan(t.directionArrowsPan());
            if (c.tiltAndOffset) cue.setTilt(t.targetTilt());
            if (c.tiltAndOffset || c.offsetOnly) cue.Offset(t.targetOffsetPoint());
            PullPower(t.targetPower() - 0.2f);
            LetGo();
            ASSERT_TRUE(WaitLabel("Win", 60 * 60)) << game()->stateLabel();
            // The first level's balls run on after the camera has withdrawn, long enough for its
            // look-round and zoom steps.
            const auto& shown = panels().history();
            EXPECT_EQ(std::count(shown.begin(), shown.end(), "show Around"), c.number == 1 ? 1 : 0);
            EXPECT_EQ(static_cast<int>(balls().ballsPocket().size()), static_cast<int>(c.pocketed.size()));
            for (const Pocketed& p : c.pocketed) {
                EXPECT_EQ(balls().ball(p.ball).state(), BallBase::POCKET) << "ball " << p.ball;
                EXPECT_EQ(balls().ball(p.ball).pocketNumber(), p.pocket) << "ball " << p.ball;
            }
            EXPECT_EQ(ui.stars, 3);
        }
    }
}

}  // namespace
}  // namespace KorvuTest
