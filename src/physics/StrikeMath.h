#pragma once
// The arithmetic that turns a cue strike into the impulse on the cue ball (physics units).
#include <glm/vec3.hpp>

namespace Korvu::GameCore::Physics {

struct StrikeInput {
    glm::vec3 ballPosition{0.0f};
    float radius = 34.0f;
    glm::vec3 tipPosition{0.0f};
    glm::vec3 cueDirection{0.0f};  // unit, butt to tip
    float tilt = 0.0f;             // elevation used for the strike
    float power = 0.0f;            // 0..1
};

struct Strike {
    glm::vec3 contact{0.0f};  // where the tip meets the ball; zero when the ray misses
    glm::vec3 impulse{0.0f};  // final impulse handed to the body
    glm::vec3 delta{0.0f};    // contact point relative to the ball centre
    bool masseMode = false;
    bool justHit = false;     // steep enough to make the ball jump
    float hitRestitutionCoef = 0.3f;
};

// Spin and stiffness factors of the body's cue strike.
inline constexpr float HIT_SPIN = 0.81f;
inline constexpr float HIT_STIFFNESS = 0.9666f;

Strike ComputeStrike(const StrikeInput& in);

}  // namespace Korvu::GameCore::Physics
