/*
 * Answers the windows' questions about a running match by asking its rules for the scores, giving
 * 0 while the game or its rules are absent.
 */
#include "game/match/MatchWindowsHost.h"

#include "ai/AIStats.h"
#include "game/match/TurnBasedGame.h"

namespace Korvu::Game {

MatchWindowsHost::MatchWindowsHost(TurnBasedGame* game) : GameWindowsHost(game), _game(game) {}

int MatchWindowsHost::playerScore() const {
    const TurnBasedGame* game = _game.get();
    return game && game->rules() ? game->rules()->GetScore(game->playerID()) : 0;
}

int MatchWindowsHost::AIScore() const {
    const TurnBasedGame* game = _game.get();
    // Sides are numbered 0 and 1, so this is the opponent's.
    return game && game->rules() ? game->rules()->GetScore(1 - game->playerID()) : 0;
}

int MatchWindowsHost::AISuccessPercent() const { return AI::AIStats::successPercent(); }

}  // namespace Korvu::Game
