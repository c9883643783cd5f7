/*
 * Tests a ball against a sphere or a box and, on contact, writes a record into the pool for the
 * solver and an event into the caller's info. The geometry is measured from the old states, while
 * the current states give the direction of travel, so the trial move must come first. Where a
 * contact qualifies, the touching position is worked out along the path and stored with zero
 * penetration; otherwise the overlap is recorded as it stands. Separation and denominator start at
 * 0 and must be set before an impulse is computed from them.
 */
#include "physics/Collisions.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "physics/KorvuPhysics.h"

namespace Korvu::GameCore::Physics::Collisions {

using Bodies::BallBody;
using Bodies::Body;
using Bodies::BoxBody;
using Bodies::SphereBody;

namespace {

constexpr float PI = 3.14159265358979f;

glm::vec3 Normalized(const glm::vec3& v) {
    float len = glm::length(v);
    return len > 0.0f ? v / len : glm::vec3(0.0f);
}

glm::vec3 NormalizedOrZero(const glm::vec3& v) {
    float len = glm::length(v);
    return len > 0.00001f ? v / len : glm::vec3(0.0f);
}

void FillEvent(DetectionInfo& info, const glm::vec3& position, float velocity) {
    auto& e = info.collisionEventData;
    e.type = Events::CollisionEventData::COLLISION;
    e.ball = info.ball;
    e.other = info.other;
    e.position = position;
    e.velocity = velocity;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CollisionPool

KorvuCollision& CollisionPool::Take() {
    // Taking a record does not mark it: until the caller sets active, the next call returns the
    // same one.
    for (auto& r : _records)
        if (!r.active) return r;
    return _records[0];
}

void CollisionPool::ClearActive() {
    for (auto& r : _records) {
        if (!r.active) break;
        r.active = false;
    }
}

int CollisionPool::ActiveCount() const {
    int n = 0;
    while (n < SIZE && _records[n].active) ++n;
    return n;
}

// ---------------------------------------------------------------------------------------------
// SphereSphere

bool SphereSphere::PreprocessDetect(const SphereBody& s1, const SphereBody& s2) {
    glm::vec3 d = s1.currentState.position - s2.currentState.position;
    float r = s1.radius + s2.radius + KorvuPhysics::COLLISION_TOLERANCE;
    return glm::dot(d, d) < r * r;
}

void SphereSphere::Detect(DetectionInfo& info, CollisionPool& collisions) {
    BallBody& s1 = *info.ball;
    auto& s2 = static_cast<SphereBody&>(*info.other);
    if (!PreprocessDetect(s1, s2)) return;

    float R = s1.radius + s2.radius;
    float R2 = s2.radius;
    const glm::vec3& old1 = s1.oldState.position;
    const glm::vec3& old2 = s2.oldState.position;
    glm::vec3 d = old1 - old2;
    float w = glm::length(d);

    glm::vec3 m = s1.currentState.position - old1;
    glm::vec3 t = old2 - old1;
    if (s2.classID == Body::BALL) {
        m.y = 0.0f;
        t.y = 0.0f;
    }
    m = Normalized(m);
    t = Normalized(t);
    // Below 90 degrees the ball is heading for the other body. A ball that has not moved has a
    // zero direction, hence a right angle and no sweep.
    float angle = std::acos(std::clamp(glm::dot(m, t), -1.0f, 1.0f));

    bool swept = angle >= 0.0f && angle < PI / 2.0f && s1.classID != Body::BALL_IN_POCKET;
    // The sweep treats its target as fixed, so between balls it is kept for a cue ball near the
    // cloth meeting a ball that is almost at rest.
    if (swept && s2.classID == Body::BALL) {
        const glm::vec3& v2 = s2.currentState.linVelocity;
        swept = s1.currentState.position.y <= s1.radius + 2.0f &&
                s2.currentState.position.y <= s2.radius + 2.0f && s1.isCueball &&
                std::sqrt(v2.x * v2.x + v2.z * v2.z) <= 1.0f;
    } else if (swept && s2.classID == Body::POCKET_SPHERE) {
        swept = s1.currentState.position.y <= s1.radius + 2.0f &&
                glm::length(s1.currentState.linVelocity) >= 32.0f;
    }

    glm::vec3 n, P, r0, r1;
    float penetration;
    if (swept) {
        float v = glm::length(s1.currentState.linVelocity);
        if (s2.classID == Body::POCKET_SPHERE && angle < PI / 4.0f && v > 100.0f) {
            // A fast, fairly direct hit lets the ball sink deeper into the jaw before it counts as
            // touching: 3.25 mm at 4000 mm/s, at most 6.5 mm.
            float k = std::clamp(v / 8000.0f, 0.0f, 1.0f) * 6.5f;
            R -= k;
            R2 -= k;
        }
        // Here p is how far the path passes from the target's centre, capped at R to keep acos
        // valid, and back is the way from that nearest point to first touch. With R = 60, w = 100
        // and a sine of 0.36, p is 36 and back 48, which puts the centres 60 apart.
        float p = std::max(0.0f, std::min(R, w * std::sin(angle)));
        float back = R * std::sin(std::acos(p / R));
        glm::vec3 c1 = NormalizedOrZero(glm::cross(t, m));
        glm::vec3 c2 = NormalizedOrZero(glm::cross(c1, m));
        glm::vec3 C = s2.currentState.position + c2 * p - m * back;
        n = NormalizedOrZero(C - old2);
        s1.SetStoredPosition(C);
        P = old2 + n * R2;
        penetration = 0.0f;
        r0 = P - C;
        r1 = P - old2;
    } else {
        n = w > KorvuPhysics::TINY ? d / w : glm::vec3(0.0f, 0.0f, 1.0f);
        penetration = R - w;
        // The contact point sits in the middle of the overlap: two radii of 30 with centres 58
        // apart place it 29 from each.
        P = old2 + n * (R2 - penetration / 2.0f);
        r0 = P - old1;
        r1 = P - old2;
    }

    KorvuCollision& rec = collisions.Take();
    rec.active = true;
    rec.info.ball = &s1;
    rec.info.other = &s2;
    rec.info.collisionEventData = {};
    rec.r = n;
    rec.point = {penetration, 0.0f, 0.0f, r0, r1};
    rec.restitution = (s1.restitution + s2.restitution) / 2.0f;
    rec.friction = (s1.friction + s2.friction) / 2.0f;

    // The response reads this count: 2 means one sphere contact in the step, 3 means two.
    s1.impulseDenominatorCounter += 1;
    FillEvent(info, P, glm::length(s1.oldState.linVelocity - s2.oldState.linVelocity));
}

// ---------------------------------------------------------------------------------------------
// SphereBox

void SphereBox::Detect(DetectionInfo& info, CollisionPool& collisions) {
    BallBody& s = *info.ball;
    auto& b = static_cast<BoxBody&>(*info.other);
    float rho = s.radius;
    const glm::vec3& old = s.oldState.position;
    const glm::vec3& cur = s.currentState.position;

    glm::vec3 Q;
    float dOld = b.GetDistanceToPoint(b.oldState, Q, old);
    float pen = rho - dOld;
    if (b.classID == Body::BORDER_END || b.classID == Body::PLANE) {
        // Cushion ends and planes count only if touched at the start of the step; other boxes also
        // count when the trial move reaches them, and may then be recorded with a negative
        // penetration.
        if (!(pen > -KorvuPhysics::COLLISION_TOLERANCE)) return;
    } else {
        glm::vec3 qCur;
        float dCur = b.GetDistanceToPoint(b.currentState, qCur, cur);
        if (!(std::max(pen, rho - dCur) > -KorvuPhysics::COLLISION_TOLERANCE)) return;
    }

    KorvuCollision& rec = collisions.Take();

    glm::vec3 h = Normalized(glm::vec3(cur.x - old.x, 0.0f, cur.z - old.z));
    glm::vec3 k = Normalized(glm::vec3(old.x - Q.x, 0.0f, old.z - Q.z));
    float cosA = -glm::dot(h, k);
    float A = std::acos(std::clamp(cosA, -1.0f, 1.0f));
    // The angle between path and cushion face: a head-on ball has A = 0 and beta = 90 degrees. The
    // correction below needs more than 2 degrees, which also keeps its division by sin(beta) away
    // from zero.
    float beta = PI / 2.0f - A;

    glm::vec3 n, r0, r1, eventPosition;
    float penetration;
    if (s.lastCorrectedBounceTargetID != b.id && b.classID == Body::BORDER &&
        static_cast<double>(rho) + 2.0 > static_cast<double>(old.y) && beta > 0.0349066f &&
        s.classID == Body::BALL) {
        s.lastCorrectedBounceTargetID = b.id;
        float B = 0.0f;
        if (beta > 0.3141593f)
            B = std::clamp(glm::length(s.currentState.linVelocity) / 8000.0f, 0.0f, 1.0f) * 13.0f;
        // Slides the ball along its path until its distance is rho - B. With rho 34, B 6.5, dOld
        // 30 and beta 30 degrees, back is -2.5 / 0.5 = -5, so N lies 5 mm further on.
        float back = (rho - B - dOld) / std::sin(beta);
        glm::vec3 N = old - h * back;
        glm::vec3 P = N - k * rho;
        n = Normalized(N - P);
        penetration = 0.0f;
        r0 = glm::vec3(P.x - N.x, Q.y - old.y, P.z - N.z);
        r1 = P - b.oldState.position;
        s.SetStoredPosition(N);
        eventPosition = P;
    } else {
        // With the centre inside the box old - Q vanishes, so the normal points away from the
        // box's centre instead.
        n = Normalized(dOld > KorvuPhysics::TINY ? old - Q : old - b.oldState.position);
        penetration = pen;
        r0 = Q - old;
        r1 = Q - b.oldState.position;
        eventPosition = Q;
    }

    rec.active = true;
    rec.info.ball = &s;
    rec.info.other = &b;
    rec.info.collisionEventData = {};
    rec.r = n;
    rec.point = {penetration, 0.0f, 0.0f, r0, r1};
    rec.restitution = (s.restitution + b.restitution) / 2.0f;
    rec.friction = (s.friction + b.friction) / 2.0f;

    FillEvent(info, eventPosition, std::max(0.0f, cosA * glm::length(s.oldState.linVelocity)));
}

}  // namespace Korvu::GameCore::Physics::Collisions
