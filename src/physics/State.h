#pragma once
// Kinematic state of a body; every body keeps three copies (current, old, stored).
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Korvu::GameCore::Physics::Bodies {

class State {
public:
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // (w, x, y, z): identity
    glm::mat4 orientation{1.0f};                 // box collision frame, set only by RotateTo
    glm::vec3 linVelocity{0.0f};                 // mm/s
    glm::vec3 rotVelocity{0.0f};                 // rad/s, axis times rate

    void CopyStateFrom(const State& state) { *this = state; }
    void stop() {
        linVelocity = glm::vec3(0.0f);
        rotVelocity = glm::vec3(0.0f);
    }
};

}  // namespace Korvu::GameCore::Physics::Bodies
