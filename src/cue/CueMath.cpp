/*
 * Works out in plan view what the cue meets: behind the pivot for the tilt it needs, ahead of it
 * for the aim line. Both functions use only their arguments, treat the points as a closed outline,
 * and split each ball's position into a part along the line and a part to its side.
 */
#include "cue/CueMath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <glm/geometric.hpp>

#include "physics/StrikeMath.h"
#include "utils/Util.h"

namespace Korvu::GameCore::Cue {

namespace {

constexpr float kPi = 3.14159265358979f;

glm::vec3 SafeNormalize(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 0.00001f ? v / len : glm::vec3(0.0f);
}

}  // namespace

float ClearanceTilt(const ClearanceInput& in) {
    const glm::vec3 right = Physics::CueRight(in.forward);
    const glm::vec3 up = Physics::CueUp(in.forward);
    const glm::vec3 tip = in.pivot + right * in.tipOffset.x + up * in.tipOffset.y;
    const float back = std::atan2(-in.forward.z, -in.forward.x);
    const float c = std::cos(back);
    const float s = std::sin(back);
    const float r = in.radius;
    // 8 mm of extra room around each ball.
    const float rWide = r + 8.0f;

    float required = 0.0f;
    for (const BallSpot& b : in.balls) {
        const float along = c * (b.x - tip.x) + s * (b.z - tip.z);
        // Only balls on the cue's side of the tip can be in its way.
        if (along <= 0.0f) continue;
        const float side = c * (b.z - tip.z) - s * (b.x - tip.x);
        if (std::fabs(side) >= rWide) continue;
        const float q = side / rWide;
        // Height of the widened ball above the tip at this side offset. With radius 30, tip height
        // 30 and a ball straight behind at 100: 38 + 30 - 30 = 38, so the tilt is atan(0.38) =
        // 0.36.
        const float over = rWide * std::sqrt(1.0f - q * q) + r - tip.y;
        required = std::max(required, std::atan(over / std::sqrt(along * along + side * side)));
    }

    const glm::vec2 from(in.pivot.x, in.pivot.z);
    const glm::vec2 to(in.pivot.x + c * 10000.0f, in.pivot.z + s * 10000.0f);
    const size_t n = in.preciseSegments.size();
    for (size_t i = 0; i < n && n > 1; ++i) {
        glm::vec2 p;
        if (!Utils::Util::IntersectionLine(from, to, in.preciseSegments[i], in.preciseSegments[(i + 1) % n], p)) continue;
        const float dist = glm::length(p - from);
        // A cushion lower than the tip gives a negative angle, which the maximum discards.
        required = std::max(required, std::atan((in.borderHeight - r - in.tipOffset.y) / dist));
    }
    return required;
}

Utils::Obstacle FindAimObstacle(const glm::vec3& pivot, float pan, float radius,
                            std::span<const glm::vec2> segments, std::span<const BallSpot> balls) {
    Utils::Obstacle out;
    // The cue stands at pan, so the shot goes half a turn away from it.
    const float c = std::cos(pan + kPi);
    const float s = std::sin(pan + kPi);
    // Lets the first ball in line win when no cushion is crossed.
    out.distance = FLT_MAX;

    const glm::vec2 from(pivot.x, pivot.z);
    const glm::vec2 to = from + glm::vec2(c, s) * 10000.0f;
    const size_t n = segments.size();
    for (size_t i = 0; i < n && n > 1; ++i) {
        const glm::vec2& a = segments[i];
        const glm::vec2& b = segments[(i + 1) % n];
        glm::vec2 p;
        if (!Utils::Util::IntersectionLine(from, to, a, b, p)) continue;
        out.distance = glm::length(p - from);
        out.borderNormal = SafeNormalize(glm::cross(glm::vec3(a.x - b.x, 0.0f, a.y - b.y),
                                                    glm::vec3(0.0f, 1.0f, 0.0f)));
    }

    const float twoR = 2.0f * radius;
    out.ball = -1;
    out.overlap = 0.0f;
    for (const BallSpot& b : balls) {
        const float along = c * (b.x - pivot.x) + s * (b.z - pivot.z);
        if (along <= 0.0f) continue;
        const float side = c * (b.z - pivot.z) - s * (b.x - pivot.x);
        if (std::fabs(side) >= twoR) continue;
        const float q = side / twoR;
        // Travel until the balls touch. With radius 30, along 200 and side 36: q = 0.6, so 200 -
        // 60 * 0.8 = 152.
        const float travel = along - twoR * std::sqrt(1.0f - q * q);
        if (travel < out.distance) {
            out.ball = b.index;
            out.distance = travel;
            // Signed, from -1 to 1: 0 is a full hit, and the sign tells the side.
            out.overlap = q;
        }
    }
    out.position = glm::vec3(pivot.x + c * out.distance, radius, pivot.z + s * out.distance);
    return out;
}

}  // namespace Korvu::GameCore::Cue
