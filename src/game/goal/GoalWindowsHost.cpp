#include "game/goal/GoalWindowsHost.h"

#include "game/goal/CommonGoalGame.h"

namespace Korvu::Game::GoalGames {

GoalWindowsHost::GoalWindowsHost(GoalGameBase* game) : GameWindowsHost(game), _goal(game) {}

void GoalWindowsHost::GameReady() {
    if (auto* common = dynamic_cast<Common::CommonGoalGame*>(_goal.get())) common->GameReady();
}

void GoalWindowsHost::IncreaseLive() {
    if (GoalGameBase* game = _goal.get()) game->IncreaseLive();
}

void GoalWindowsHost::RestoreTimebacks() {
    if (GoalGameBase* game = _goal.get()) game->RestoreTimebacks();
}

}  // namespace Korvu::Game::GoalGames
