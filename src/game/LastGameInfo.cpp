/*
 * Takes over launch data by move; passing null clears it.
 */
#include "game/LastGameInfo.h"

namespace Korvu::Game {

void LastGameInfo::InitNewGame(std::shared_ptr<LaunchData> launchData) { _launchData = std::move(launchData); }

}  // namespace Korvu::Game
