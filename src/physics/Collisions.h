#pragma once
// Contact detection: one record per ball contact for the solver, one event per contact for the game.
#include <array>
#include <string_view>

#include "physics/Body.h"

namespace Korvu::GameCore::Physics::Events {

struct CollisionEventData {
    static constexpr std::string_view COLLISION = "collision";

    std::string_view type;             // COLLISION once filled
    Bodies::BallBody* ball = nullptr;  // the moving ball
    Bodies::Body* other = nullptr;     // the body it touches; null: no contact
    glm::vec3 position{0.0f};          // contact point, mm
    float velocity = 0.0f;             // closing speed measure
};

}  // namespace Korvu::GameCore::Physics::Events

namespace Korvu::GameCore::Physics::Collisions {

struct DetectionInfo {
    Bodies::BallBody* ball = nullptr;
    Bodies::Body* other = nullptr;
    Events::CollisionEventData collisionEventData;
};

struct CollisionPoint {
    float penetration = 0.0f;  // mm, 0 after a position correction, negative for a gap
    float separation = 0.0f;   // target separating speed from penetration correction
    float denominator = 0.0f;  // sum of inverse masses
    glm::vec3 r0{0.0f};        // contact point relative to the ball's centre
    glm::vec3 r1{0.0f};        // contact point relative to the other body's centre
};

class KorvuCollision {
public:
    bool active = false;
    DetectionInfo info;
    glm::vec3 r{0.0f};  // normal from the other body towards the ball
    CollisionPoint point;
    float restitution = 0.0f;
    float friction = 0.0f;
};

// Fixed pool of contact records. Active records form a prefix; when all are in use the next
// contact overwrites record 0.
class CollisionPool {
public:
    static constexpr int SIZE = 256;

    KorvuCollision& Take();
    void ClearActive();  // clears from 0 up to the first inactive record
    KorvuCollision& operator[](int i) { return _records[i]; }
    const KorvuCollision& operator[](int i) const { return _records[i]; }
    int ActiveCount() const;

private:
    std::array<KorvuCollision, SIZE> _records;
};

class SphereSphere {
public:
    static bool PreprocessDetect(const Bodies::SphereBody& s1, const Bodies::SphereBody& s2);
    static void Detect(DetectionInfo& info, CollisionPool& collisions);
};

class SphereBox {
public:
    static void PreprocessDetect() {}
    static void Detect(DetectionInfo& info, CollisionPool& collisions);
};

}  // namespace Korvu::GameCore::Physics::Collisions
