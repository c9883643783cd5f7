#pragma once
// Turn taking on top of the game base: owns the rules, starts with the breaker and, after every
// shot, hands the turn to the human's aim, the human's taking of a ball, the computer's taking of
// a ball or the computer's shot. The human is player 0.
#include <memory>
#include <vector>

#include "game/base/GameBase.h"
#include "game/rules/RulesBase.h"
#include "ui/windows/WindowsHost.h"

namespace Korvu::Game {

class MatchUIView;

class TurnBasedGame : public GameBase {
public:
    void InitGameBase() override;
    void StartGame() override;
    void NextShot() override;
    void Check() override;

    void AllPlayersReady();
    void PutBallsOnTheirPlaces(const std::vector<int>& ballsToPutOn);
    void TakeBall();
    void OnBallTaken(int index);
    void ProcessRules();
    virtual void WaitingForDecision();
    virtual void WaitingForDecidedTakeBall();
    void StartSpectacle() override {}

    // 1 for a lead of 1, 3 for a lead above 3, else 2.
    static int StarsForLead(int lead);

    Rules::RulesBase* rules() const { return _rules.get(); }
    // What the windows see of this match; installed at start-up, removed when the game goes.
    UIControllers::WindowsHost* windowsHost() const { return _windowsHost.get(); }
    int playerID() const { return _playerID; }

protected:
    void OnDestroy() override;
    // Makes the windows talk to this match.
    void InstallWindowsHost();

    // The score to the match interface, when the interface is one.
    void ShowScore();
    int PlayerScore() const;
    int OpponentScore() const;

    std::unique_ptr<Rules::RulesBase> _rules;
    // The interface as a match interface, found once at start-up; null when it is none.
    MatchUIView* _matchUI = nullptr;
    int _playerID = 0;
    int _opponentBallsInRowCounter = 0;
    std::shared_ptr<UIControllers::WindowsHost> _windowsHost;
};

}  // namespace Korvu::Game
