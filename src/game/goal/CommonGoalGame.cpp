/*
 * Starts a goal game by entering the around state, followed by GameReady, or by Idle when the
 * tutorial-complete window is due.
 */
#include "game/goal/CommonGoalGame.h"

#include <utility>

#include "shell/Settings.h"
#include "utils/Log.h"

namespace Korvu::Game::GoalGames::Common {

using Managers::Settings;

void CommonGoalGame::StartGame() {
    Utils::Log::Push("CommonGoalGame: OnCoreReady");
    CallBackGameStateEntered next = [this] { GameReady(); };
    if (Settings::tutorialCompleteMsgNeeded()) {
        _goalGameUIManager->ShowTutorialCompleteWindow();
        // Cleared once shown, so the next start goes on to GameReady.
        Settings::setTutorialCompleteMsgNeeded(false);
        next = [this] { Idle(); };
    }
    ChangeState(AroundState(), std::move(next));
}

}  // namespace Korvu::Game::GoalGames::Common
