#pragma once
// What the cue's aim line meets first; filled by the cue, read by the aiming hint.
#include <glm/vec3.hpp>

namespace Korvu::Utils {

class Obstacle {
public:
    int ball = -1;                 // first ball on the aim line, -1 when none
    glm::vec3 position{0.0f};      // cue-ball centre at the first contact (ghost ball), mm
    glm::vec3 borderNormal{0.0f};  // unit normal of the cushion edge crossed by the aim line
    float distance = 0.0f;         // travel of the cue-ball centre to that contact, mm
    float overlap = 0.0f;          // target's lateral offset over two radii (-1..1), 0 otherwise
};

}  // namespace Korvu::Utils
