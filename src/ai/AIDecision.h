#pragma once
// The computer's answer for one turn: which ball to strike, how, and what it means to pot.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Korvu::Game::AI {

struct AIDecision {
    float weight = 0.0f;  // higher is better; 0.001 = no straight shot, 0 = no bounce shot
    int cueballID = 0;    // the ball to strike
    float pan = 0.0f;     // cue azimuth, radians: the cue lies along (cos pan, sin pan) from the ball
    // The tip offset the search names: (0, 0), or (0, 14) for a bounce, off the ball face. The
    // match strikes the cue ball at its centre and does not read it.
    glm::vec2 offset{0.0f};
    float power = 0.0f;      // fraction of full strength, 0..1
    int declaredBall = 0;
    int declaredPocket = 0;         // the brain's pocket index 0..5
    glm::vec3 pocktPosition{0.0f};  // the declared pocket's aiming point, mm
    bool safety = false;            // nothing can be potted
};

}  // namespace Korvu::Game::AI
