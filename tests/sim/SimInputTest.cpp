// The simulator's layout reader and its top-view picture of a real table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BallInput.h"
#include "ShotLayout.h"
#include "support/TextMutator.h"
#include "TopView.h"
#include "engine/Application.h"
#include "physics/TableBase.h"

namespace Korvu::Sim {
namespace {

// Limits of the 12-foot field. A ball's centre must stay a radius away from the cushions, so x
// runs to 889 - 34 = 855 and z to 1784.5 - 34 = 1750.5.
const FieldLimits FIELD{889.0f, 1784.5f, 34.0f};

TEST(BallInput, ReadsEveryFieldAndDefaultsToRestOnTheCloth) {
    std::vector<BallSpec> balls;
    std::string error;
    ASSERT_TRUE(ParseBalls(R"([{"x": 1.5, "z": -2},
        {"x": -100, "y": 80, "z": 300, "v": [1, 2, 3], "w": [-4, 5, 6.5], "cueball": true}])",
                           FIELD, balls, error))
        << error;
    ASSERT_EQ(balls.size(), 2u);
    // The first entry gives no y, so its centre is put one radius, 34, above the cloth.
    EXPECT_EQ(balls[0].position, glm::vec3(1.5f, 34.0f, -2.0f));
    EXPECT_EQ(balls[0].linVelocity, glm::vec3(0.0f));
    EXPECT_FALSE(balls[0].cueball);
    EXPECT_EQ(balls[1].position, glm::vec3(-100.0f, 80.0f, 300.0f));
    EXPECT_EQ(balls[1].linVelocity, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(balls[1].rotVelocity, glm::vec3(-4.0f, 5.0f, 6.5f));
    EXPECT_TRUE(balls[1].cueball);
    // The same list may come wrapped in an object.
    ASSERT_TRUE(ParseBalls(R"({"balls": [{"x": 0, "z": 0}]})", FIELD, balls, error)) << error;
    // balls still held two entries before this call, so a size of 1 shows that reading replaces
    // the old contents rather than adding to them.
    EXPECT_EQ(balls.size(), 1u);
}

TEST(BallInput, FieldEdgesAndTouchingBalls) {
    struct Case {
        const char* json;
        bool ok;
    };
    // A centre exactly on the limit counts as on the field, and one 0.1 beyond does not. Centres
    // 68 apart, twice the radius, just touch and are allowed. In the pair at the same x and z the
    // second centre is at y = 100, only 66 above the first at 34, so they overlap. 1e300 fits a
    // double but not a float.
    const Case cases[] = {
        {R"([{"x": 855, "z": 1750.5}])", true},     // touching both cushions
        {R"([{"x": -855.1, "z": 0}])", false},
        {R"([{"x": 0, "z": 1750.6}])", false},
        {R"([{"x": 0, "z": 0}, {"x": 68, "z": 0}])", true},  // a rack's touching balls
        {R"([{"x": 0, "z": 0}, {"x": 0, "y": 100, "z": 0}])", false},
        {R"([{"x": 0, "z": 0, "v": [1e300, 0, 0]}])", false},
    };
    for (const Case& c : cases) {
        std::vector<BallSpec> balls;
        std::string error;
        EXPECT_EQ(ParseBalls(c.json, FIELD, balls, error), c.ok) << c.json << " " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(BallInput, Strike) {
    glm::vec2 v;
    std::string error;
    ASSERT_TRUE(ParseStrike("0,8000", v, error));
    EXPECT_EQ(v, glm::vec2(0.0f, 8000.0f));
    ASSERT_TRUE(ParseStrike("-12.5, +3e2", v, error));
    EXPECT_EQ(v, glm::vec2(-12.5f, 300.0f));
    // The accepted inputs above include a blank, a plus sign and an exponent. Refused are too few
    // or too many parts, an empty side, text, NaN and 1e40, which is beyond a float.
    for (const char* bad : {"", "8000", "1,2,3", "a,b", ",1", "1,", "nan,0", "1e40,0"})
        EXPECT_FALSE(ParseStrike(bad, v, error)) << bad;
}

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Both layout formats damaged in thousands of ways: each reads as balls on the field, apart from
// each other, or gives one error line; nothing throws.
TEST(BallInput, DamagedLayoutsReadAsBallsOnTheFieldOrOneErrorLine) {
    const std::string balls = R"({"balls": [{"x": 0, "z": -800, "v": [120, 0, 3500], "cueball": true},
        {"x": 10, "z": 200}, {"x": -300, "z": 900, "w": [0, 40, 0]}, {"x": 500, "y": 120, "z": -100}]})";
    const std::string shot = R"([{"index": 0, "x": 0, "z": -500}, {"index": 3, "x": 0, "z": 500},
        {"index": 15, "x": -400, "z": 1200}])";
    KorvuTest::TextMutator m(99u);
    int read = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string error;
        bool ok;
        if (i % 2 == 0) {
            std::vector<BallSpec> out;
            ok = ParseBalls(m.Mutate(balls), FIELD, out, error);
            if (ok) {
                EXPECT_TRUE(!out.empty() && out.size() <= MAX_BALLS) << i;
                for (const BallSpec& b : out) {
                    EXPECT_TRUE(Finite(b.position) && Finite(b.linVelocity) && Finite(b.rotVelocity)) << i;
                    EXPECT_LE(std::abs(b.position.x), FIELD.halfWidth - FIELD.radius) << i;
                    EXPECT_LE(std::abs(b.position.z), FIELD.halfLength - FIELD.radius) << i;
                    EXPECT_GE(b.position.y, FIELD.radius - 0.01f) << i;
                }
            }
        } else {
            std::vector<ShotBall> out;
            ok = ParseShotLayout(m.Mutate(shot), FIELD, 16, out, error);
            // Testing ok in the loop condition means out is looked at only after a successful
            // read. An empty list is accepted here, unlike for ParseBalls above.
            for (size_t b = 0; ok && b < out.size(); ++b) {
                EXPECT_TRUE(out[b].index >= 0 && out[b].index < 16) << i;
                // Strictly rising indices show two things at once: the balls come out in index
                // order, and no index appears twice.
                EXPECT_TRUE(b == 0 || out[b].index > out[b - 1].index) << i;
                EXPECT_LE(std::abs(out[b].xz.x), FIELD.halfWidth - FIELD.radius) << i;
                EXPECT_LE(std::abs(out[b].xz.y), FIELD.halfLength - FIELD.radius) << i;
            }
        }
        read += ok;
        if (!ok) {
            EXPECT_FALSE(error.empty()) << i;
            // The reader's message must hold no newline at all, whereas the line the program
            // prints ends with one.
            EXPECT_EQ(error.find('\n'), std::string::npos) << i;
        }
    }
    EXPECT_GT(read, 50);  // damages inside names or spaces leave a layout
}

TEST(TopView, DrawsClothRailsCushionsAndPocketHoles) {
    std::string error;
    auto table = GameCore::Physics::PyramidTable::Load(nullptr, 1, {}, error);
    ASSERT_TRUE(table) << error;
    TopView view(*table);
    // Taken before anything is drawn, so that the margin can be compared with it afterwards.
    const Rgb background = view.Pixel(0, 0);
    view.DrawTable();
    // Picture coordinates of a table point, the same mapping the view uses (0.3 px/mm, 24 px margin).
    auto at = [&](float x, float z) {
        // The table's z runs along the picture and +x points up. The end z = -boardHalfLength
        // falls on column 24, and a point 100 mm further on falls on column 54.
        return view.Pixel(static_cast<int>(24 + (z + table->boardHalfLength()) * 0.3f),
                          static_cast<int>(24 + (table->boardHalfWidth() - x) * 0.3f));
    };
    auto greenish = [](Rgb c) { return c.g > c.r + 40 && c.g > c.b + 20; };
    auto dark = [](Rgb c) { return c.r < 40 && c.g < 40 && c.b < 40; };
    EXPECT_TRUE(greenish(at(300, 500)));                        // cloth
    EXPECT_TRUE(greenish(at(889 + 20, 900)));                   // cushion rubber
    const Rgb rail = at(889 + 150, 900);
    EXPECT_GT(rail.r, rail.g);                                  // wood
    EXPECT_TRUE(dark(at(889 + 60, 0)));                         // middle pocket hole
    EXPECT_TRUE(dark(at(889 + 40, -1784.5f - 40)));             // corner pocket hole
    EXPECT_EQ(view.Pixel(0, 0).r, background.r);                // margin untouched

    // A ball is drawn as a light disc with a dark number in the middle.
    view.DrawBall({0.0f, 0.0f}, 7, false, false);
    // 25 mm from the centre is 7.5 pixels, inside the disc of 34 mm or 10.2 pixels but clear of
    // the number in the middle.
    const Rgb edge = at(0.0f, 25.0f);
    EXPECT_GT(edge.r, 200);
    EXPECT_GT(edge.g, 200);
}

}  // namespace
}  // namespace Korvu::Sim
