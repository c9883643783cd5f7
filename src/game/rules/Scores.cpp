/*
 * Keeps one running total per player and logs it after each change.
 */
#include "game/rules/Scores.h"

#include <string>

#include "utils/Log.h"

namespace Korvu::Game::Rules {

ScoreBase::ScoreBase(int playerID) : _playerID(playerID) {}

void ScoreBase::IncreaseScore(int value) {
    _score += value;
    LogScore();
}

void ScoreBase::DecreaseScore(int value) {
    _score -= value;
    LogScore();
}

void ScoreBase::LogScore() const {
    Utils::Log::Push("Счет игрока " + std::to_string(_playerID) + " =" + std::to_string(_score));
}

void FreePyramidScore::IncreaseScore(int value) { ScoreBase::IncreaseScore(value); }

void FreePyramidScore::DecreaseScore(int value) {
    ScoreBase::DecreaseScore(value);
    // A free pyramid score stops at zero: taking 2 from 1 leaves 0, not -1.
    if (_score < 0) _score = 0;
}

}  // namespace Korvu::Game::Rules
