// The miss notice on laid-out shots played on the replay table, and its texts.
#include <cmath>

#include "LaidOutShot.h"
#include "physics/TableBase.h"
#include "replay/MissNotice.h"
#include "replay/PocketMouths.h"

namespace KorvuTest {
namespace {

using namespace Korvu::Replay;

PocketMouths Mouths12() {
    std::string error;
    auto table = Korvu::GameCore::Physics::PyramidTable::Load(nullptr, 1, {}, error);
    EXPECT_NE(table, nullptr) << error;
    return table ? FindPocketMouths(*table) : PocketMouths{};
}

TEST(MissNoticeTest, PocketMouthsAreTheJawsOfEachPocket) {
    const PocketMouths mouths = Mouths12();
    for (int p = 0; p < 6; ++p) {
        SCOPED_TRACE("pocket " + std::to_string(p));
        const PocketMouth& m = mouths[static_cast<size_t>(p)];
        ASSERT_TRUE(m.valid);
        EXPECT_EQ(m.middle, p == 2 || p == 5);
        // The opening between the jaw surfaces: a little over a ball for corners, wider in the middle.
        const float opening = glm::distance(m.edge[0], m.edge[1]);
        EXPECT_GT(opening, 68.0f);
        EXPECT_LT(opening, m.middle ? 95.0f : 80.0f);
        // Pocket numbers follow the zones: near right, near left, middle left, far left, far right,
        // middle right.
        const int sx[6] = {1, -1, -1, -1, 1, 1}, sz[6] = {-1, -1, 0, 1, 1, 0};
        EXPECT_EQ(m.centre.x > 0.0f ? 1 : -1, sx[p]);
        EXPECT_EQ((m.centre.y > 100.0f) - (m.centre.y < -100.0f), sz[p]);
    }
}

// Laid-out shots on the 12-foot table, each as the player would meet it.
TEST(MissNoticeTest, LaidOutShotsTellHowCloseTheObjectBallCameAndWhy) {
    const PocketMouths mouths = Mouths12();
    const glm::vec2 nearCorner{600.0f, 1350.0f};  // in front of the far right corner (pocket 4)
    const glm::vec2 nearMiddle{450.0f, -60.0f};   // in front of the right middle pocket (pocket 5)
    struct Case {
        const char* name;
        int pocket;
        glm::vec2 object;
        float wide, cut;
        bool noticed;
        const char* text;  // the notice without its number: "Missed the corner pocket by N mm — …"
        int minMm, maxMm;
    };
    const Case cases[] = {
        {"straight in drops", 4, nearCorner, 0.0f, 0.0f, false, "", 0, 0},
        {"a 30 degree cut that drops", 4, nearCorner, -12.0f, 30.0f, false, "", 0, 0},
        {"7 mm wide into the near jaw", 4, nearCorner, -7.0f, 0.0f, true, "corner|hit the near jaw", 5, 10},
        {"a cut hit too full", 4, nearCorner, 3.0f, 30.0f, true, "corner|too thick", 12, 30},
        {"a cut hit too fine", 4, nearCorner, -30.0f, 30.0f, true, "corner|too thin", 10, 20},
        {"the middle pocket cut too fine", 5, nearMiddle, -36.0f, 30.0f, true, "middle|too thin", 15, 30},
        {"the middle pocket hit too full", 5, nearMiddle, 18.0f, 0.0f, true, "middle|too thick", 15, 25},
        {"sent along the table, past no pocket", 4, nearCorner, -500.0f, 0.0f, false, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = Towards(mouths, c.pocket, c.object, c.wide, c.cut).Play();
        ASSERT_NE(table, nullptr);
        const auto layout = table->Layout();
        EXPECT_EQ(table->paths().FirstObjectBall(), 1);
        const auto notice = AnalyseMiss(table->paths(), layout, mouths);
        if (!c.noticed) {
            EXPECT_FALSE(notice.has_value()) << NoticeText(*notice);
            continue;
        }
        ASSERT_TRUE(notice.has_value()) << "ball 1 ended " << PlaceName(layout[1].state);
        EXPECT_EQ(layout[1].state, BallPlace::ON_TABLE);
        EXPECT_EQ(notice->pocket, c.pocket);
        EXPECT_GE(notice->millimetres, c.minMm);
        EXPECT_LE(notice->millimetres, c.maxMm);
        const std::string kind = std::string(c.text).substr(0, std::string(c.text).find('|'));
        const std::string why = std::string(c.text).substr(kind.size() + 1);
        EXPECT_EQ(NoticeText(*notice), "Missed the " + kind + " pocket by " + std::to_string(notice->millimetres) +
                                           " mm \u2014 " + why);
    }
}

// No notice without an object ball hit, nor for an object ball that dropped or left the table.
TEST(MissNoticeTest, NothingToExplainWithoutAnObjectBallLeftOnTheTable) {
    const PocketMouths mouths = Mouths12();
    LaidOutShot alone;
    alone.balls = {{0.0f, -800.0f}};
    alone.aimAt = {871.0f, 1767.0f};
    const auto table = alone.Play();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->paths().FirstObjectBall(), -1);
    EXPECT_FALSE(AnalyseMiss(table->paths(), table->Layout(), mouths).has_value());

    // The same near miss as above, judged as if the ball had gone in or off the table.
    const auto miss = Towards(mouths, 4, {600.0f, 1350.0f}, -7.0f, 0.0f).Play();
    ASSERT_NE(miss, nullptr);
    for (const BallPlace place : {BallPlace::POCKET, BallPlace::OUT}) {
        auto layout = miss->Layout();
        layout[1].state = place;
        EXPECT_FALSE(AnalyseMiss(miss->paths(), layout, mouths).has_value()) << PlaceName(place);
    }
}

TEST(MissNoticeTest, NoticeTexts) {
    struct Case {
        MissNotice notice;
        const char* text;
    };
    const Case cases[] = {
        {{0, false, 6, MissReason::NEAR_JAW}, "Missed the corner pocket by 6 mm \u2014 hit the near jaw"},
        {{3, false, 9, MissReason::FAR_JAW}, "Missed the corner pocket by 9 mm \u2014 hit the far jaw"},
        {{4, false, 14, MissReason::TOO_THICK}, "Missed the corner pocket by 14 mm \u2014 too thick"},
        {{1, false, 21, MissReason::TOO_THIN}, "Missed the corner pocket by 21 mm \u2014 too thin"},
        {{2, true, 1, MissReason::TOO_THIN}, "Missed the middle pocket by 1 mm \u2014 too thin"},
        {{5, true, 33, MissReason::TOO_THICK}, "Missed the middle pocket by 33 mm \u2014 too thick"},
        {{5, true, 8, MissReason::NEAR_JAW}, "Missed the middle pocket by 8 mm \u2014 hit the near jaw"},
    };
    for (const Case& c : cases) EXPECT_EQ(NoticeText(c.notice), c.text);
}

}  // namespace
}  // namespace KorvuTest
