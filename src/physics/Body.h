#pragma once
// Rigid bodies of the physics engine: balls (spheres), cushions, cloth and pocket parts (boxes and
// spheres). Lengths in mm, time in s, angular velocity in rad/s, y up.
#include <cstdint>
#include <string>

#include "physics/State.h"

namespace Korvu::GameCore::Physics::Bodies {

class Body {
public:
    enum BodyType { BOX = 0, SPHERE = 1 };
    enum ClassID {
        BORDER = 0,             // side cushion
        POCKET_SPHERE = 1,      // rounded pocket jaw
        PLANE = 2,              // cloth or pocket floor
        POCKET_BORDER = 3,      // pocket back wall
        POCKET_RIG = 4,         // net or rig inside a pocket
        BORDER_END = 5,         // cushion segment next to a pocket
        BALL = 6,               // ball on the table
        BALL_IN_POCKET = 7,     // ball that has fallen into a pocket
        BALL_ABOVE_POCKET = 8,  // ball outside the field, over a pocket or beyond the cushions
    };

    static constexpr unsigned BALL_LABEL_AT_POCKET_ZONE = 1;
    static inline int idCounter = 0;  // next body id; ids increase in creation order

    Body(BodyType type, float mass);
    virtual ~Body() = default;
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    BodyType type;
    State currentState;
    State oldState;     // state at the start of the current step
    State storedState;  // saved before the trial move; detectors write corrected positions here
    float mass;
    float invMass;
    float inertiaCoef = 0.0f;
    float invInertiaCoef = 0.0f;
    float restitution = 0.2f;
    float friction = 0.5f;
    bool movable = true;
    float inactiveTime = 0.0f;
    glm::vec3 _gravityForce{0.0f};
    bool isActive = true;
    int impulseDenominatorCounter = 1;  // sphere contacts of this step plus one
    std::string name;
    int id;
    ClassID classID = BORDER;
    int currentZone = 0;
    unsigned label = 0;
    bool isCueball = false;
    bool masseMode = false;
    bool justHit = false;
    float hitRestitutionCoef = 0.0f;

    virtual void UpdateInertia();
    virtual glm::mat4 GetInertiaProperties(float mass) const;
    virtual float GetInertiaCoef(float mass) const;

    void Activate();
    void Deactivate();
    void Stop() { Deactivate(); }
    void FullStop();
    void SetStaticObject();
    void MoveTo(float x, float y, float z);
    void MoveTo(const glm::vec3& p) { MoveTo(p.x, p.y, p.z); }
    // Degrees; rotation about z by rz, then about x by rx, then about y by ry.
    void RotateTo(float rx, float ry, float rz);
    void SetStoredPosition(const glm::vec3& p) { storedState.position = p; }
    void UpdateGravity(const glm::vec3& g) { _gravityForce = g * mass; }

    void ApplyBodyWorldImpulse(const glm::vec3& impulse, const glm::vec3& delta, float finalMultiplier);
    // Cue strike: impulse, tip contact offset from the centre, spin and stiffness factors.
    void Hit(const glm::vec3& impulse, const glm::vec3& delta, float spin, float stiffness, bool masseMode);
    void UpdateVelocity(float dt);
    void UpdatePosition(float dt, bool positionOnly);
    void Freeze(float dt);
    bool GetShouldBeActive() const;
    glm::vec3 GetVelocity(const glm::vec3& relPos) const;
    glm::vec3 GetVelocity2(const glm::vec3& relPos) const;
    void SubtractRotVel(float dt, bool doSideShift);
    void SubtractVertSpinVel(float dt);
    void Temp_update();
    void CopyCurrentStateToOld() { oldState.CopyStateFrom(currentState); }
    void StoreState() { storedState.CopyStateFrom(currentState); }
    void RestoreState() { currentState.CopyStateFrom(storedState); }

    // Number of a table body from its name: border03 -> 103, pocket_sphere07 -> 207, plane01 -> 301.
    static unsigned Label(const std::string& s);

    float& x() { return currentState.position.x; }
    float& y() { return currentState.position.y; }
    float& z() { return currentState.position.z; }
    glm::vec3& position() { return currentState.position; }
    const glm::vec3& position() const { return currentState.position; }
    glm::quat& rotation() { return currentState.rotation; }
    glm::mat4& orientation() { return currentState.orientation; }
    glm::vec3& storedPosition() { return storedState.position; }
};

class SphereBody : public Body {
public:
    SphereBody(float radius, float mass);
    float radius;

    float GetInertiaCoef(float mass) const override;
    glm::mat4 GetInertiaProperties(float mass) const override;
};

// What a ball body needs from the ball object that owns it.
class BallBodyOwner {
public:
    virtual ~BallBodyOwner() = default;
    virtual void AddTrailPoint() = 0;
};

class BallBody : public SphereBody {
public:
    BallBody(BallBodyOwner* ball, float radius, float mass);

    BallBodyOwner* ball;
    int lastCorrectedBounceTargetID = -1;  // last cushion whose bounce was corrected, -1 after a strike

    // Class-wide settings from the ball description.
    static inline float subtractRotVel = 0.0f;       // spin change per second while rolling (< 0)
    static inline float subtractRotVertCoef = 1.0f;  // factor on the vertical part of that change
    static inline float subtractVertSpinVel = 0.0f;  // spin change per second without sliding (< 0)
    static inline float jumpDumping = 0.0f;          // first cloth bounce after a jump strike
};

class BoxBody : public Body {
public:
    BoxBody(float width, float height, float depth, float mass);

    glm::vec3 _sides;  // width (local x), height (local y), depth (local z)
    glm::vec3 _halfSides;

    float GetInertiaCoef(float mass) const override;
    glm::mat4 GetInertiaProperties(float mass) const override;

    // Distance of spherePosition from the box surface (0 inside) and the closest box point.
    float GetDistanceToPoint(const State& boxState, glm::vec3& closestBoxPoint,
                             const glm::vec3& spherePosition) const;
};

}  // namespace Korvu::GameCore::Physics::Bodies
