#pragma once
// What a quest level asks of its interface beyond the shot cycle: the lives and potted-balls
// counters, the time-back button with its counter and hint panel, the level's name and goal, and
// the two windows the game opens itself. The quest interface manager derives from GameUIView and
// from this class; the game finds it with a cast and otherwise talks to a default in which the
// counters do nothing and the windows open through the window manager when one runs.
//
// The other way round, the interface and the windows call the game (GoalGameBase):
//   time-back button       RequestTimeBack(): true when the balls go back (play its sound); with
//                          none left it opens the add-time-backs window itself
//   add-lives reward       IncreaseLive()
//   add-time-backs reward  RestoreTimebacks()
//   next-level action      NextLevel()
//   tutorial-complete done CommonGoalGame::GameReady()
#include <string>

namespace Korvu::Game {

class GoalGameUIView {
public:
    virtual ~GoalGameUIView() = default;

    // The level's number (1-based), short name and one-line goal, once before play.
    virtual void SetLevelInfo(int /*number*/, const std::string& /*name*/, const std::string& /*goal*/) {}
    virtual void SetLivesCount(int /*count*/) {}
    // `count` object balls potted of `total`.
    virtual void SetBallsLeft(int /*count*/, int /*total*/) {}
    virtual void SetTimeBacksLeft(int /*count*/) {}
    virtual void SetTimeBackButtonEnabled(bool /*enabled*/) {}
    virtual void HideTimeBackInfoPanel() {}

    virtual void ShowTutorialCompleteWindow();
    virtual void ShowAddTimebacksWindow();
};

}  // namespace Korvu::Game
