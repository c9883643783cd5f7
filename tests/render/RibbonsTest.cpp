/*
 * Checks the two steps that turn a polyline into a camera-facing strip of triangles. GradedPoints
 * gives each point a width and colour blended between two ends, and AppendRibbon turns such points
 * into vertices, six per segment, in a vector the caller owns. The tests build their points by
 * hand for the second step, so a failure there does not depend on the grading. No window or GL
 * context is created here.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/sdl/gl3d/Ribbons.h"

namespace Korvu::Engine::Sdl {
namespace {

TEST(RibbonsTest, GradesWidthAndColourByDistanceAlongTheLine) {
    // Unevenly spaced points: the middle one is a quarter of the way along.
    const std::vector<glm::vec3> line = {{0, 0, 0}, {1, 0, 0}, {4, 0, 0}};
    const auto pts = GradedPoints(line, 0.2f, 0.0f, {1, 0, 0, 1}, {0, 0, 1, 0});
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_FLOAT_EQ(pts[0].width, 0.2f);
    // The line is 4 long and this point is 1 along, so 0.2 * (1 - 1/4) = 0.15; blending by point
    // index would give 0.1.
    EXPECT_NEAR(pts[1].width, 0.15f, 1e-6f);
    EXPECT_NEAR(pts[2].width, 0.0f, 1e-6f);
    EXPECT_NEAR(pts[1].colour.r, 0.75f, 1e-6f);
    EXPECT_NEAR(pts[1].colour.a, 0.75f, 1e-6f);
    EXPECT_NEAR(pts[2].colour.b, 1.0f, 1e-6f);
}

TEST(RibbonsTest, RibbonFacesTheCameraWithItsWorldWidth) {
    const std::vector<RibbonPoint> pts = {{{0, 0, 0}, 0.1f, glm::vec4(1)},
                                          {{1, 0, 0}, 0.1f, glm::vec4(1)},
                                          {{2, 0, 0}, 0.3f, glm::vec4(0.5f)}};
    struct View {
        glm::vec3 eye, forward;
        bool ortho;
    };
    // Seen from straight above (perspective) and from the side (orthographic, along -z).
    for (const View& v : {View{{1, 10, 0}, {0, -1, 0}, false}, View{{0, 0, 0}, {0, 0, -1}, true}}) {
        std::vector<RibbonVertex> out;
        AppendRibbon(pts, v.eye, v.forward, v.ortho, false, out);
        ASSERT_EQ(out.size(), 12u);  // two segments, two triangles each
        for (const RibbonVertex& rv : out) {
            // Every vertex lies in the plane across the view through the line, off it by half the width.
            const glm::vec3 toEye = v.ortho ? -v.forward : glm::normalize(v.eye - glm::vec3(rv.position.x, 0, 0));
            // The line runs along the x axis, so a vertex's own x gives the point of the line it
            // was pushed out from. The orthographic eye sits on the first point, where eye minus
            // point has no direction, so that view has to go by forward.
            EXPECT_NEAR(glm::dot(rv.position - glm::vec3(rv.position.x, 0, 0), toEye), 0.0f, 1e-5f);
            const float off = glm::length(rv.position - glm::vec3(rv.position.x, 0, 0));
            // Half of the widths 0.1 and 0.3 used above.
            EXPECT_TRUE(std::fabs(off - 0.05f) < 1e-5f || std::fabs(off - 0.15f) < 1e-5f) << off;
        }
        // Triangles are not degenerate.
        for (size_t i = 0; i < out.size(); i += 3)
            EXPECT_GT(glm::length(glm::cross(out[i + 1].position - out[i].position, out[i + 2].position - out[i].position)),
                      1e-6f);
    }
}

TEST(RibbonsTest, TooFewDistinctPointsDrawNothingAndALoopCloses) {
    std::vector<RibbonVertex> out;
    AppendRibbon({}, {0, 5, 0}, {0, -1, 0}, false, false, out);
    AppendRibbon({{{0, 0, 0}, 0.1f, glm::vec4(1)}}, {0, 5, 0}, {0, -1, 0}, false, false, out);
    AppendRibbon({{{0, 0, 0}, 0.1f, glm::vec4(1)}, {{0, 0, 0}, 0.1f, glm::vec4(1)}}, {0, 5, 0}, {0, -1, 0}, false,
                 false, out);
    // One check serves the empty, single-point and coincident-point calls, since all three share
    // this vector.
    EXPECT_TRUE(out.empty());

    const std::vector<RibbonPoint> square = {{{0, 0, 0}, 0.1f, glm::vec4(1)},
                                             {{1, 0, 0}, 0.1f, glm::vec4(1)},
                                             {{1, 0, 1}, 0.1f, glm::vec4(1)},
                                             {{0, 0, 1}, 0.1f, glm::vec4(1)}};
    AppendRibbon(square, {0.5f, 5, 0.5f}, {0, -1, 0}, false, false, out);
    EXPECT_EQ(out.size(), 3u * 6u);
    // Emptied so the next count is the closed ribbon's alone.
    out.clear();
    AppendRibbon(square, {0.5f, 5, 0.5f}, {0, -1, 0}, false, true, out);
    // Closing adds the segment from the last point back to the first: 4 * 6 = 24 vertices against
    // 18 when open.
    EXPECT_EQ(out.size(), 4u * 6u);
}

}  // namespace
}  // namespace Korvu::Engine::Sdl
