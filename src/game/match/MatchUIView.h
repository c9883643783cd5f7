#pragma once
// What a match asks of its interface beyond the shot cycle: the score, its banners and its own
// result windows. An interface that is not a match interface simply does not show them.
namespace Korvu::Game {

class MatchUIView {
public:
    virtual ~MatchUIView() = default;
    // The human's score first.
    virtual void SetScore(int playerScore, int opponentScore) = 0;
    virtual void SetTakeBallPanelActive(bool /*active*/) {}
    virtual void SetFoulPanelActive(bool /*active*/) {}
    virtual void SetOpponentsTurnPanelActive(bool /*active*/) {}
    virtual void SetYourTurnPanelActive(bool /*active*/) {}
    virtual void SetOpponentsBreakPanelActive(bool /*active*/) {}
    // The match's result windows: won with 1..3 stars, or lost.
    virtual void ShowSuccessWindow(int /*starCount*/) {}
    virtual void ShowFailWindow() {}
};

}  // namespace Korvu::Game
