#pragma once
// A quest level: the goal-game rules with the level's own start. The player first places the
// cue ball by hand; on the first quest game after the tutorial the tutorial-complete window
// comes first, and its done button starts play (GameReady).
#include "game/goal/GoalGameBase.h"

namespace Korvu::Game::GoalGames::Common {

class CommonGoalGame : public GoalGameBase {
public:
    void StartGame() override;
    void Idle() {}
    void GameReady() { PlaceCueball(false); }
};

}  // namespace Korvu::Game::GoalGames::Common
