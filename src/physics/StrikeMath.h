#pragma once
// The arithmetic of a cue strike, from the cue's pose to the impulse on the cue ball (physics
// units, radians, offsets in ball radii). The cue, the ball set and the headless table share it.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Korvu::GameCore::Physics {

// Quadratic ease for soft strokes below 0.2, continuous at 0.2.
float SoftStrokePower(float power);

// Elevation actually used for a strike: level below 3 degrees, scaled down between 3 and
// 20 degrees, unchanged from 20 degrees on.
float FlattenStrikeTilt(float tilt);

// The tip is drawn at most pi/4 ball radii from the centre of the ball face.
inline constexpr float MAX_TIP_OFFSET = 0.7853982f;
// `offset` shortened to MAX_TIP_OFFSET, its direction kept.
glm::vec2 ClampTipOffset(glm::vec2 offset);

// Unit vector from butt to tip for a cue at azimuth `pan` (the butt lies towards (cos pan, sin pan))
// and elevation `tilt`.
glm::vec3 CueForward(float pan, float tilt);
// Right and up of the cue's frame, looking along `forward` with the world up (the engine's
// frame: x right, y up, z forward), so a positive x offset is to the right seen from behind.
glm::vec3 CueRight(const glm::vec3& forward);
glm::vec3 CueUp(const glm::vec3& forward);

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
