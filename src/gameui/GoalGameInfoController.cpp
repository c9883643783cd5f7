#include "gameui/GoalGameInfoController.h"

#include <string>

#include "gameui/GameUIParts.h"

namespace Korvu::Game::UI {

void GoalGameInfoController::Setup(Engine::Text* livesCount, Engine::Text* ballsLeft) {
    _livesCount = livesCount;
    _ballsLeft = ballsLeft;
}

void GoalGameInfoController::SetLivesCount(int count) {
    if (Engine::Text* t = _livesCount.get()) t->setText(std::to_string(count));
}

void GoalGameInfoController::SetBallsLeft(int count, int total) {
    if (Engine::Text* t = _ballsLeft.get()) t->setText(std::to_string(count) + "/" + std::to_string(total));
}

const std::string& GoalGameInfoController::livesText() const { return TextOf(_livesCount); }
const std::string& GoalGameInfoController::ballsText() const { return TextOf(_ballsLeft); }

}  // namespace Korvu::Game::UI
