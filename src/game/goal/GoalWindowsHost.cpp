/*
 * Passes the requests of the windows on to the running goal game and answers their questions about
 * the launch. The game is held through a reference that is tested on each use, so a call without a
 * game does nothing or gives a neutral answer. Level and difficulty come from the launch data
 * instead, and do not depend on the game.
 */
#include "game/goal/GoalWindowsHost.h"

#include "game/LastGameInfo.h"
#include "game/goal/CommonGoalGame.h"
#include "game/goal/GoalGameBase.h"
#include "shell/loader/SceneLoader.h"

namespace Korvu::Game::GoalGames {

GoalWindowsHost::GoalWindowsHost(GoalGameBase* game) : GameWindowsHost(game), _goal(game) {}

UIControllers::RunningGame GoalWindowsHost::runningGame() const {
    const GoalGameBase* game = _goal.get();
    return game ? game->runningGame() : UIControllers::RunningGame::None;
}

int GoalWindowsHost::questLevel() const {
    const auto launch = LastGameInfo::goalLaunchData();
    return launch ? launch->level : 0;
}

int GoalWindowsHost::questDifficulty() const {
    const auto launch = LastGameInfo::goalLaunchData();
    return launch ? launch->difficulty : 0;
}

bool GoalWindowsHost::launchIsGoalGame() const { return LastGameInfo::goalLaunchData() != nullptr; }

void GoalWindowsHost::IncreaseLive() {
    if (GoalGameBase* game = _goal.get()) game->IncreaseLive();
}

void GoalWindowsHost::RestoreTimebacks() {
    if (GoalGameBase* game = _goal.get()) game->RestoreTimebacks();
}

void GoalWindowsHost::GameReady() {
    // Only a CommonGoalGame has this step; for another goal game, or none, the cast gives null and
    // the call is ignored.
    if (auto* game = dynamic_cast<Common::CommonGoalGame*>(_goal.get())) game->GameReady();
}

void GoalWindowsHost::NextLevel() {
    if (GoalGameBase* game = _goal.get())
        game->NextLevel();
    else
        Loader::SceneLoader::NextLevel();
}

}  // namespace Korvu::Game::GoalGames
