#pragma once
// The last tutorial level: the aim onto the arrows at once, the cue raised to 45 degrees, the tip
// low on the left, then the power: a masse that curls round the ball in the way. Won when ball 1
// drops into the left middle pocket. Each step's event is sent only the first time.
#include "game/tutorial/TutorialGameBase.h"

namespace Korvu::Game::Tutorial {

class TutorialGame_03 : public TutorialGameBase {
public:
    UIControllers::RunningGame runningGame() const override { return UIControllers::RunningGame::Tutorial03; }
    void InitGameBase() override;
    void StartGame() override;
    void Hit(float power) override;
    void Check() override;
    void OnAimingStarted() override;
    // Only ball 1: the guide hides while the aim line meets it.
    bool CheckBallIsTargetBall(int index) override { return index == 1; }

private:
    void OnAimOnArrows();
    void OnTiltModeOpened();
    void OnTiltOnTarget();
    void OnTiltConfirmed();
    void OnOffsetModeOpened();
    void OnOffsetOnTarget();
    void OnOffsetConfirmed();
    // The balls from 2 on stand where the layout template's top-level children put them (with the
    // two table-size layouts there are none to test).
    bool LayoutKept() const;

    bool aimingDone = false;
    bool tiltModeOpened = false;
    bool tiltModeConfirmed = false;
    bool tiltSet = false;
    bool offsetModeOpened = false;
    bool offsetModeConfirmed = false;
    bool offsetSet = false;
};

}  // namespace Korvu::Game::Tutorial
