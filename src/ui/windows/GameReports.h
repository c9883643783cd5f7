#pragma once
// Analytics of the pause and exit windows for whatever game is running: the tutorial's own event,
// or the quest, match or training event with its parameters. Nothing outside a game.
namespace Korvu::UIControllers {

enum class GameMoment { Paused, Resumed, Restarted, Interrupted };

class GameReports {
public:
    static void Report(GameMoment moment);
};

}  // namespace Korvu::UIControllers
