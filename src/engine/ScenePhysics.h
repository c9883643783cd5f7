#pragma once
// Ray casts and sphere sweeps against the enabled colliders of the loaded scenes.
//
// Hits are ordered by distance; equal distances by collider creation order, so repeated runs
// give the same answer. A collider that already contains (or touches) the start of the ray, or
// overlaps the swept sphere at its start, is not hit: queries report what they run into.
// Directions need not be unit length; a zero direction hits nothing.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Camera.h"

namespace Korvu::Engine {

class Collider;
class GameObject;

struct QueryHit {
    glm::vec3 point{0.0f};   // on the collider's surface
    glm::vec3 normal{0.0f};  // surface normal at the hit, facing the query
    float distance = 0.0f;   // travel along the ray (of the sphere's centre for sweeps)
    Collider* collider = nullptr;
    GameObject* gameObject() const;
};

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

class ScenePhysics {
public:
    static bool Raycast(const Ray& ray, QueryHit& hit, float maxDistance = kInfiniteDistance,
                        uint32_t layerMask = kAllLayers);
    static std::vector<QueryHit> RaycastAll(const Ray& ray, float maxDistance = kInfiniteDistance,
                                              uint32_t layerMask = kAllLayers);
    // A sphere of `radius` moving from ray.origin along ray.direction.
    static bool SphereCast(const Ray& ray, float radius, QueryHit& hit, float maxDistance = kInfiniteDistance,
                           uint32_t layerMask = kAllLayers);
    static std::vector<QueryHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = kInfiniteDistance,
                                                 uint32_t layerMask = kAllLayers);

    // Geometry, usable without colliders. Distances along a unit direction; nullopt without a hit.
    static std::optional<float> RaySphere(const glm::vec3& origin, const glm::vec3& unitDir, const glm::vec3& center,
                                          float radius, float maxDistance);
    // Plane through `point` with unit `normal`; `halfU`/`halfV` bound it along the unit axes
    // `axisU`/`axisV` (0: unbounded). `offset` moves the plane toward the ray's side (sweeps).
    static std::optional<float> RayRectangle(const glm::vec3& origin, const glm::vec3& unitDir, const glm::vec3& point,
                                             const glm::vec3& normal, const glm::vec3& axisU, float halfU,
                                             const glm::vec3& axisV, float halfV, float offset, float maxDistance);

private:
    static void Collect(const Ray& ray, float radius, float maxDistance, uint32_t layerMask, bool firstOnly,
                        std::vector<QueryHit>& out);
};

}  // namespace Korvu::Engine
