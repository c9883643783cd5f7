#pragma once
// The aiming hint template "Prefabs/HintPrefab": a BasicHint with the aim line (two ribbons) and a
// container "Container" holding the ghost ball "GhostBall" (a unit sphere, scaled to the ball's
// diameter by Init, with its "Shadow") and the deflection lines of the cue ball and the target.
namespace Korvu::GameCore::Hints {

class HintPrefabs {
public:
    static constexpr float GHOST_BALL_ALPHA = 0.5f;
    static constexpr float SHADOW_SIZE = 0.08f;  // scene units, like a ball's shadow
    static void Register();
};

}  // namespace Korvu::GameCore::Hints
