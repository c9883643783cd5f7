#pragma once
// Judges the shots of a match: fouls, points, whose turn it is, the balls that go back on the
// table, whether the next player takes a ball off first, and when the game is over. Holds one
// score per player, indexed by player id.
#include <memory>
#include <vector>

#include "game/rules/Scores.h"

namespace Korvu::GameCore::Balls {
class BallsBase;
}

namespace Korvu::Game::Rules {

class RulesBase {
public:
    // Judges the shots of `balls` (not owned); without a ball set nothing is judged.
    RulesBase(GameCore::Balls::BallsBase* balls, int playerCount);
    virtual ~RulesBase() = default;
    RulesBase(const RulesBase&) = delete;
    RulesBase& operator=(const RulesBase&) = delete;

    // `playerID` is the human player's id.
    virtual void Init(int playerID);
    // Passes the turn to the next player, wrapping after the last one.
    void Turn();
    // Judges the shot just played, once all balls rest.
    virtual void Process() = 0;
    // 0 for an id without a score.
    int GetScore(int playerID) const;

    bool cueballChangeAvailable() const { return _cueballChangeAvailable; }
    bool myTurn() const { return _turnCounter == _playerID; }
    bool firstHit() const { return _firstHit; }
    bool gameOver() const { return _gameOver; }
    // The last shot: balls to put back on the table, a foul, a ball to take off before playing.
    const std::vector<int>& putOnBalls() const { return _putOnBalls; }
    bool foul() const { return _foul; }
    bool takeBall() const { return _takeBall; }
    // Balls pocketed in a row during the current turn, per player id.
    const std::vector<int>& ballsInRow() const { return _ballsInRowCounter; }
    // Id of the player whose turn it is.
    int turnCounter() const { return _turnCounter; }
    GameCore::Balls::BallsBase* balls() const { return _balls; }

protected:
    ScoreBase* ScoreOf(int playerID) const;

    GameCore::Balls::BallsBase* _balls = nullptr;
    int _playerID = 0;
    int _playersCount = 0;
    bool _firstHit = true;
    bool _cueballChangeAvailable = false;
    std::vector<std::unique_ptr<ScoreBase>> _scores;
    std::vector<int> _putOnBalls;
    std::vector<int> _ballsInRowCounter;
    int _turnCounter = 0;
    bool _gameOver = false;
    bool _foul = false;
    bool _takeBall = false;
};

}  // namespace Korvu::Game::Rules
