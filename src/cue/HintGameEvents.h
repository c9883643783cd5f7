#pragma once
// What the aiming hint tells the running game mode. A component on the core's game object that
// implements it hears whether the aim line shows a ball; quest levels and tutorials do.
namespace Korvu::GameCore::Hints {

class HintGameEvents {
public:
    virtual ~HintGameEvents() = default;
    // The ghost ball is shown in front of ball `ball`, the first ball on the aim line.
    virtual void OnGhostBallShown(int ball) = 0;
    // The aim line meets no ball, or the ghost ball sits on the cue ball.
    virtual void OnNoBallInLine() = 0;
};

}  // namespace Korvu::GameCore::Hints
