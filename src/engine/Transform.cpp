/*
 * Turns a local pose into world values and back. World reads walk up the parent chain on each call
 * until a Transform without a parent, whose local values are its world values; world setters take
 * the parent's part out and store a local result. Points go through the full matrices, while
 * directions use the rotation alone. Parent, children and path lookups are asked of the owning
 * GameObject, and Euler angles are converted to and from the stored quaternion.
 */
#include "engine/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"

namespace Korvu::Engine {

namespace {

constexpr float kDeg = 0.017453292519943295f;

// The rightmost factor acts first, so a vector is turned about z, then x, then y; ToEuler depends
// on this very order.
glm::quat FromEuler(const glm::vec3& degrees) {
    const glm::quat qx = glm::angleAxis(degrees.x * kDeg, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(degrees.y * kDeg, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(degrees.z * kDeg, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// Brings an angle into [0, 360). fmod keeps the sign, so -90 becomes 270. A tiny negative such as
// -1e-9 rounds to exactly 360 when 360 is added, and the last line turns that into 0.
float Wrap360(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0.0f) w += 360.0f;
    return w >= 360.0f ? 0.0f : w;
}

// Inverse of FromEuler: R = Ry·Rx·Rz.
glm::vec3 ToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[col][row]
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same line and cannot be told
        // apart, so z is set to 0 and y takes both: x 90, y 30, z 10 reads back as 90, 20, 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x / kDeg), Wrap360(y / kDeg), Wrap360(z / kDeg)};
}

}  // namespace

Transform* Transform::parent() const {
    GameObject* p = m_owner->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    m_owner->SetParent(parent ? parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return m_owner->childCount(); }

Transform* Transform::GetChild(int index) const {
    GameObject* c = m_owner->GetChild(index);
    return c ? &c->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* c = m_owner->FindChild(path);
    return c ? &c->transform() : nullptr;
}

// Angles are derived from the quaternion, so they may differ from those set: (100, 0, 0) reads
// back as about (80, 180, 180), which is the same rotation.
glm::vec3 Transform::localEulerAngles() const { return ToEuler(m_localRotation); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { m_localRotation = FromEuler(degrees); }
glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(FromEuler(degrees)); }

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::setPosition(const glm::vec3& world) {
    const Transform* p = parent();
    m_localPosition = p ? p->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * m_localRotation : m_localRotation;
}

void Transform::setRotation(const glm::quat& world) {
    const Transform* p = parent();
    m_localRotation = p ? glm::normalize(glm::inverse(p->rotation()) * world) : world;
}

// Multiplies the scales per axis and leaves rotation out, so for a rotated child of an unevenly
// scaled parent it is an approximation.
glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * m_localScale : m_localScale;
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    setPosition(position);
    setRotation(rotation);
}

glm::mat4 Transform::localMatrix() const {
    // Builds translation * rotation * scale directly: scaling the rotation's columns applies scale
    // first, and the last column holds the position.
    glm::mat4 m = glm::mat4_cast(m_localRotation);
    m[0] *= m_localScale.x;
    m[1] *= m_localScale.y;
    m[2] *= m_localScale.z;
    m[3] = glm::vec4(m_localPosition, 1.0f);
    return m;
}

glm::mat4 Transform::localToWorldMatrix() const {
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::setForward(const glm::vec3& direction) { LookAt(position() + direction); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 0.0f));
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const glm::vec3& axis, float degrees, bool worldSpace) {
    const float len = glm::length(axis);
    if (len == 0.0f) return;
    const glm::quat q = glm::angleAxis(degrees * kDeg, axis / len);
    // Multiplying on the left turns about a world axis, on the right about the object's own.
    // Normalising stops rounding errors from building up over many calls.
    if (worldSpace)
        setRotation(glm::normalize(q * rotation()));
    else
        m_localRotation = glm::normalize(m_localRotation * q);
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const float len = glm::length(axis);
    if (len == 0.0f) return;
    const glm::quat q = glm::angleAxis(degrees * kDeg, axis / len);
    setPosition(point + q * (position() - point));
    setRotation(glm::normalize(q * rotation()));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    glm::vec3 dir = worldTarget - position();
    const float len = glm::length(dir);
    // There is no direction to face, so the rotation stays as it was; setForward with a zero
    // vector ends here too.
    if (len == 0.0f) return;
    dir /= len;
    glm::vec3 up = worldUp;
    if (glm::length(glm::cross(up, dir)) < 1e-6f) {
        // Looking along the up vector: any perpendicular up will do; keep it stable.
        up = std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
        if (glm::length(glm::cross(up, dir)) < 1e-6f) up = glm::vec3(1, 0, 0);
    }
    // This order of the cross product gives +x for up +y and dir +z, so the columns form a proper
    // rotation, which quat_cast needs.
    const glm::vec3 right = glm::normalize(glm::cross(up, dir));
    const glm::vec3 trueUp = glm::cross(dir, right);
    glm::mat3 basis(right, trueUp, dir);
    setRotation(glm::normalize(glm::quat_cast(basis)));
}

void Transform::LookAt(const Transform& target, const glm::vec3& worldUp) {
    LookAt(target.position(), worldUp);
}

}  // namespace Korvu::Engine
