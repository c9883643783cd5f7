/*
 * Judges one shot at a time from what the ball set recorded. Process clears the last verdict,
 * tests for a foul by the break's rules or the ordinary ones, then settles points, turn and in-row
 * counts. The turn counter names the player being credited, so each step depends on whether Turn
 * has already run. Callers read the verdict through the base class.
 */
#include "game/rules/FreePyramidRules.h"

#include <string>

#include "core/BallsBase.h"
#include "engine/Log.h"
#include "utils/Log.h"

namespace Korvu::Game::Rules {

using Engine::Debug;
using Utils::Log;

FreePyramidRules::FreePyramidRules(GameCore::Balls::BallsBase* balls, int playerCount, int breakerID)
    : RulesBase(balls, playerCount) {
    _cueballChangeAvailable = true;
    _turnCounter = breakerID;
    // Scores are added in id order, so a player's id is also the index ScoreOf uses.
    for (int id = 0; id < playerCount; ++id) _scores.push_back(std::make_unique<FreePyramidScore>(id));
}

void FreePyramidRules::Process() {
    if (!_balls) {
        Debug::LogError("FreePyramidRules: no ball set to judge");
        return;
    }
    const GameCore::Balls::BallsBase& balls = *_balls;
    const std::vector<int>& pocketed = balls.ballsPocket();
    const std::vector<int>& out = balls.ballsOut();
    const int pocketedCount = static_cast<int>(pocketed.size());
    const int outCount = static_cast<int>(out.size());
    const bool hitBall = balls.hitBall();

    Log::Push("Обрабатываем правила:", "Количество забитых шаров = " + std::to_string(pocketedCount));
    // The last shot's verdict must go first, or an old foul would carry over into this one.
    _foul = false;
    _takeBall = false;
    _putOnBalls.clear();

    if (_firstHit) {
        // The break must drive balls to the cushions or pocket one off a ball contact.
        int atCushion = 0;
        int acrossCentre = 0;
        for (int index : balls.ballsOnTable()) {
            if (index == balls.cueballIndex()) continue;
            const GameCore::Balls::BallBase& ball = balls.ball(index);
            if (ball.border()) ++atCushion;
            if (ball.crossX()) ++acrossCentre;
        }
        // With no ball off the table, three balls at a cushion are enough; two need another
        // condition, either a ball across the centre or one pocketed after a contact.
        const bool correct = outCount == 0 && (atCushion > 2 || (pocketedCount >= 1 && hitBall) ||
                                                (acrossCentre >= 1 && atCushion == 2));
        if (!correct) {
            _foul = true;
            Debug::LogError("ФОЛЛ при разбое!!!");
        }
    } else {
        bool resetInRow = true;
        if (outCount > 0) {
            _foul = true;
            Debug::LogError("ФОЛ! Вылетели шары со стола");
        } else if (!hitBall) {
            _foul = true;
            Debug::LogError("ФОЛ! Не было касания прицельного шара");
        } else if (pocketedCount == 0) {
            // Nothing pocketed: some ball must have travelled far enough after the contact.
            int doneCount = 0;
            for (int index : balls.ballsOnTable())
                if (balls.ball(index).done()) ++doneCount;
            if (doneCount == 0) {
                _foul = true;
                Log::Push("ФОЛ! Не коорректный удар");
            }
        } else {
            resetInRow = false;
        }
        if (resetInRow) {
            // The turn has not passed yet, so this clears the count of the player who just shot.
            if (int* inRow = BallsInRowOf(_turnCounter)) *inRow = 0;
        }
    }
    _takeBall = _foul;

    if (_foul) {
        // Nothing pocketed in a foul counts; the opponent gets a penalty point.
        Log::Push("Выставляем все забитые и вылетевшие при фоле шары");
        _putOnBalls = out;
        _putOnBalls.insert(_putOnBalls.end(), pocketed.begin(), pocketed.end());
        // Turn comes before the point, so the opponent gets it. If player 1 fouls at 3:4, the
        // score becomes 4:4 and player 0 plays next; at 7:4 the penalty ends the match.
        Turn();
        IncreaseScore(1);
    } else if (pocketedCount == 0) {
        Turn();
        if (int* inRow = BallsInRowOf(_turnCounter)) *inRow = 0;
    } else {
        // The shooter keeps the turn: two balls pocketed add 2 to both the score and the row.
        IncreaseScore(pocketedCount);
        if (int* inRow = BallsInRowOf(_turnCounter)) *inRow += pocketedCount;
    }
    // Cleared after a foul break too, so the next shot is judged by the ordinary rules.
    _firstHit = false;
}

void FreePyramidRules::IncreaseScore(int value) {
    ScoreBase* score = ScoreOf(_turnCounter);
    if (!score) return;
    score->IncreaseScore(value);
    // At least, not equal: two balls at once can take a score from 7 to 9.
    if (score->score() >= WINNING_SCORE) _gameOver = true;
}

int* FreePyramidRules::BallsInRowOf(int playerID) {
    if (playerID < 0 || playerID >= static_cast<int>(_ballsInRowCounter.size())) return nullptr;
    return &_ballsInRowCounter[static_cast<size_t>(playerID)];
}

}  // namespace Korvu::Game::Rules
