#pragma once
// What a match asks of its interface beyond the shot cycle: the score. An interface that is not a
// match interface simply does not show it.
namespace Korvu::Game {

class MatchUIView {
public:
    virtual ~MatchUIView() = default;
    virtual void SetScore(int playerScore, int opponentScore) = 0;
};

}  // namespace Korvu::Game
