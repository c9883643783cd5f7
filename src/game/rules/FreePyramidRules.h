#pragma once
// Free pyramid: any ball may be the cue ball after the break, every pocketed ball scores a point,
// a foul gives the opponent a point and a ball to take off the table, and 8 points win.
#include "game/rules/RulesBase.h"

namespace Korvu::Game::Rules {

class FreePyramidRules : public RulesBase {
public:
    static constexpr int WINNING_SCORE = 8;

    // The breaker plays first.
    FreePyramidRules(GameCore::Balls::BallsBase* balls, int playerCount, int breakerID);

    // Reads what the ball set recorded during the shot; the caller then puts `putOnBalls` back on
    // the table and racks the other pocketed balls.
    void Process() override;
    // Credits the player whose turn it is; reaching the winning score ends the game.
    void IncreaseScore(int value);

private:
    // The in-row counter of a player, null for an id without one.
    int* BallsInRowOf(int playerID);
};

}  // namespace Korvu::Game::Rules
