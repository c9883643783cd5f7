#pragma once
// The second tutorial level: the fine-aim wheel held on the arrows, then the power. Won when ball
// 1 drops into the left middle pocket.
#include "game/tutorial/TutorialGameBase.h"

namespace Korvu::Game::Tutorial {

class TutorialGame_02 : public TutorialGameBase {
public:
    UIControllers::RunningGame runningGame() const override { return UIControllers::RunningGame::Tutorial02; }
    void InitGameBase() override;
    void StartGame() override;
    void Hit(float power) override;
    void Check() override;
    void OnAimingStarted() override;
    bool CheckCueMatchToDirectionArrows(float cuePan) override { return ArrowsMatchWithWheel(cuePan); }

private:
    void OnAimOnArrows();
};

}  // namespace Korvu::Game::Tutorial
