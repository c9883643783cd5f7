/*
 * Keeps the motion of a rigid body and changes it through impulses, cue strikes, gravity, time
 * steps and spin decay; spheres and boxes add their inertia, and a box also measures its distance
 * to a point. Changes go to the current state, while the old and stored states are copies, so
 * moving or stopping a body refreshes them as well. Impulses and strikes wake a movable body
 * through Activate, and Freeze puts it back to sleep once it has stayed slow long enough.
 */
#include "physics/Body.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/Log.h"

namespace Korvu::GameCore::Physics::Bodies {

namespace {

constexpr float PI = 3.14159265358979f;

glm::vec3 SafeNormalized(const glm::vec3& v) {
    float len = glm::length(v);
    return len > 0.00001f ? v / len : glm::vec3(0.0f);
}

// Rounds half to even at four decimal places.
float RoundTo4(float x) {
    double scaled = static_cast<double>(x) * 10000.0;
    double r = std::round(scaled);
    // std::round takes halves away from zero, so an exact half is redone on half the value: 2.5
    // gives 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
    if (std::fabs(scaled - std::trunc(scaled)) == 0.5) r = 2.0 * std::round(scaled / 2.0);
    return static_cast<float>(r / 10000.0);
}

std::string VecText(const glm::vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Body

Body::Body(BodyType bodyType, float bodyMass)
    : type(bodyType), mass(bodyMass), invMass(1.0f / bodyMass), id(idCounter++) {}

void Body::UpdateInertia() {
    inertiaCoef = GetInertiaCoef(mass);
    invInertiaCoef = 1.0f / inertiaCoef;
}

glm::mat4 Body::GetInertiaProperties(float) const { return glm::mat4(1.0f); }

float Body::GetInertiaCoef(float) const { return 0.0f; }

void Body::Activate() {
    if (movable && !isActive) {
        inactiveTime = 0.0f;
        isActive = true;
    }
}

void Body::Deactivate() {
    if (!movable) return;
    currentState.stop();
    oldState.CopyStateFrom(currentState);
    storedState.CopyStateFrom(currentState);
    inactiveTime = 0.2f;
    isActive = false;
    // A pocketed ball that has come to rest becomes immovable, and from then on Activate ignores
    // it.
    if (classID == BALL_IN_POCKET) movable = false;
    impulseDenominatorCounter = 1;
    justHit = false;
}

void Body::FullStop() {
    // Deactivate returns early for an immovable body, so the stop has to be made here first.
    currentState.stop();
    Deactivate();
}

void Body::SetStaticObject() {
    movable = false;
    isActive = false;
}

void Body::MoveTo(float px, float py, float pz) {
    currentState.position = glm::vec3(px, py, pz);
    storedState.position = currentState.position;
    CopyCurrentStateToOld();
}

void Body::RotateTo(float rx, float ry, float rz) {
    glm::quat qz = glm::angleAxis(glm::radians(rz), glm::vec3(0.0f, 0.0f, 1.0f));
    glm::quat qx = glm::angleAxis(glm::radians(rx), glm::vec3(1.0f, 0.0f, 0.0f));
    glm::quat qy = glm::angleAxis(glm::radians(ry), glm::vec3(0.0f, 1.0f, 0.0f));
    // The rightmost factor acts first: z, then x, then y. The matrix is rebuilt at once because
    // GetDistanceToPoint reads the orientation, not the quaternion.
    currentState.rotation = qy * qx * qz;
    currentState.orientation = glm::mat4_cast(currentState.rotation);
    CopyCurrentStateToOld();
}

void Body::ApplyBodyWorldImpulse(const glm::vec3& impulse, const glm::vec3& delta, float finalMultiplier) {
    Activate();
    State& s = currentState;
    // The multiplier scales the whole new linear velocity, not just the impulse's share, and
    // leaves the spin alone: 100 with a change of -20 and a multiplier of 0.5 ends at 40.
    s.linVelocity = (s.linVelocity + impulse * invMass) * finalMultiplier;
    s.rotVelocity += glm::cross(delta, impulse) * invInertiaCoef;
}

void Body::Hit(const glm::vec3& impulse, const glm::vec3& delta, float spin, float stiffness, bool masse) {
    Activate();
    glm::vec3 iHat = SafeNormalized(impulse);
    glm::vec3 dHat = SafeNormalized(delta);
    masseMode = masse;
    float c = 1.0f;
    if (masseMode) {
        float a = std::acos(std::clamp(glm::dot(iHat, dHat), -1.0f, 1.0f));
        // Here a is the angle between impulse and contact offset. Up to 2.6 rad c is 0.9, at 2.7
        // it is 0.79, from 2.8 on 0.68; the spin is divided by c, so it grows by a factor of 1.11
        // to 1.47.
        c = 0.9f - 0.22f * std::clamp((a - 2.6f) / 0.2f, 0.0f, 1.0f);
    }
    State& s = currentState;
    s.linVelocity += impulse * invMass * stiffness;
    glm::vec3 dPrime(delta.x, 0.5f * delta.y, delta.z);
    s.rotVelocity += glm::cross(dPrime, impulse) * invInertiaCoef * (spin / c);
    Engine::Debug::Log("lin: " + VecText(s.linVelocity) + " rot:" + VecText(s.rotVelocity));
}

void Body::UpdateVelocity(float dt) { currentState.linVelocity.y += _gravityForce.y * invMass * dt; }

void Body::UpdatePosition(float dt, bool positionOnly) {
    State& s = currentState;
    s.position += s.linVelocity * dt;
    if (positionOnly) return;
    glm::vec3 w = s.rotVelocity * dt;
    float len = glm::length(w);
    float angle = len / PI * 180.0f;
    // Without spin the length is 0 and w / len would be undefined, so the turn is skipped.
    // Multiplying q from the left turns the body about world axes.
    if (angle > 0.0f) {
        glm::quat q = glm::angleAxis(glm::radians(angle), w / len);
        s.rotation = q * s.rotation;
    }
}

bool Body::GetShouldBeActive() const {
    const State& s = currentState;
    if (classID == BALL_IN_POCKET) return glm::length(s.linVelocity) > 65.0f;
    if (glm::length(s.linVelocity) > 10.0f) return true;
    return glm::length(s.rotVelocity) > 1.5f;
}

void Body::Freeze(float dt) {
    if (GetShouldBeActive()) {
        inactiveTime = 0.0f;
        return;
    }
    // Slow time must add up without a break, since one fast step resets the timer; a ball that is
    // only briefly slow stays awake.
    inactiveTime += dt;
    if (static_cast<double>(inactiveTime) > 0.2) Deactivate();
}

glm::vec3 Body::GetVelocity(const glm::vec3& relPos) const {
    return currentState.linVelocity + glm::cross(currentState.rotVelocity, relPos);
}

glm::vec3 Body::GetVelocity2(const glm::vec3& relPos) const {
    return oldState.linVelocity + glm::cross(oldState.rotVelocity, relPos);
}

void Body::SubtractRotVel(float dt, bool doSideShift) {
    State& s = currentState;
    glm::vec3 wHat = s.rotVelocity;
    float wLen = glm::length(wHat);
    if (wLen > 0.0f) wHat /= wLen;
    glm::vec3 delta = wHat * (BallBody::subtractRotVel * dt);
    delta.y *= BallBody::subtractRotVertCoef;
    s.rotVelocity += delta;
    if (glm::dot(s.rotVelocity, s.rotVelocity) < 0.0000010000001f) s.rotVelocity = glm::vec3(0.0f);
    if (!doSideShift) return;

    glm::vec3 vHat = s.linVelocity;
    float vLen = glm::length(vHat);
    if (vLen > 0.0f) vHat /= vLen;
    wHat = s.rotVelocity;
    wLen = glm::length(wHat);
    if (wLen > 0.0f) wHat /= wLen;
    // The tilt e of the spin axis from the horizontal is in degrees, negative when the axis points
    // up. Up to 50 degrees it has no effect, from 70 on the full one: an axis 60 degrees up gives
    // e = -60, m = -0.5 and g = -0.05. No spin gives e = 0 and no shift.
    float e = std::acos(std::clamp(wHat.y, -1.0f, 1.0f)) * 180.0f / PI - 90.0f;
    float m = std::clamp((std::fabs(e) - 50.0f) / 20.0f, 0.0f, 1.0f);
    if (e < 0.0f) m = -m;
    float g = 0.1f * m;
    // The loss is per call, not per second: at most 0.1 mm/s, and never past a standstill. Above
    // 300 mm/s the ball also gains half of g sideways.
    float speed = std::max(0.0f, vLen - std::fabs(g));
    s.linVelocity = vHat * speed;
    if (glm::length(s.linVelocity) > 300.0f) {
        glm::vec3 side(vHat.z, 0.0f, -vHat.x);
        s.linVelocity += side * (0.5f * g);
    }
}

void Body::SubtractVertSpinVel(float dt) {
    State& s = currentState;
    float len = glm::length(s.rotVelocity);
    if (len > 0.00001f) s.rotVelocity += (s.rotVelocity / len) * (BallBody::subtractVertSpinVel * dt);
    if (glm::length(s.rotVelocity) < 0.001f) s.rotVelocity = glm::vec3(0.0f);
}

void Body::Temp_update() {
    // Deactivate does nothing for an immovable body, so the flag is set first; it is set again
    // afterwards because Deactivate clears it for a ball still classed as pocketed.
    movable = true;
    Deactivate();
    movable = true;
    classID = BALL;
    CopyCurrentStateToOld();
}

unsigned Body::Label(const std::string& s) {
    struct Rule {
        const char* word;
        unsigned base;
        size_t at;
    };
    // The order matters: "plane" and "border" also occur inside pocket names, so the longer words
    // come first. At most two digits are read, at a fixed index from the start of the name:
    // pocket_plane02 gives 350 + 2 = 352, and a name without digits gives the bare base.
    static constexpr Rule rules[] = {
        {"pocket_sphere", 200, 13}, {"pocket_plane", 350, 12}, {"plane", 300, 5},
        {"pocket_border", 400, 13}, {"pocket_rig", 500, 10},   {"border", 100, 6},
    };
    for (const Rule& r : rules) {
        if (s.find(r.word) == std::string::npos) continue;
        unsigned n = 0;
        for (size_t i = r.at; i < r.at + 2 && i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') break;
            n = n * 10 + static_cast<unsigned>(s[i] - '0');
        }
        return r.base + n;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// SphereBody, BallBody

SphereBody::SphereBody(float sphereRadius, float bodyMass) : Body(SPHERE, bodyMass), radius(sphereRadius) {
    // This needs the radius, and a virtual call from Body's constructor would reach Body's own
    // coefficient of 0, so each shape does it in its own constructor.
    UpdateInertia();
}

float SphereBody::GetInertiaCoef(float m) const { return 0.4f * m * radius * radius; }

glm::mat4 SphereBody::GetInertiaProperties(float m) const {
    float i = 0.4f * m * radius * radius;
    glm::mat4 r(1.0f);
    r[0][0] = i;
    r[1][1] = i;
    r[2][2] = i;
    return r;
}

BallBody::BallBody(BallBodyOwner* owner, float ballRadius, float bodyMass)
    : SphereBody(ballRadius, bodyMass), ball(owner) {}

// ---------------------------------------------------------------------------------------------
// BoxBody

BoxBody::BoxBody(float width, float height, float depth, float bodyMass)
    : Body(BOX, bodyMass), _sides(width, height, depth), _halfSides(_sides * 0.5f) {
    UpdateInertia();
}

float BoxBody::GetInertiaCoef(float m) const { return RoundTo4(m / 12.0f); }

glm::mat4 BoxBody::GetInertiaProperties(float m) const {
    float w = _sides.x, h = _sides.y, d = _sides.z;
    glm::mat4 r(1.0f);
    r[0][0] = m / 12.0f * (h * h + d * d);
    r[1][1] = m / 12.0f * (d * d + w * w);
    r[2][2] = m / 12.0f * (h * h + w * w);
    return r;
}

float BoxBody::GetDistanceToPoint(const State& boxState, glm::vec3& closestBoxPoint,
                                  const glm::vec3& spherePosition) const {
    glm::vec3 o = spherePosition - boxState.position;
    const glm::mat4& m = boxState.orientation;
    // An unturned box skips the frame change. Any turn (about any axis) goes through the
    // transpose, so boxes tilted about x or z are measured in their own frame too.
    glm::quat q = glm::quat_cast(m);
    bool turned = q.x != 0.0f || q.y != 0.0f || q.z != 0.0f;
    if (turned) o = glm::vec3(glm::transpose(m) * glm::vec4(o, 0.0f));
    // Clamping each axis to the half side gives the closest point, and the cut-off parts give the
    // distance: half sides (10, 5, 10) and offset (13, 9, 0) leave 3 and 4, so the distance is 5.
    // A point inside is its own closest point, at distance 0.
    float excess = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float h = _halfSides[i];
        if (o[i] < -h) {
            float e = o[i] + h;
            excess += e * e;
            o[i] = -h;
        } else if (o[i] > h) {
            float e = o[i] - h;
            excess += e * e;
            o[i] = h;
        }
    }
    closestBoxPoint = glm::vec3(m * glm::vec4(o, 0.0f)) + boxState.position;
    return std::sqrt(excess);
}

}  // namespace Korvu::GameCore::Physics::Bodies
