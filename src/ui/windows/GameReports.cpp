#include "ui/windows/GameReports.h"

#include "shell/AnalyticsManager.h"
#include "shell/PlayerProgress.h"
#include "shell/Settings.h"
#include "ui/windows/WindowsHost.h"

namespace Korvu::UIControllers {

using Analytics::AnalyticsManager;
using Managers::Settings;

namespace {

struct MomentEvents {
    void (*tutorial01)();
    void (*tutorial02)();
    void (*tutorial03)();
    void (*quest)(int, int);
    void (*match)(int, int, int, int, int, int, int);
    void (*training)(int, int, int);
};

MomentEvents EventsOf(GameMoment moment) {
    using A = AnalyticsManager;
    switch (moment) {
        case GameMoment::Paused:
            return {A::Tutorial01Paused, A::Tutorial02Paused, A::Tutorial03Paused, A::GoalGamePaused, A::PVEGamePaused,
                    A::TrainingGamePaused};
        case GameMoment::Resumed:
            return {A::Tutorial01Resumed, A::Tutorial02Resumed, A::Tutorial03Resumed, A::GoalGameResumed,
                    A::PVEGameResumed, A::TrainingGameResumed};
        case GameMoment::Restarted:
            return {A::Tutorial01Restarted, A::Tutorial02Restarted, A::Tutorial03Restarted, A::GoalGameRestarted,
                    A::PVEGameRestarted, A::TrainingGameRestarted};
        case GameMoment::Interrupted:
            break;
    }
    return {A::Tutorial01Interrupted, A::Tutorial02Interrupted, A::Tutorial03Interrupted, A::GoalGameInterrupted,
            A::PVEGameInterrupted, A::TrainingGameInterrupted};
}

}  // namespace

void GameReports::Report(GameMoment moment) {
    const WindowsHost& host = WindowsHost::Get();
    const MomentEvents events = EventsOf(moment);
    switch (host.runningGame()) {
        case RunningGame::Tutorial01: events.tutorial01(); break;
        case RunningGame::Tutorial02: events.tutorial02(); break;
        case RunningGame::Tutorial03: events.tutorial03(); break;
        case RunningGame::Quest: events.quest(host.questLevel(), host.questDifficulty()); break;
        case RunningGame::Match:
            events.match(Player::PlayerProgress::maxLevel(), Settings::PVEDifficulty(), Settings::TableSize(),
                         host.playerScore(), host.AIScore(), host.playTime(), host.AISuccessPercent());
            break;
        case RunningGame::Training:
            events.training(Player::PlayerProgress::maxLevel(), Settings::TableSize(), host.playTime());
            break;
        case RunningGame::Tutorial022:
        case RunningGame::None: break;
    }
}

}  // namespace Korvu::UIControllers
