#pragma once
// Ray against sphere, used for the cue tip's contact point on the cue ball.
#include <glm/vec3.hpp>

namespace Korvu::Utils {

class RayUtil {
public:
    // Discriminant of |pOrig + dir*t - sPos|^2 = radius^2; stores the coefficients and the plane
    // normal (-dir).
    float HasSphereIntersection(const glm::vec3& pOrig, const glm::vec3& dir, const glm::vec3& sPos,
                                float radius);
    bool IntersectSphere(const glm::vec3& pOrig, const glm::vec3& dir, const glm::vec3& sPos, float radius);
    // First surface point of the line through pOrig along dir (behind pOrig when pOrig is inside
    // the sphere); (0, 0, 0) when the line misses.
    glm::vec3 GetRayToSphereIntersection(const glm::vec3& pOrig, const glm::vec3& dir, const glm::vec3& sPos,
                                         float radius);

    const glm::vec3& planeNormal() const { return _pn; }

private:
    glm::vec3 _pn{0.0f};
    float _a = 0.0f;
    float _b = 0.0f;
    float _c = 0.0f;
    float _d = 0.0f;
};

}  // namespace Korvu::Utils
