#pragma once
// One pose of the cue around the cue ball. Lengths in mm, angles in radians, offsets in ball radii.

namespace Korvu::GameCore::Cue::Data {

struct CueSavedData {
    float pan = 0.0f;       // the cue body lies in direction (cos pan, sin pan) from the ball
    float tilt = 0.0f;      // elevation of the butt above the horizontal
    float distance = 0.0f;  // tip to cue-ball centre along the cue axis
    float offsetX = 0.0f;   // positive to the right, seen from behind the cue
    float offsetY = 0.0f;   // positive above the centre
    float chalk = 0.0f;
    // Tip world position and unit cue direction; filled only for a strike.
    float cuePositionX = 0.0f;
    float cuePositionY = 0.0f;
    float cuePositionZ = 0.0f;
    float cueDirectionX = 0.0f;
    float cueDirectionY = 0.0f;
    float cueDirectionZ = 0.0f;
    int cueballID = 0;
};

}  // namespace Korvu::GameCore::Cue::Data
