/*
 * Answers ray and sphere queries by testing each queryable collider on the masked layers. The four
 * public queries all end in Collect, a ray being a sweep of radius 0. Collect turns each sweep
 * into a ray for the sphere's centre by growing the target: RaySphere gets a larger radius,
 * RayRectangle a plane shifted toward the ray. It then takes the radius off again to find the
 * contact point. Colliders other than spheres and planes are passed over.
 */
#include "engine/ScenePhysics.h"

#include <algorithm>
#include <cmath>

#include "engine/Collider.h"
#include "engine/GameObject.h"

namespace Korvu::Engine {

GameObject* QueryHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

// Solves t² + 2bt + c = 0 for a unit direction, which is why the leading factor is missing; a
// direction of another length would give wrong distances.
std::optional<float> ScenePhysics::RaySphere(const glm::vec3& origin, const glm::vec3& unitDir,
                                             const glm::vec3& center, float radius, float maxDistance) {
    glm::vec3 w = origin - center;
    float c = glm::dot(w, w) - radius * radius;
    if (c <= 0.0f) return std::nullopt;  // starts inside or on the surface
    float b = glm::dot(unitDir, w);
    if (b >= 0.0f) return std::nullopt;  // moving away
    float disc = b * b - c;
    if (disc < 0.0f) return std::nullopt;
    // The smaller root is the entry point. Aimed straight at a centre 5 away with radius 1: c =
    // 24, b = -5, disc = 1, so t = 5 - 1 = 4.
    float t = -b - std::sqrt(disc);
    if (t < 0.0f || t > maxDistance) return std::nullopt;
    return t;
}

std::optional<float> ScenePhysics::RayRectangle(const glm::vec3& origin, const glm::vec3& unitDir,
                                                const glm::vec3& point, const glm::vec3& normal,
                                                const glm::vec3& axisU, float halfU, const glm::vec3& axisV,
                                                float halfV, float offset, float maxDistance) {
    float s = glm::dot(origin - point, normal);
    if (std::fabs(s) <= offset) return std::nullopt;  // starts on (or overlapping) the plane
    float denom = glm::dot(unitDir, normal);
    // A ray parallel to the plane never reaches it, and the division below would blow up.
    if (std::fabs(denom) < 1e-9f) return std::nullopt;
    float side = s > 0.0f ? 1.0f : -1.0f;
    // From height 3, straight down, with offset 0.5: s = 3, denom = -1, side = 1, so t = 2.5.
    // Starting below, the signs of s, side and denom all flip and t is the same. Moving away gives
    // a negative t.
    float t = -(s - side * offset) / denom;
    if (t < 0.0f || t > maxDistance) return std::nullopt;
    // Taking the offset off again brings the swept centre down to the contact point, and it is
    // this point that must lie within the bounds.
    glm::vec3 onPlane = origin + unitDir * t - normal * (side * offset) - point;
    if (halfU > 0.0f && std::fabs(glm::dot(onPlane, axisU)) > halfU) return std::nullopt;
    if (halfV > 0.0f && std::fabs(glm::dot(onPlane, axisV)) > halfV) return std::nullopt;
    return t;
}

void ScenePhysics::Collect(const Ray& ray, float radius, float maxDistance, uint32_t layerMask, bool firstOnly,
                           std::vector<QueryHit>& out) {
    float len = glm::length(ray.direction);
    // Written as a negation so that a NaN length is refused too.
    if (!(len > 0.0f) || !std::isfinite(len) || radius < 0.0f) return;
    glm::vec3 dir = ray.direction / len;
    QueryHit best;
    bool haveBest = false;
    Collider::ForEach([&](Collider* collider) {
        int layer = collider->layer();
        // Bit n of the mask admits layer n.
        if (((layerMask >> layer) & 1u) == 0 || !collider->isQueryable()) return;
        QueryHit hit;
        hit.collider = collider;
        if (auto* sphere = dynamic_cast<SphereCollider*>(collider)) {
            glm::vec3 c = sphere->worldCenter();
            float r = sphere->worldRadius();
            auto t = RaySphere(ray.origin, dir, c, r + radius, maxDistance);
            if (!t) return;
            glm::vec3 centre = ray.origin + dir * *t;
            hit.normal = glm::normalize(centre - c);
            // Uses the collider's own radius, not the grown one. For r = 1, radius = 0.5 and a
            // centre 5 ahead, the sweep stops at 3.5 and the point lies at 4.
            hit.point = c + hit.normal * r;
            hit.distance = *t;
        } else if (auto* plane = dynamic_cast<PlaneCollider*>(collider)) {
            const Transform& tr = plane->transform();
            glm::quat q = glm::normalize(tr.rotation());
            glm::vec3 scale = glm::abs(tr.lossyScale());
            glm::vec3 n = q * glm::vec3(0, 1, 0), u = q * glm::vec3(1, 0, 0), v = q * glm::vec3(0, 0, 1);
            glm::vec3 p = tr.position();
            // The plane lies in its local XZ, so size().y is scaled by z. A size of 0 leaves that
            // axis unbounded.
            auto t = RayRectangle(ray.origin, dir, p, n, u, plane->size().x * scale.x * 0.5f, v,
                                  plane->size().y * scale.z * 0.5f, radius, maxDistance);
            if (!t) return;
            float side = glm::dot(ray.origin - p, n) > 0.0f ? 1.0f : -1.0f;
            hit.normal = n * side;
            hit.point = ray.origin + dir * *t - hit.normal * radius;
            hit.distance = *t;
        } else {
            return;
        }
        if (firstOnly) {
            // Colliders come in creation order, so a strict comparison keeps the earlier one on a tie.
            if (!haveBest || hit.distance < best.distance) {
                best = hit;
                haveBest = true;
            }
        } else {
            out.push_back(hit);
        }
    });
    if (firstOnly) {
        if (haveBest) out.push_back(best);
        return;
    }
    // Stable, so hits at equal distance stay in the order ForEach delivered them.
    std::stable_sort(out.begin(), out.end(),
                     [](const QueryHit& a, const QueryHit& b) { return a.distance < b.distance; });
}

bool ScenePhysics::Raycast(const Ray& ray, QueryHit& hit, float maxDistance, uint32_t layerMask) {
    return SphereCast(ray, 0.0f, hit, maxDistance, layerMask);
}

std::vector<QueryHit> ScenePhysics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
    return SphereCastAll(ray, 0.0f, maxDistance, layerMask);
}

// On a miss the caller's hit is left untouched.
bool ScenePhysics::SphereCast(const Ray& ray, float radius, QueryHit& hit, float maxDistance, uint32_t layerMask) {
    std::vector<QueryHit> hits;
    Collect(ray, radius, maxDistance, layerMask, true, hits);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<QueryHit> ScenePhysics::SphereCastAll(const Ray& ray, float radius, float maxDistance,
                                                    uint32_t layerMask) {
    std::vector<QueryHit> hits;
    Collect(ray, radius, maxDistance, layerMask, false, hits);
    return hits;
}

}  // namespace Korvu::Engine
