/*
 * Solves the quadratic for a line meeting a sphere. HasSphereIntersection overwrites the stored
 * coefficients and normal on each call, and the other two queries start with it, so planeNormal
 * reflects the latest query.
 */
#include "utils/RayUtil.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace Korvu::Utils {

float RayUtil::HasSphereIntersection(const glm::vec3& pOrig, const glm::vec3& dir, const glm::vec3& sPos,
                                     float radius) {
    glm::vec3 w = pOrig - sPos;
    _a = glm::dot(dir, dir);
    _b = -2.0f * glm::dot(dir, w);
    _c = glm::dot(w, w) - radius * radius;
    _pn = -dir;
    _d = _b * _b - 4.0f * _a * _c;
    return _d;
}

bool RayUtil::IntersectSphere(const glm::vec3& pOrig, const glm::vec3& dir, const glm::vec3& sPos,
                              float radius) {
    // A tangent line has discriminant 0 and counts as no hit here, although
    // GetRayToSphereIntersection returns its touching point.
    return HasSphereIntersection(pOrig, dir, sPos, radius) > 0.0f;
}

glm::vec3 RayUtil::GetRayToSphereIntersection(const glm::vec3& pOrig, const glm::vec3& dir,
                                              const glm::vec3& sPos, float radius) {
    float disc = HasSphereIntersection(pOrig, dir, sPos, radius);
    if (disc < 0.0f) return glm::vec3(0.0f);
    glm::vec3 w = pOrig - sPos;
    // The smaller root is the entry point. From (0, 0, -10) along (0, 0, 1) to radius 3 at the
    // origin, the discriminant is 36, so t = (20 - 6) / 2 = 7 and the point is (0, 0, -3). dir
    // need not have unit length but must not be zero.
    float t = (-glm::dot(dir, w) * 2.0f - std::sqrt(disc)) / (2.0f * _a);
    return pOrig + dir * t;
}

}  // namespace Korvu::Utils
