/*
 * Gives the game one named method for each analytics event and fans every call out to the three
 * adapters. Most methods go through a small helper for their kind of event (plain, goal, PVE,
 * training, tutorial), which picks the adapter operation and so the parameters sent. Each event
 * also leaves a warning in the engine log, written either by the helper or by the method itself.
 * The class's methods here hold no state of their own: queues and once-only names live in the
 * adapters, and ResetAdapters clears them.
 */
#include "shell/AnalyticsManager.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "shell/AnalyticsAdapters.h"

namespace Korvu::Analytics {
namespace {

// Short names for the adapter singletons. The instance is fetched on each call, so an adapter is
// created the first time an event reaches it.
FirebaseAnalyticsController& First() { return FirebaseAnalyticsController::instance(); }
AppMetricaAnalytics& Second() { return AppMetricaAnalytics::instance(); }
AmplitudeAnalytics& Third() { return AmplitudeAnalytics::instance(); }

// Runs `op` on the three adapters in their fixed order.
template <typename Op>
void ToAll(Op op) {
    // The cast to the base lets one operation serve all three, and the virtual Report behind it
    // does the service's own work. An exception from one adapter would keep the event from those
    // after it.
    op(static_cast<AnalyticsAdapter&>(First()));
    op(static_cast<AnalyticsAdapter&>(Second()));
    op(static_cast<AnalyticsAdapter&>(Third()));
}

// Logs and sends an event without parameters. Callers must not log the name themselves, or it
// would appear twice.
void Plain(const std::string& name) {
    Engine::Debug::LogWarning(name);
    ToAll([&](AnalyticsAdapter& a) { a.LogEvent(name); });
}

// Does not log, unlike Plain and PVE, so each caller writes its own line. The default of -1 makes
// the adapter leave "LivesLeft" out, which suits events where the number of lives is not reported.
void Goal(const std::string& name, int level, int difficulty, int livesLeft = -1) {
    ToAll([&](AnalyticsAdapter& a) { a.LogGoalGameEvent(name, level, difficulty, livesLeft); });
}

// Logs the bare name for its callers; the scores, time and percentage appear only in the event's
// parameters.
void PVE(const std::string& name, int level, int difficulty, int tableSize, int playerScore, int AIScore,
         int playTime, int succesPercent) {
    Engine::Debug::LogWarning(name);
    ToAll([&](AnalyticsAdapter& a) {
        a.LogPVEGameEvent(name, level, difficulty, tableSize, playerScore, AIScore, playTime, succesPercent);
    });
}

// Leaves the log to its callers, one of which adds the play time to its line. The play time is
// passed on, but the adapter does not put it among the parameters.
void Training(const std::string& name, int level, int tableSize, int playTime) {
    ToAll([&](AnalyticsAdapter& a) { a.LogTrainingGameEvent(name, level, tableSize, playTime); });
}

// Kept apart from Plain so that tutorial events can be changed in one place; the log line comes
// from Plain.
void Tutorial(const std::string& name) { Plain(name); }

// Once-only for the back-end's analytics, every time for the other two.
void TutorialOnceForBackend(const std::string& name) {
    // Logged on each call, even when the back-end then skips the repeat.
    Engine::Debug::LogWarning(name);
    // Cannot go through ToAll, as the first adapter gets a different operation. Three pauses in
    // one run give one event in the back-end's queue and three at each of the other services.
    First().LogEventOnce(name);
    Second().LogEvent(name);
    Third().LogEvent(name);
}

}  // namespace

// The method name serves only the callers; the text in quotes is what is logged and sent, so
// changing it changes the event the services receive.
void AnalyticsManager::BootStart() { Plain("BOOT_START"); }
void AnalyticsManager::LoaderLoaded() { Plain("LOADER_LOADED"); }
void AnalyticsManager::AppStarted() { Plain("APP_STARTED"); }
void AnalyticsManager::AdsInitEd() { Plain("ADS_INITED"); }
void AnalyticsManager::CASInitEd() { Plain("CAS_INITED"); }

void AnalyticsManager::CASFailed(const std::string& error) {
    Engine::Debug::LogWarning("CAS_FAILED");
    // The error text travels as the "ErrorMessage" parameter and is not in the log line, which
    // holds only the name.
    ToAll([&](AnalyticsAdapter& a) { a.LogErrorEvent("CAS_FAILED", error); });
}

void AnalyticsManager::InitComplete() { Plain("INIT_COMPLETE"); }
void AnalyticsManager::LocationShown() { Plain("LOCATION_SHOWN"); }
void AnalyticsManager::LobbyOnStartupShown() { Plain("LOBBY_ON_START_SHOWN"); }

void AnalyticsManager::AppQuit() {
    // Whole seconds since the start, with the fraction cut off and not rounded: 125.9 becomes 125.
    const int seconds = static_cast<int>(Engine::Time::realtimeSinceStartup());
    Engine::Debug::LogWarning("APP_QUIT " + std::to_string(seconds));
    ToAll([&](AnalyticsAdapter& a) { a.LogAPPQuit("APP_QUIT", seconds); });
}

void AnalyticsManager::SettingsShown() { Plain("SETTINGS_SHOWN"); }
void AnalyticsManager::SettingsSaved() { Plain("SETTINGS_SAVED"); }

void AnalyticsManager::AverageFPSAfterFirstHit(int fps) {
    // The value is joined to the name only in the log. The event keeps a fixed name and carries
    // the number as "AverageFPS", so all measurements fall under one event.
    Engine::Debug::LogWarning("AVERAGE_FPS =" + std::to_string(fps));
    ToAll([&](AnalyticsAdapter& a) { a.LogFPSEvent("AVERAGE_FPS", fps); });
}

void AnalyticsManager::RewardedImpression() { Plain("REWARDED_IMPRESSION"); }
void AnalyticsManager::RewardedGotReward() { Plain("REWARDED_EARNED"); }
void AnalyticsManager::SkipLevelForRewardPressed() { Plain("SKIP_LEVEL_FOR_REWARD_PRESSED"); }
void AnalyticsManager::Hint2XForRewardPressed() { Plain("HINT_2X_FOR_REWARD_PRESSED"); }
void AnalyticsManager::LivesForRewardPressed() { Plain("LIVES_FOR_REWARD_PRESSED"); }
void AnalyticsManager::TimebacksForRewardPressed() { Plain("TIMEBACKS_FOR_REWARD_PRESSED"); }

// Sends level and difficulty only; the helper's default keeps the lives out. The failed,
// restarted, interrupted, paused and resumed events below work the same way.
void AnalyticsManager::GoalGameStarted(int level, int difficulty) {
    Engine::Debug::LogWarning("GOAL_GAME_STARTED");
    Goal("GOAL_GAME_STARTED", level, difficulty);
}

void AnalyticsManager::GoalGameCompleted(int level, int difficulty, int livesLeft) {
    // Level 4 at difficulty 1 with 2 lives logs "GOAL_GAME_COMPLETED, level=4, difficulty=1, lives
    // left=2".
    Engine::Debug::LogWarning("GOAL_GAME_COMPLETED, level=" + std::to_string(level) + ", difficulty=" +
                              std::to_string(difficulty) + ", lives left=" + std::to_string(livesLeft));
    // The only goal event that passes the lives on. Finishing with 0 still sends "LivesLeft",
    // because just -1 suppresses it.
    Goal("GOAL_GAME_COMPLETED", level, difficulty, livesLeft);
}

void AnalyticsManager::GoalGameFailed(int level, int difficulty) {
    Engine::Debug::LogWarning("GOAL_GAME_FAILED");
    Goal("GOAL_GAME_FAILED", level, difficulty);
}

void AnalyticsManager::GoalGameRestarted(int level, int difficulty) {
    Engine::Debug::LogWarning("GOAL_GAME_RESTARTED");
    Goal("GOAL_GAME_RESTARTED", level, difficulty);
}

void AnalyticsManager::GoalGameInterrupted(int level, int difficulty) {
    Engine::Debug::LogWarning("GOAL_GAME_INTERRUPTED");
    Goal("GOAL_GAME_INTERRUPTED", level, difficulty);
}

void AnalyticsManager::GoalGamePaused(int level, int difficulty) {
    Engine::Debug::LogWarning("GOAL_GAME_PAUSED");
    Goal("GOAL_GAME_PAUSED", level, difficulty);
}

void AnalyticsManager::GoalGameResumed(int level, int difficulty) {
    Engine::Debug::LogWarning("GOAL_GAME_RESUMED");
    Goal("GOAL_GAME_RESUMED", level, difficulty);
}

void AnalyticsManager::GoalGameLevelUp(int level, int difficulty) {
    // This name is for the log alone. The event is sent under the name each adapter returns from
    // LevelUpEventName, which is "LEVEL_UP" for the second and third.
    Engine::Debug::LogWarning("GOAL_GAME_LEVEL_UP");
    ToAll([&](AnalyticsAdapter& a) { a.LevelUp(level, difficulty); });
}

// Writes out a method with the shared PVE signature that forwards its seven values in unchanged
// order. The values are all ints, so the compiler would not notice two of them swapped; the order
// must match the declaration and the adapter's method.
#define KORVU_PVE_EVENT(Method, Name)                                                                        \
    void AnalyticsManager::Method(int level, int difficulty, int tableSize, int playerScore, int AIScore,     \
                                  int playTime, int succesPercent) {                                         \
        PVE(Name, level, difficulty, tableSize, playerScore, AIScore, playTime, succesPercent);               \
    }
// Each use expands to a complete function definition, so no semicolon follows. A new event needs a
// line here and a matching declaration in the class.
KORVU_PVE_EVENT(PVEGameStarted, "PVE_GAME_STARTED")
KORVU_PVE_EVENT(PVEGameCompleted, "PVE_GAME_COMPLETED")
KORVU_PVE_EVENT(PVEGameFailed, "PVE_GAME_FAILED")
KORVU_PVE_EVENT(PVEGameRestarted, "PVE_GAME_RESTARTED")
KORVU_PVE_EVENT(PVEGameInterrupted, "PVE_GAME_INTERRUPTED")
KORVU_PVE_EVENT(PVEGamePaused, "PVE_GAME_PAUSED")
KORVU_PVE_EVENT(PVEGameResumed, "PVE_GAME_RESUMED")
#undef KORVU_PVE_EVENT

void AnalyticsManager::TrainingGameStarted(int level, int tableSize) {
    Engine::Debug::LogWarning("TRAINING_GAME_STARTED");
    // A game that has just started has no play time yet, so 0 fills the argument.
    Training("TRAINING_GAME_STARTED", level, tableSize, 0);
}

void AnalyticsManager::TrainingGamePaused(int level, int tableSize, int playTime) {
    Engine::Debug::LogWarning("TRAINING_GAME_PAUSED");
    Training("TRAINING_GAME_PAUSED", level, tableSize, playTime);
}

void AnalyticsManager::TrainingGameResumed(int level, int tableSize, int playTime) {
    Engine::Debug::LogWarning("TRAINING_GAME_RESUMED");
    Training("TRAINING_GAME_RESUMED", level, tableSize, playTime);
}

void AnalyticsManager::TrainingGameRestarted(int level, int tableSize, int playTime) {
    Engine::Debug::LogWarning("TRAINING_GAME_RESTARTED");
    Training("TRAINING_GAME_RESTARTED", level, tableSize, playTime);
}

void AnalyticsManager::TrainingGameInterrupted(int level, int tableSize, int playTime) {
    // The log line is where the play time can be seen, as the adapter leaves it out of the event.
    Engine::Debug::LogWarning("TRAINING_GAME_INTERRUPTED, playtime=" + std::to_string(playTime));
    Training("TRAINING_GAME_INTERRUPTED", level, tableSize, playTime);
}

// Tutorial steps carry no parameters: the lesson number and the step are both part of the event
// name. Logging is done inside the helper, so these methods need no line of their own.
void AnalyticsManager::Tutorial01Started() { Tutorial("TUTORIAL_01_STARTED"); }
void AnalyticsManager::Tutorial01AimingDone() { Tutorial("TUTORIAL_01_AIMING_DONE"); }
void AnalyticsManager::Tutorial01AimedToArrows() { Tutorial("TUTORIAL_01_AIMED_TO_ARROWS"); }
void AnalyticsManager::Tutorial01PreciseAimingDone() { Tutorial("TUTORIAL_01_PRECISE_AIMING_DONE"); }
void AnalyticsManager::Tutorial01HitDone() { Tutorial("TUTORIAL_01_HIT_DONE"); }
void AnalyticsManager::Tutorial01Completed() { Tutorial("TUTORIAL_01_COMPLETED"); }
void AnalyticsManager::Tutorial01Failed() { Tutorial("TUTORIAL_01_FAILED"); }
void AnalyticsManager::Tutorial01Interrupted() { Tutorial("TUTORIAL_01_INTERRUPTED"); }
// Pausing and resuming can be repeated freely within a lesson, so the back-end gets each of these
// two names once until the adapters are reset, while the other services count every occurrence.
// The two names are remembered separately: a pause does not use up the resume.
void AnalyticsManager::Tutorial01Paused() { TutorialOnceForBackend("TUTORIAL_01_PAUSED"); }
void AnalyticsManager::Tutorial01Resumed() { TutorialOnceForBackend("TUTORIAL_01_RESUMED"); }
void AnalyticsManager::Tutorial01Restarted() { Tutorial("TUTORIAL_01_RESTARTED"); }
void AnalyticsManager::Tutorial01WinNextPressed() { Tutorial("TUTORIAL_01_WIN_NEXT_PRESSED"); }
void AnalyticsManager::Tutorial01WinAgainPressed() { Tutorial("TUTORIAL_01_WIN_AGAIN_PRESSED"); }
void AnalyticsManager::Tutorial01WinHomePressed() { Tutorial("TUTORIAL_01_WIN_HOME_PRESSED"); }
void AnalyticsManager::Tutorial01LoseAgainPressed() { Tutorial("TUTORIAL_01_LOSE_AGAIN_PRESSED"); }
void AnalyticsManager::Tutorial01LoseHomePressed() { Tutorial("TUTORIAL_01_LOSE_HOME_PRESSED"); }
void AnalyticsManager::Tutorial02Started() { Tutorial("TUTORIAL_02_STARTED"); }
void AnalyticsManager::Tutorial02AimingDone() { Tutorial("TUTORIAL_02_AIMING_DONE"); }
void AnalyticsManager::Tutorial02PreciseAimingDone() { Tutorial("TUTORIAL_02_PRECISE_AIMING_DONE"); }
void AnalyticsManager::Tutorial02OffsetModeOpened() { Tutorial("TUTORIAL_02_OFFSET_MODE_OPENED"); }
void AnalyticsManager::Tutorial02OffsetSet() { Tutorial("TUTORIAL_02_OFFSET_SET"); }
void AnalyticsManager::Tutorial02OffsetConfirmed() { Tutorial("TUTORIAL_02_OFFSET_CONFIRMED"); }
void AnalyticsManager::Tutorial02HitDone() { Tutorial("TUTORIAL_02_HIT_DONE"); }
void AnalyticsManager::Tutorial02Completed() { Tutorial("TUTORIAL_02_COMPLETED"); }
void AnalyticsManager::Tutorial02Failed() { Tutorial("TUTORIAL_02_FAILED"); }
void AnalyticsManager::Tutorial02Interrupted() { Tutorial("TUTORIAL_02_INTERRUPTED"); }
// Unlike the pause and resume of the first lesson, these two reach the back-end each time as well.
// The third lesson does the same.
void AnalyticsManager::Tutorial02Paused() { Tutorial("TUTORIAL_02_PAUSED"); }
void AnalyticsManager::Tutorial02Resumed() { Tutorial("TUTORIAL_02_RESUMED"); }
void AnalyticsManager::Tutorial02Restarted() { Tutorial("TUTORIAL_02_RESTARTED"); }
void AnalyticsManager::Tutorial02WinNextPressed() { Tutorial("TUTORIAL_02_WIN_NEXT_PRESSED"); }
void AnalyticsManager::Tutorial02WinAgainPressed() { Tutorial("TUTORIAL_02_WIN_AGAIN_PRESSED"); }
void AnalyticsManager::Tutorial02WinHomePressed() { Tutorial("TUTORIAL_02_WIN_HOME_PRESSED"); }
void AnalyticsManager::Tutorial02LoseAgainPressed() { Tutorial("TUTORIAL_02_LOSE_AGAIN_PRESSED"); }
void AnalyticsManager::Tutorial02LoseHomePressed() { Tutorial("TUTORIAL_02_LOSE_HOME_PRESSED"); }
void AnalyticsManager::Tutorial03Started() { Tutorial("TUTORIAL_03_STARTED"); }
void AnalyticsManager::Tutorial03AimingDone() { Tutorial("TUTORIAL_03_AIMING_DONE"); }
// Tilt and offset each have their own opened, set and confirmed events, so the two adjustments can
// be told apart by name alone.
void AnalyticsManager::Tutorial03TiltModeOpened() { Tutorial("TUTORIAL_03_TILT_MODE_OPENED"); }
void AnalyticsManager::Tutorial03TiltSet() { Tutorial("TUTORIAL_03_TILT_SET"); }
void AnalyticsManager::Tutorial03TiltConfirmed() { Tutorial("TUTORIAL_03_TILT_CONFIRMED"); }
void AnalyticsManager::Tutorial03OffsetModeOpened() { Tutorial("TUTORIAL_03_OFFSET_MODE_OPENED"); }
void AnalyticsManager::Tutorial03OffsetSet() { Tutorial("TUTORIAL_03_OFFSET_SET"); }
void AnalyticsManager::Tutorial03OffsetConfirmed() { Tutorial("TUTORIAL_03_OFFSET_CONFIRMED"); }
void AnalyticsManager::Tutorial03HitDone() { Tutorial("TUTORIAL_03_HIT_DONE"); }
void AnalyticsManager::Tutorial03Completed() { Tutorial("TUTORIAL_03_COMPLETED"); }
void AnalyticsManager::Tutorial03Failed() { Tutorial("TUTORIAL_03_FAILED"); }
void AnalyticsManager::Tutorial03Interrupted() { Tutorial("TUTORIAL_03_INTERRUPTED"); }
void AnalyticsManager::Tutorial03Paused() { Tutorial("TUTORIAL_03_PAUSED"); }
void AnalyticsManager::Tutorial03Resumed() { Tutorial("TUTORIAL_03_RESUMED"); }
void AnalyticsManager::Tutorial03Restarted() { Tutorial("TUTORIAL_03_RESTARTED"); }
void AnalyticsManager::Tutorial03WinNextPressed() { Tutorial("TUTORIAL_03_WIN_NEXT_PRESSED"); }
void AnalyticsManager::Tutorial03WinAgainPressed() { Tutorial("TUTORIAL_03_WIN_NEXT_AGAIN_PRESSED"); }
void AnalyticsManager::Tutorial03WinHomePressed() { Tutorial("TUTORIAL_03_WIN_HOME_PRESSED"); }
void AnalyticsManager::Tutorial03LoseAgainPressed() { Tutorial("TUTORIAL_03_LOSE_AGAIN_PRESSED"); }
void AnalyticsManager::Tutorial3LoseHomePressed() { Tutorial("TUTORIAL_03_LOSE_HOME_PRESSED"); }

// Each adapter forgets its once-only names, so the first lesson's pause and resume can reach the
// back-end again. The first also drops its unsent events, and the third resets its client and
// initialises it with the key read anew from the environment.
void AnalyticsManager::ResetAdapters() {
    First().Reset();
    Second().Reset();
    Third().Reset();
}

}  // namespace Korvu::Analytics
