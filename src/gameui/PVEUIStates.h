#pragma once
// The match interface's states: taking a ball and the foul show the match's banners.
#include "gameui/UIBaseStates.h"

namespace Korvu::Game::UI {

class PVEGameUIManager;

class PVEUITakeBallState : public UITakeBallState {
public:
    explicit PVEUITakeBallState(PVEGameUIManager* pveGameUIManager);
    using UITakeBallState::EnterState;
    void EnterState() override;
    void ExitState() override;

private:
    PVEGameUIManager* _PVEGameUIManager;
};

class PVEUIFoulState : public UIFoulState {
public:
    explicit PVEUIFoulState(PVEGameUIManager* pveGameUIManager);
    using UIFoulState::EnterState;
    void EnterState() override;
    void ExitState() override;

private:
    PVEGameUIManager* _PVEGameUIManager;
};

}  // namespace Korvu::Game::UI
