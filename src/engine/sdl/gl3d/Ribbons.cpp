/*
 * Turns polylines into camera-facing triangle lists on the CPU. GradedPoints can supply the input,
 * giving each position a width and colour by its share of the total length. AppendRibbon drops
 * repeated points, finds a left and right edge at each remaining point and joins neighbouring
 * edges into quads. It adds to the output without clearing it, so several ribbons can share one
 * list.
 */
#include "engine/sdl/gl3d/Ribbons.h"

#include <cmath>

namespace Korvu::Engine::Sdl {

namespace {
constexpr float kMinStep = 1e-6f;

glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
    const float l = glm::length(v);
    return l > 1e-9f ? v / l : fallback;
}
}  // namespace

std::vector<RibbonPoint> GradedPoints(const std::vector<glm::vec3>& positions, float startWidth, float endWidth,
                                      const glm::vec4& startColour, const glm::vec4& endColour) {
    std::vector<RibbonPoint> out;
    out.reserve(positions.size());
    float total = 0.0f;
    for (size_t i = 1; i < positions.size(); ++i) total += glm::length(positions[i] - positions[i - 1]);
    float along = 0.0f;
    for (size_t i = 0; i < positions.size(); ++i) {
        if (i > 0) along += glm::length(positions[i] - positions[i - 1]);
        // Positions at x = 0, 1 and 4 total 4, so t is 0, 0.25 and 1. When all points coincide the
        // index share stands in, which avoids dividing by zero.
        const float t = total > 0.0f ? along / total
                                     : (positions.size() > 1 ? static_cast<float>(i) / (positions.size() - 1) : 0.0f);
        out.push_back({positions[i], startWidth + (endWidth - startWidth) * t, glm::mix(startColour, endColour, t)});
    }
    return out;
}

void AppendRibbon(const std::vector<RibbonPoint>& input, const glm::vec3& eye, const glm::vec3& viewForward,
                  bool orthographic, bool loop, std::vector<RibbonVertex>& out) {
    std::vector<RibbonPoint> pts;
    pts.reserve(input.size() + 1);
    for (const RibbonPoint& p : input)
        if (pts.empty() || glm::length(p.position - pts.back().position) > kMinStep) pts.push_back(p);
    if (loop && pts.size() > 2 && glm::length(pts.front().position - pts.back().position) > kMinStep)
        pts.push_back(pts.front());
    if (pts.size() < 2) return;

    const size_t n = pts.size();
    // n counts the repeated first point, so a closed ribbon needs at least three points besides
    // it. Its ends look past the duplicate, to n - 2 and 1, and so share one tangent at the seam.
    const bool closed = loop && n > 3;
    std::vector<glm::vec3> left(n), right(n);
    glm::vec3 lastSide(1.0f, 0.0f, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        glm::vec3 prev = pts[i > 0 ? i - 1 : (closed ? n - 2 : 0)].position;
        glm::vec3 next = pts[i + 1 < n ? i + 1 : (closed ? 1 : n - 1)].position;
        const glm::vec3 tangent = SafeNormalize(next - prev, glm::vec3(0.0f, 0.0f, 1.0f));
        const glm::vec3 toEye = orthographic ? -viewForward : SafeNormalize(eye - pts[i].position, -viewForward);
        // A tangent aimed straight at the eye gives a zero cross product; reusing the previous
        // side keeps the edges from jumping.
        const glm::vec3 side = SafeNormalize(glm::cross(tangent, toEye), lastSide);
        lastSide = side;
        const float half = std::fabs(pts[i].width) * 0.5f;
        left[i] = pts[i].position - side * half;
        right[i] = pts[i].position + side * half;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const glm::vec4 c0 = pts[i].colour, c1 = pts[i + 1].colour;
        out.push_back({left[i], c0});
        out.push_back({right[i], c0});
        out.push_back({right[i + 1], c1});
        out.push_back({left[i], c0});
        out.push_back({right[i + 1], c1});
        out.push_back({left[i + 1], c1});
    }
}

}  // namespace Korvu::Engine::Sdl
