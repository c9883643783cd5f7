/*
 * Keeps the turn and finds scores by player id, while derived rules fill the score list and do the
 * judging.
 */
#include "game/rules/RulesBase.h"

#include <algorithm>
#include <string>

#include "utils/Log.h"

namespace Korvu::Game::Rules {

RulesBase::RulesBase(GameCore::Balls::BallsBase* balls, int playerCount)
    : _balls(balls),
      _playersCount(playerCount),
      // One counter per player; a match of two starts with [0, 0].
      _ballsInRowCounter(static_cast<size_t>(std::max(playerCount, 2)), 0) {}

void RulesBase::Init(int playerID) { _playerID = playerID; }

// With two players the ids run 0, 1, 0.
void RulesBase::Turn() {
    ++_turnCounter;
    if (_turnCounter >= _playersCount) _turnCounter = 0;
    Utils::Log::Push("Ход игрока с ID=" + std::to_string(_turnCounter));
}

int RulesBase::GetScore(int playerID) const {
    const ScoreBase* s = ScoreOf(playerID);
    return s ? s->score() : 0;
}

ScoreBase* RulesBase::ScoreOf(int playerID) const {
    // The negative test must precede the cast to size_t, which would turn -1 into a huge index.
    if (playerID < 0 || playerID >= static_cast<int>(_scores.size())) return nullptr;
    return _scores[static_cast<size_t>(playerID)].get();
}

}  // namespace Korvu::Game::Rules
