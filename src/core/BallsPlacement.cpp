// The ball set's placement search: a free spot for a ball put back on the table. The cue ball
// goes to its home spot, else to the first free point on half-rings behind the home line; other
// balls go along the long axis from the pyramid's spot (the centre in a goal game), away first.
#include <algorithm>
#include <cmath>

#include "core/BallsBase.h"
#include "physics/TableBase.h"

namespace Korvu::GameCore::Balls {

namespace {
constexpr float kPi = 3.14159265358979f;
}

glm::vec3 BallsBase::FindPosition(BallBase& ball) {
    if (goalGame()) return ball.index() == 0 ? PositionAtHome(ball) : PositionAtCenter(ball);
    if (ball.index() == 0 && firstHitInGame()) return PositionAtHome(ball);
    return PositionAtPyramid(ball);
}

bool BallsBase::Interfere(BallBase& ball, float x, float z) const {
    const float limit = 2.0f * _radius;
    for (int i : _ballsOnTable) {
        if (i == ball.index()) continue;
        const glm::vec3& p = _list[static_cast<size_t>(i)]->body().position();
        const float dx = p.x - x;
        const float dz = p.z - z;
        if (std::sqrt(dx * dx + dz * dz) <= limit) return true;
    }
    return false;
}

bool BallsBase::PathInterferes(BallBase& ball, glm::vec2 from, glm::vec2 to) const {
    const float limit = 2.0f * _radius;
    const glm::vec2 d = to - from;
    const float len2 = glm::dot(d, d);
    for (int i : _ballsOnTable) {
        if (i == ball.index()) continue;
        const glm::vec3& p3 = _list[static_cast<size_t>(i)]->body().position();
        const glm::vec2 p(p3.x, p3.z);
        if (glm::length(p - from) <= limit) continue;
        const float t = len2 > 0.0f ? std::clamp(glm::dot(p - from, d) / len2, 0.0f, 1.0f) : 0.0f;
        if (glm::length(p - (from + d * t)) <= limit) return true;
    }
    return false;
}

glm::vec3 BallsBase::PositionAtHome(BallBase& ball) {
    _reverseHome = false;
    const glm::vec2 start = _initialPositions.empty() ? glm::vec2(0.0f, _table->homeZ()) : _initialPositions[0];
    if (!Interfere(ball, start.x, start.y)) return {start.x, _radius, start.y};
    const float homeZ = _table->homeZ();
    // Half-rings behind the home line, each swept from the left (angle pi) to the right.
    const float maxRing = _table->width() + _table->length();
    for (float r = 4.0f; r <= maxRing; r += 4.0f) {
        for (int k = 16; k >= 1; --k) {
            const float a = static_cast<float>(k) * kPi / 16.0f;
            const float x = r * std::cos(a);
            const float z = homeZ - r * std::sin(a);
            if (!Interfere(ball, x, z)) return {x, _radius, z};
        }
    }
    return {start.x, _radius, start.y};
}

glm::vec3 BallsBase::PositionAtPyramid(BallBase& ball) {
    const float length = _table->length();
    const float end = length / 2.0f - _radius;
    float z = length / 4.0f;
    while (Interfere(ball, 0.0f, z) && z < end) z += 4.0f;
    if (Interfere(ball, 0.0f, z)) {
        z = length / 4.0f;
        do {
            z -= 4.0f;
        } while (Interfere(ball, 0.0f, z) && z > -end);
    }
    return {0.0f, _radius, z};
}

glm::vec3 BallsBase::PositionAtCenter(BallBase& ball) {
    const float end = _table->length() / 2.0f - _radius;
    float z = 0.0f;
    while (Interfere(ball, 0.0f, z) && z < end) z += 4.0f;
    if (Interfere(ball, 0.0f, z)) {
        z = -4.0f;
        if (end > 4.0f) {
            while (Interfere(ball, 0.0f, z) && z > -end) z -= 4.0f;
        }
    }
    return {0.0f, _radius, z};
}

}  // namespace Korvu::GameCore::Balls
