/*
 * Drives the order of turns in a two-player match. AllPlayersReady enters the first state and then
 * starts the break or the computer's decision. After each shot Check has the rules judge it, puts
 * balls back, shows the score and either ends the match or picks the next step from whose turn it
 * is and whether a ball must be taken. Those steps lead to the next shot, and so back to Check.
 * Derived games replace the computer's two steps, which here only show the score or signal a foul.
 */
#include "game/match/TurnBasedGame.h"

#include "ai/AIStats.h"
#include "core/BallsBase.h"
#include "engine/Log.h"
#include "game/match/MatchUIView.h"
#include "game/match/MatchWindowsHost.h"
#include "shell/AnalyticsManager.h"
#include "shell/PlayerProgress.h"
#include "shell/Settings.h"
#include "shell/audio/SoundManager.h"
#include "ui/windows/WindowManager.h"
#include "utils/Assert.h"
#include "utils/Log.h"

namespace Korvu::Game {

using Managers::Settings;

void TurnBasedGame::InitGameBase() {
    GameBase::InitGameBase();
    // Null when the interface is of another kind; ShowScore and the end of the match test for
    // that.
    _matchUI = dynamic_cast<MatchUIView*>(_gameUIManager);
    _cueballChangeAvailable = true;
}

void TurnBasedGame::StartGame() { AllPlayersReady(); }

// The host is built on this game and shared with the global registry, so OnDestroy has to take it
// out before the game goes.
void TurnBasedGame::InstallWindowsHost() {
    _windowsHost = std::make_shared<MatchWindowsHost>(this);
    UIControllers::WindowsHost::Install(_windowsHost);
}

void TurnBasedGame::OnDestroy() {
    // Another scene may have installed its own host since.
    if (_windowsHost && &UIControllers::WindowsHost::Get() == _windowsHost.get())
        UIControllers::WindowsHost::Install(nullptr);
    _windowsHost.reset();
    GameBase::OnDestroy();
}

void TurnBasedGame::AllPlayersReady() {
    // The computer breaks: its panel stays up until its stroke has been judged.
    if (_rules && !_rules->myTurn() && _rules->firstHit()) _gameUIManager->SetOpponentBreakPanelVisible(true);
    // The first turn waits for the callback, so neither the break nor the decision starts before
    // the state has been entered.
    ChangeState(AroundState(), CallBackGameStateEntered([this] {
                    if (_rules && _rules->myTurn())
                        BreakPyramid();
                    else
                        WaitingForDecision();
                }));
}

void TurnBasedGame::ShowScore() {
    if (_matchUI) _matchUI->SetScore(PlayerScore(), OpponentScore());
}

int TurnBasedGame::PlayerScore() const { return _rules ? _rules->GetScore(_playerID) : 0; }
// 1 - _playerID swaps ids 0 and 1, so this holds for two players only.
int TurnBasedGame::OpponentScore() const { return _rules ? _rules->GetScore(1 - _playerID) : 0; }

// With automatic selection off, aiming waits for the human to choose a cue ball; otherwise the
// nearest ball is taken.
void TurnBasedGame::NextShot() {
    ShowScore();
    Managers::SoundManager::Turn();
    if (!Settings::cueballAutoSelect()) {
        SelectCueball();
        return;
    }
    StartAiming(startedBalls().GetNearestBall());
}

// Expects a lead of at least 1, which Check ensures by testing p > c. A win by 8:7 gives 1 star,
// 8:5 gives 2 and 8:4 gives 3.
int TurnBasedGame::StarsForLead(int lead) {
    if (lead == 1) return 1;
    if (lead > 3) return 3;
    return 2;
}

void TurnBasedGame::Check() {
    // A match that could not start has no rules.
    if (!_rules) return;
    // Judging comes first because the steps below read its verdict: the balls to put back, the
    // score, the end of the match and the turn.
    ProcessRules();
    PutBallsOnTheirPlaces(_rules->putOnBalls());
    PrepareTable();
    // The plate shows the judged score at once, also while a ball is taken after a foul.
    ShowScore();
    if (_rules->gameOver()) {
        const int p = PlayerScore();
        const int c = OpponentScore();
        const int level = Player::PlayerProgress::maxLevel();
        const int difficulty = Settings::PVEDifficulty();
        const int tableSize = Settings::TableSize();
        const int success = AI::AIStats::successPercent();
        // A match interface opens the match's result window from its win or lose state; without
        // one the match opens it itself.
        const bool matchInterface = _matchUI != nullptr;
        const bool windows = Managers::WindowManager::instance() != nullptr;
        if (p > c) {
            const int stars = StarsForLead(p - c);
            ChangeState(WinState(), stars);
            if (!matchInterface && windows)
                Managers::WindowManager::ShowWinWindow(stars);
            else if (!matchInterface)
                Utils::Log::Push("Match won, stars:", stars, "(no window manager)");
            Analytics::AnalyticsManager::PVEGameCompleted(level, difficulty, tableSize, p, c, playTime(), success);
        } else {
            ChangeState(LoseState());
            if (!matchInterface && windows)
                Managers::WindowManager::ShowLoseWindow();
            else if (!matchInterface)
                Utils::Log::Push("Match lost (no window manager)");
            Analytics::AnalyticsManager::PVEGameFailed(level, difficulty, tableSize, p, c, playTime(), success);
        }
        // Without this return a finished match would go on to another turn.
        return;
    }
    // The turn has already passed on after a foul, so takeBall concerns the player who now comes
    // to the table, not the one who fouled.
    if (_rules->myTurn()) {
        if (_rules->takeBall())
            TakeBall();
        else
            NextShot();
    } else {
        if (_rules->takeBall())
            WaitingForDecidedTakeBall();
        else
            WaitingForDecision();
    }
}

void TurnBasedGame::PutBallsOnTheirPlaces(const std::vector<int>& ballsToPutOn) {
    GameCore::Balls::BallsBase& set = startedBalls();
    // The rules' list may change while balls go back.
    const std::vector<int> list = ballsToPutOn;
    for (int index : list) set.PutonBall(index);
}

void TurnBasedGame::TakeBall() {
    Managers::SoundManager::Foul();
    ChangeState(TakeBallState(), CallbackSelectCueballComplete([this](int index) { OnBallTaken(index); }));
}

void TurnBasedGame::OnBallTaken(int index) {
    // The ball is racked before NextShot, which may at once pick the nearest ball to aim with.
    startedBalls().RackBall(index, 0);
    NextShot();
}

// Needs _rules to be set; Check tests that before calling.
void TurnBasedGame::ProcessRules() {
    _rules->Process();
    Utils::Log::Push("Process rules");
    Utils::Log::Push("Score:" + std::to_string(PlayerScore()) + ":" + std::to_string(OpponentScore()));
}

void TurnBasedGame::WaitingForDecision() { ShowScore(); }

void TurnBasedGame::WaitingForDecidedTakeBall() {
    Managers::SoundManager::Foul();
    ChangeState(FoulState());
}

}  // namespace Korvu::Game
