/*
 * Opens the two windows through the window manager for an interface that does not override these
 * calls; without a manager it only logs, and the game goes on with no window.
 */
#include "game/goal/GoalGameUIView.h"

#include "ui/windows/WindowManager.h"
#include "utils/Log.h"

namespace Korvu::Game {

using Managers::WindowManager;

void GoalGameUIView::ShowTutorialCompleteWindow() {
    if (WindowManager::instance())
        WindowManager::ShowTutorialCompleteWindow();
    else
        Utils::Log::Push("GoalGame: no window manager for the tutorial-complete window");
}

void GoalGameUIView::ShowAddTimebacksWindow() {
    if (WindowManager::instance())
        WindowManager::ShowAddTimebacksWindow();
    else
        Utils::Log::Push("GoalGame: no window manager for the add-time-backs window");
}

}  // namespace Korvu::Game
