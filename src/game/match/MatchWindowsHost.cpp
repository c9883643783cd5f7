#include "game/match/MatchWindowsHost.h"

#include "ai/AIStats.h"
#include "game/match/TurnBasedGame.h"

namespace Korvu::Game {

MatchWindowsHost::MatchWindowsHost(TurnBasedGame* game) : _game(game) {}

int MatchWindowsHost::playerScore() const {
    const TurnBasedGame* game = _game.get();
    return game && game->rules() ? game->rules()->GetScore(game->playerID()) : 0;
}

int MatchWindowsHost::AIScore() const {
    const TurnBasedGame* game = _game.get();
    return game && game->rules() ? game->rules()->GetScore(1 - game->playerID()) : 0;
}

int MatchWindowsHost::playTime() const {
    const TurnBasedGame* game = _game.get();
    return game ? game->playTime() : 0;
}

int MatchWindowsHost::AISuccessPercent() const { return AI::AIStats::successPercent(); }

void MatchWindowsHost::RestartScene() {
    if (TurnBasedGame* game = _game.get()) game->RestartScene();
}

void MatchWindowsHost::Exit() {
    if (TurnBasedGame* game = _game.get()) game->Exit();
}

}  // namespace Korvu::Game
