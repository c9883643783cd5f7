#pragma once
// Pose arithmetic of the cue, free of scene objects: the clearance elevation over balls and the
// cushion, and the aim-line obstacle (the strike's own arithmetic is in physics/StrikeMath).
// Physics units (mm, radians); the table is the x-z plane, y up.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>

#include "utils/Obstacle.h"

namespace Korvu::GameCore::Cue {

// A ball on the table other than the cue ball.
struct BallSpot {
    int index = -1;
    float x = 0.0f;
    float z = 0.0f;
};

struct ClearanceInput {
    glm::vec3 pivot{0.0f};    // cue-ball centre
    glm::vec3 forward{0.0f};  // cue direction, butt to tip
    glm::vec2 tipOffset{0.0f};  // model x, y in mm on the ball face
    float radius = 34.0f;
    float borderHeight = 0.0f;
    std::span<const BallSpot> balls;          // every ball on the table except the cue ball
    std::span<const glm::vec2> preciseSegments;  // closed outline, (x, z) points
};

// Smallest elevation (>= 0) at which the cue clears, with 8 mm to spare, every ball behind the
// cue ball and the cushion top behind it.
float ClearanceTilt(const ClearanceInput& in);

// What the cue ball meets first travelling from `pivot` along (cos(pan + pi), sin(pan + pi)):
// the last cushion edge the aim line crosses, unless a ball is nearer; on equal travel the
// earlier entry of `balls` wins.
Utils::Obstacle FindAimObstacle(const glm::vec3& pivot, float pan, float radius,
                            std::span<const glm::vec2> segments, std::span<const BallSpot> balls);

}  // namespace Korvu::GameCore::Cue
