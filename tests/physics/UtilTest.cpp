// Numeric helpers, the ray query and the bounce tables.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "utils/Assert.h"
#include "utils/BounceAngles.h"
#include "utils/RayUtil.h"
#include "utils/Util.h"

namespace Korvu::Tests {
namespace {

using Utils::Util;

// A broken invariant stops the program in every build, naming the condition and its place; a
// kept one costs nothing but the test.
TEST(AssertDeathTest, ABrokenInvariantStopsWithItsConditionAndPlace) {
    const int balls = 16;
    KORVU_ASSERT(balls == 16);
    // The statement runs in a child process, so the stop does not end the test program. The
    // pattern is matched against its error output as a regular expression, hence the escaped
    // brackets and dot.
    EXPECT_DEATH(KORVU_ASSERT(balls == 15), "Assertion failed: balls == 15 \\(.*UtilTest\\.cpp:[0-9]+\\)");
}

TEST(Util, CutOffFloatRoundsToSevenDecimals) {
    // With seven decimals, 1000.25 is 10,002,500,000 as a whole number, well above the 32-bit
    // limit of 2,147,483,647. Rounding through an int would ruin the last two cases.
    struct Case {
        float in;
        float out;
    } cases[] = {
        {1.0f / 300.0f, 0.0033333f}, {0.12345678f, 0.1234568f}, {-2.5f, -2.5f}, {0.0f, 0.0f},
        {1000.25f, 1000.25f},  // past the 32-bit range
        {-5000.0f, -5000.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Util::CutOffFloat(c.in), c.out) << c.in;
}

TEST(Util, CutOffVectorRoundsToFourDecimals) {
    // Both fractions have a next digit above 5, so cutting the digits off instead of rounding
    // would give 1.2345 and -7.7777 and fail.
    glm::vec3 v(1.23456f, -7.77777f, 3.0f);
    Util::CutOffVector(v);
    EXPECT_FLOAT_EQ(v.x, 1.2346f);
    EXPECT_FLOAT_EQ(v.y, -7.7778f);
    EXPECT_FLOAT_EQ(v.z, 3.0f);
}

TEST(Util, NormalizeLeavesZeroVectorAlone) {
    // Dividing by a zero length would fill the vector with NaN, which would then spread through
    // later sums.
    glm::vec3 zero(0.0f);
    Util::Normalize(zero);
    EXPECT_EQ(zero, glm::vec3(0.0f));
    glm::vec3 v(3.0f, 0.0f, 4.0f);
    Util::Normalize(v);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
}

TEST(Util, IntersectionLineIsStrict) {
    // In the second case the segments cross at (1, 0), a quarter of the way along both. A crossing
    // exactly at an end, as in the third case, does not count.
    struct Case {
        const char* what;
        glm::vec2 ca, cb, sa, sb;
        bool hit;
        glm::vec2 at;
    } cases[] = {
        {"crossing", {-1, 0}, {1, 0}, {0, -1}, {0, 1}, true, {0, 0}},
        {"crossing off centre", {0, 0}, {4, 0}, {1, -1}, {1, 3}, true, {1, 0}},
        {"end touches the other segment", {0, 0}, {1, 0}, {1, -1}, {1, 1}, false, {0, 0}},
        {"collinear overlap", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, {0, 0}},
        {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false, {0, 0}},
        {"apart", {0, 0}, {1, 0}, {2, -1}, {2, 1}, false, {0, 0}},
    };
    for (const Case& c : cases) {
        // The start value differs from every expected point, so the zeros expected on a miss prove
        // that the function writes the result then too.
        glm::vec2 p(9.0f, 9.0f);
        EXPECT_EQ(Util::IntersectionLine(c.ca, c.cb, c.sa, c.sb, p), c.hit) << c.what;
        EXPECT_NEAR(p.x, c.at.x, 1e-6f) << c.what;
        EXPECT_NEAR(p.y, c.at.y, 1e-6f) << c.what;
    }
}

TEST(Util, FloatFromXmlUsesPointAndRejectsJunk) {
    pugi::xml_document doc;
    doc.load_string(R"(<e a="12.5" b="-0.25" c="1,5" d="" f="3x"/>)");
    pugi::xml_node e = doc.child("e");
    float v = 0.0f;
    EXPECT_TRUE(Util::FloatFromXML(e.attribute("a"), v));
    EXPECT_FLOAT_EQ(v, 12.5f);
    EXPECT_TRUE(Util::FloatFromXML(e.attribute("b"), v));
    EXPECT_FLOAT_EQ(v, -0.25f);
    // A decimal comma, an empty text, trailing letters and an absent attribute must all be
    // refused, not read as a partial number or as zero.
    for (const char* bad : {"c", "d", "f", "missing"})
        EXPECT_FALSE(Util::FloatFromXML(e.attribute(bad), v)) << bad;
}

TEST(RayUtil, SphereIntersection) {
    Utils::RayUtil ray;
    const glm::vec3 centre(0.0f, 0.0f, 0.0f);
    // Straight on: the near surface point.
    glm::vec3 p = ray.GetRayToSphereIntersection({0, 0, -100}, {0, 0, 1}, centre, 10.0f);
    EXPECT_NEAR(p.z, -10.0f, 1e-4f);
    // The normal is kept in the ray object, so it is read before the next query.
    EXPECT_EQ(ray.planeNormal(), glm::vec3(0, 0, -1));
    // Grazing (discriminant 0): the touching point.
    p = ray.GetRayToSphereIntersection({10, 0, -100}, {0, 0, 1}, centre, 10.0f);
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);
    // The tolerance is wider here because the square root of a discriminant near zero magnifies
    // rounding errors.
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    // Miss: zero vector.
    EXPECT_EQ(ray.GetRayToSphereIntersection({11, 0, -100}, {0, 0, 1}, centre, 10.0f), glm::vec3(0.0f));
    // A zero vector could also be a real point, so the boolean query is the clear way to tell a
    // miss.
    EXPECT_FALSE(ray.IntersectSphere({11, 0, -100}, {0, 0, 1}, centre, 10.0f));
    // From inside: the surface point behind the origin.
    p = ray.GetRayToSphereIntersection({0, 0, 0}, {0, 0, 1}, centre, 10.0f);
    // The two solutions are -10 and 10 along the ray, and the smaller is taken even when negative.
    EXPECT_NEAR(p.z, -10.0f, 1e-4f);
}

TEST(BounceAngles, InterpolatesWithTheSignOfTheCut) {
    using GameCore::Hints::BounceAngles;
    struct Case {
        float cut;
        float angle;
    } cases[] = {{0.445f, 35.929f}, {-0.2f, -26.718f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 35.696f}};
    for (const Case& c : cases) EXPECT_NEAR(BounceAngles::GetSoftBounceAngle(c.cut), c.angle, 1e-3f) << c.cut;
    EXPECT_NEAR(BounceAngles::GetShift(0.4f), 32.0f, 1e-4f);
    // Unlike the angle, the shift stays positive for a negative cut.
    EXPECT_NEAR(BounceAngles::GetShift(-0.01f), 37.717f, 1e-4f);
    EXPECT_FLOAT_EQ(BounceAngles::GetShift(1.0f), 0.0f);
    // Cuts past the table's end read its last entry instead of running off it.
    EXPECT_FLOAT_EQ(BounceAngles::GetSoftBounceAngle(1.7f), 0.0f);
    EXPECT_FLOAT_EQ(BounceAngles::GetShift(-3.0f), 0.0f);
}

}  // namespace
}  // namespace Korvu::Tests
