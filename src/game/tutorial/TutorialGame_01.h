#pragma once
// The first tutorial level: turn the aim onto the arrows, strike at the marked power, then look
// round the table and zoom while the balls run. Won when ball 1 drops into the left middle pocket;
// a win completes the tutorial for the next start.
#include "game/tutorial/TutorialGameBase.h"

namespace Korvu::Game::Tutorial {

class TutorialGame_01 : public TutorialGameBase {
public:
    UIControllers::RunningGame runningGame() const override { return UIControllers::RunningGame::Tutorial01; }
    void InitGameBase() override;
    void StartGame() override;
    void Hit(float power) override;
    void Check() override;
    void OnAimingStarted() override;
    void Watch() override;
    void TopViewUpdated(bool value) override;
    bool CheckCueMatchToDirectionArrows(float cuePan) override { return ArrowsMatchWithWheel(cuePan); }

protected:
    bool CompletesTutorial() const override { return true; }

private:
    void OnFirstAimingDrag();
    void OnAimedAtBall();
    void OnPreciseAimingDone();
    void OnFirstAroundDrag();
    void OnFirstZoom();
};

}  // namespace Korvu::Game::Tutorial
