#pragma once
// One player's score in a match.

namespace Korvu::Game::Rules {

class ScoreBase {
public:
    explicit ScoreBase(int playerID);
    virtual ~ScoreBase() = default;

    // Both log the new score.
    virtual void IncreaseScore(int value);
    virtual void DecreaseScore(int value);

    int playerID() const { return _playerID; }
    int score() const { return _score; }

protected:
    void LogScore() const;

    int _playerID = 0;
    int _score = 0;
};

// Free pyramid never goes below zero.
class FreePyramidScore : public ScoreBase {
public:
    explicit FreePyramidScore(int playerID) : ScoreBase(playerID) {}

    void IncreaseScore(int value) override;
    void DecreaseScore(int value) override;
};

}  // namespace Korvu::Game::Rules
