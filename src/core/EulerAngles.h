#pragma once
// Euler angles in degrees for the bodies' convention: rotation about z, then x, then y.
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace Korvu::GameCore::Balls {

class EulerAngles {
public:
    // (rx, ry, rz), each in 0..360, such that Body::RotateTo(rx, ry, rz) gives `q` back.
    static glm::vec3 FromRotation(const glm::quat& q) {
        const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
        // glm is column-major: m[col][row].
        const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
        const float x = std::asin(sx);
        float y, z;
        if (std::fabs(sx) < 0.9999999f) {
            y = std::atan2(m[2][0], m[2][2]);
            z = std::atan2(m[0][1], m[1][1]);
        } else {
            // Gimbal lock: put the whole turn about the vertical axis.
            y = std::atan2(-m[0][2], m[0][0]);
            z = 0.0f;
        }
        return {Wrap(Degrees(x)), Wrap(Degrees(y)), Wrap(Degrees(z))};
    }

private:
    static float Degrees(float r) { return r * 57.29577951308232f; }
    static float Wrap(float d) {
        float w = std::fmod(d, 360.0f);
        if (w < 0.0f) w += 360.0f;
        if (w >= 360.0f) w -= 360.0f;
        return w;
    }
};

}  // namespace Korvu::GameCore::Balls
