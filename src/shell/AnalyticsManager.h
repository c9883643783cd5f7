#pragma once
// The one front of the analytics: one operation per event. Each writes a warning line to the
// engine log and hands the event to the three adapters, always in the same order: the back-end's
// analytics (queued), the second mobile service, the product-analytics service.
#include <string>

namespace Korvu::Analytics {

class AnalyticsManager {
public:
    // Start-up and shell.
    static void BootStart();
    static void LoaderLoaded();
    static void AppStarted();
    static void AdsInitEd();
    static void CASInitEd();
    static void CASFailed(const std::string& error);
    static void InitComplete();
    static void LocationShown();
    static void LobbyOnStartupShown();
    // Whole seconds of real time since start-up.
    static void AppQuit();
    static void SettingsShown();
    static void SettingsSaved();
    static void AverageFPSAfterFirstHit(int fps);

    // Rewarded ads.
    static void RewardedImpression();
    static void RewardedGotReward();
    static void SkipLevelForRewardPressed();
    static void Hint2XForRewardPressed();
    static void LivesForRewardPressed();
    static void TimebacksForRewardPressed();

    // Quest games: level and difficulty of the launch data.
    static void GoalGameStarted(int level, int difficulty);
    static void GoalGameCompleted(int level, int difficulty, int livesLeft);
    static void GoalGameFailed(int level, int difficulty);
    static void GoalGameRestarted(int level, int difficulty);
    static void GoalGameInterrupted(int level, int difficulty);
    static void GoalGamePaused(int level, int difficulty);
    static void GoalGameResumed(int level, int difficulty);
    static void GoalGameLevelUp(int level, int difficulty);

    // Matches against the computer.
    static void PVEGameStarted(int level, int difficulty, int tableSize, int playerScore, int AIScore, int playTime,
                               int succesPercent);
    static void PVEGameCompleted(int level, int difficulty, int tableSize, int playerScore, int AIScore, int playTime,
                                 int succesPercent);
    static void PVEGameFailed(int level, int difficulty, int tableSize, int playerScore, int AIScore, int playTime,
                              int succesPercent);
    static void PVEGameRestarted(int level, int difficulty, int tableSize, int playerScore, int AIScore, int playTime,
                                 int succesPercent);
    static void PVEGameInterrupted(int level, int difficulty, int tableSize, int playerScore, int AIScore,
                                   int playTime, int succesPercent);
    static void PVEGamePaused(int level, int difficulty, int tableSize, int playerScore, int AIScore, int playTime,
                              int succesPercent);
    static void PVEGameResumed(int level, int difficulty, int tableSize, int playerScore, int AIScore, int playTime,
                               int succesPercent);

    // Training: the player's level and the table size (sent as "Difficulty"); play time is not sent.
    static void TrainingGameStarted(int level, int tableSize);
    static void TrainingGamePaused(int level, int tableSize, int playTime);
    static void TrainingGameResumed(int level, int tableSize, int playTime);
    static void TrainingGameRestarted(int level, int tableSize, int playTime);
    static void TrainingGameInterrupted(int level, int tableSize, int playTime);

    // Tutorial 1.
    static void Tutorial01Started();
    static void Tutorial01AimingDone();
    static void Tutorial01AimedToArrows();
    static void Tutorial01PreciseAimingDone();
    static void Tutorial01HitDone();
    static void Tutorial01Completed();
    static void Tutorial01Failed();
    static void Tutorial01Interrupted();
    static void Tutorial01Paused();
    static void Tutorial01Resumed();
    static void Tutorial01Restarted();
    static void Tutorial01WinNextPressed();
    static void Tutorial01WinAgainPressed();
    static void Tutorial01WinHomePressed();
    static void Tutorial01LoseAgainPressed();
    static void Tutorial01LoseHomePressed();

    // Tutorial 2.
    static void Tutorial02Started();
    static void Tutorial02AimingDone();
    static void Tutorial02PreciseAimingDone();
    static void Tutorial02OffsetModeOpened();
    static void Tutorial02OffsetSet();
    static void Tutorial02OffsetConfirmed();
    static void Tutorial02HitDone();
    static void Tutorial02Completed();
    static void Tutorial02Failed();
    static void Tutorial02Interrupted();
    static void Tutorial02Paused();
    static void Tutorial02Resumed();
    static void Tutorial02Restarted();
    static void Tutorial02WinNextPressed();
    static void Tutorial02WinAgainPressed();
    static void Tutorial02WinHomePressed();
    static void Tutorial02LoseAgainPressed();
    static void Tutorial02LoseHomePressed();

    // Tutorial 3.
    static void Tutorial03Started();
    static void Tutorial03AimingDone();
    static void Tutorial03TiltModeOpened();
    static void Tutorial03TiltSet();
    static void Tutorial03TiltConfirmed();
    static void Tutorial03OffsetModeOpened();
    static void Tutorial03OffsetSet();
    static void Tutorial03OffsetConfirmed();
    static void Tutorial03HitDone();
    static void Tutorial03Completed();
    static void Tutorial03Failed();
    static void Tutorial03Interrupted();
    static void Tutorial03Paused();
    static void Tutorial03Resumed();
    static void Tutorial03Restarted();
    static void Tutorial03WinNextPressed();
    static void Tutorial03WinAgainPressed();
    static void Tutorial03WinHomePressed();
    static void Tutorial03LoseAgainPressed();
    static void Tutorial3LoseHomePressed();

    // Empties the back-end queue and every once-set and initialises the product client again
    // (tests and tools that start over).
    static void ResetAdapters();
};

}  // namespace Korvu::Analytics
