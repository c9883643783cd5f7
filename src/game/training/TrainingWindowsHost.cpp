/*
 * Passes the windows' request for fresh time-backs to the training, or drops it when the reference
 * yields no game.
 */
#include "game/training/TrainingWindowsHost.h"

#include "game/training/TrainingGame.h"

namespace Korvu::Game {

TrainingWindowsHost::TrainingWindowsHost(TrainingGame* game) : GameWindowsHost(game), _training(game) {}

void TrainingWindowsHost::RestoreTimebacks() {
    if (TrainingGame* game = _training.get()) game->RestoreTimebacks();
}

}  // namespace Korvu::Game
