#pragma once
// Holds the launch data of the game being started for the whole run.
#include "game/LaunchData.h"

#include <memory>

namespace Korvu::Game {

class LastGameInfo {
public:
    static void InitNewGame(std::shared_ptr<LaunchData> launchData);
    // The current launch data, or null before the first game is started. Shared, so a holder
    // keeps its copy alive when a new game replaces it.
    static const std::shared_ptr<LaunchData>& launchData() { return _launchData; }
    // The launch data as a quest (or tutorial) launch, or null when it is none.
    static std::shared_ptr<GoalGameLaunchData> goalLaunchData() {
        return std::dynamic_pointer_cast<GoalGameLaunchData>(_launchData);
    }

private:
    static inline std::shared_ptr<LaunchData> _launchData;
};

}  // namespace Korvu::Game
