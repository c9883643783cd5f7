#pragma once
// The third tutorial level: aim, fine aim, a backspin on the tip offset, then the power. Won when
// ball 1 drops into the left middle pocket and the cue ball draws back into the right one, and
// nothing else falls.
#include "game/tutorial/TutorialGameBase.h"

namespace Korvu::Game::Tutorial {

class TutorialGame_022 : public TutorialGameBase {
public:
    UIControllers::RunningGame runningGame() const override { return UIControllers::RunningGame::Tutorial022; }
    void InitGameBase() override;
    void StartGame() override;
    void Check() override;
    void OnAimingStarted() override;
    bool CheckCueMatchToDirectionArrows(float cuePan) override { return ArrowsMatchWithWheel(cuePan); }

private:
    void OnFirstAimingDrag();
    void OnAimedAtBall();
    void OnAimOnArrows();
    void OnOffsetModeOpened();
    void OnOffsetOnTarget();
    void OnOffsetConfirmed();
};

}  // namespace Korvu::Game::Tutorial
