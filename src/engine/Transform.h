/*
 * Holds a local position, rotation and scale as its pose, plus a pointer to its GameObject. World
 * values are worked out on request from the owner's parent chain, with nothing cached, so a change
 * to a parent shows at the next read and no update call is needed. The hierarchy itself lives in
 * GameObject; parent, child and SetParent calls are passed on to it.
 */
#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the derived world pose.
// Axes: x right, y up, z forward (LookAt turns +z toward the target).
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Korvu::Engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    // Tied to one owner, whose address it keeps, and other code such as tweens holds pointers to
    // it, so it cannot be copied.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return m_owner; }
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;  // relative path "A/B/C", inactive included

    const glm::vec3& localPosition() const { return m_localPosition; }
    void setLocalPosition(const glm::vec3& p) { m_localPosition = p; }
    const glm::quat& localRotation() const { return m_localRotation; }
    // Stored as given, so pass a unit quaternion: localMatrix and rotation() use it without
    // normalising.
    void setLocalRotation(const glm::quat& q) { m_localRotation = q; }
    const glm::vec3& localScale() const { return m_localScale; }
    void setLocalScale(const glm::vec3& s) { m_localScale = s; }
    // Euler angles in degrees, applied z, then x, then y.
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    // Converts through the parent's current pose, so a later move of the parent carries the object
    // along.
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    glm::vec3 lossyScale() const;
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    void setForward(const glm::vec3& direction);

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;  // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    glm::vec3 TransformVector(const glm::vec3& local) const;  // rotation and scale

    // The delta is along the object's own axes unless worldSpace is set, and is not scaled in
    // either case.
    void Translate(const glm::vec3& delta, bool worldSpace = false);
    void Rotate(const glm::vec3& axis, float degrees, bool worldSpace = false);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void LookAt(const Transform& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

private:
    GameObject* m_owner;
    glm::vec3 m_localPosition{0.0f};
    // Identity: glm takes w first.
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
};

}  // namespace Korvu::Engine
