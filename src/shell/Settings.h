/*
 * Holds the settings as static data, so the whole process shares one copy and no object is needed.
 * Getters read the fields in memory and do not reach the store; the load and save code works
 * through a private table that ties each key to its field. Until Init has run, the getters return
 * the built-in defaults and the level count is 0. Nothing here takes a lock, so calls that change
 * settings should come from one thread.
 */
#pragma once
// Player options, tutorial flags and remembered choices. Loaded once from the preference store;
// every setter writes all keys back and flushes. Boolean options are stored as 0/1 and read as
// "equals 1", so any other stored number reads as false and is written back unchanged.
#include <functional>
#include <string>

namespace Korvu::Managers {

class Settings {
public:
    // These strings are the names in the player's stored data. Changing one, even by a single
    // letter, makes Init miss the saved value and fall back to the default.
    static constexpr const char* KEY_SENSETIVETY = "Sensetivety";
    static constexpr const char* KEY_TRAILS_ENABLED = "TrailsEnabled";
    static constexpr const char* KEY_TRAILS_AUTO_CLEAR = "TrailsAutoClear";
    static constexpr const char* KEY_CUEBALL_AUTOSELECT = "CueballAutoSelect";
    static constexpr const char* KEY_LOCATION_ENABLED = "LocationEnabled";
    static constexpr const char* KEY_SOUND_VOLUME = "SoundVolume";
    static constexpr const char* KEY_MUSIC_VOLUME = "MusicVolume";
    static constexpr const char* KEY_UI_VOLUME = "UIVolume";
    static constexpr const char* KEY_TUTORIAL_COMPLETE = "TutorialComplete";
    static constexpr const char* KEY_TUTORIAL_COMPLETE_MSG = "TutorialCompleteMSG";
    static constexpr const char* KEY_TUTORIAL_AIMING = "TutorialAiming";
    static constexpr const char* KEY_TUTORIAL_PRECISE_AIMING = "TutorialPreciseAiming";
    static constexpr const char* KEY_TUTORIAL_SET_POWER = "TutorialSetPower";
    static constexpr const char* KEY_TUTORIAL_HIT_BALL = "TutorialHitBall";
    static constexpr const char* KEY_TUTORIAL_AROUND_CAMERA = "TutorialAroundCamera";
    static constexpr const char* KEY_TUTORIAL_ZOOM_CAMERA = "TutorialZoomCamera";
    // The stored names of the three counters differ from their constants: none of them ends in
    // Count.
    static constexpr const char* KEY_TUTORIAL_ADD_LIVES_SHOWED_COUNT = "TutorialAddLivesShowed";
    static constexpr const char* KEY_TUTORIAL_EXTEND_AIMING_LINES_SHOWED_COUNT = "ExtendAimingLinesShowed";
    static constexpr const char* KEY_TUTORIAL_TIMEBACK_SHOWED_COUNT = "TimebackShowed";
    static constexpr const char* KEY_PVE_BREAKER = "PVEBreaker";
    static constexpr const char* KEY_TABLE_SIZE = "TableSize";
    static constexpr const char* KEY_GRAPHICS_QUALITY = "GraphicsQuality";
    static constexpr const char* KEY_PVE_DIFFICULTY = "PVEDifficulty";
    static constexpr const char* KEY_LAST_QUEST_DIFFICULTY = "LastQuestDifficulty";
    static constexpr const char* KEY_GOOGLE_REVIEW_SHOWED = "GoogleReviewShowed";
    static constexpr const char* KEY_TOP_VIEW_ACTIVE = "TopViewActive";
    static constexpr const char* KEY_VIEW_ONCE_CHANGED = "ViewOnceChanged";

    // Must equal the number of rows in the table, as it sizes the array and bounds the loops over
    // it. A new setting needs a key, a field with its initial value, a row with the same default,
    // accessors and one more here.
    static constexpr int KEY_COUNT = 27;

    // Answers whether a scene name is in the build; used to count the quest levels.
    using SceneInBuildQuery = std::function<bool(const std::string&)>;
    // Replaces the engine's build as the source of scene names (tests, tools); an empty query
    // goes back to the engine's build.
    static void SetSceneInBuildQuery(SceneInBuildQuery query);

    // Counts the quest levels, loads every key present in the preference store and saves, so
    // that after the first start every key exists.
    static void Init();
    // Writes all keys in table order and flushes the preference store.
    static void Save();

    // "GoalGameLevel_01" for level number 1; at least two digits.
    static std::string QuestLevelSceneName(int levelNumber);

    // Levels are counted from 1 without a gap, so the level numbers found in the build run from 1
    // to this value.
    static int questLevelCount() { return _questLevelCount; }

    static float sensetivety() { return _sensetivety; }
    static void setSensetivety(float v);
    static bool trailsVisible() { return _trailssEnabled == 1; }
    static void setTrailsVisible(bool v);
    static bool trailsAutoClear() { return _trailssAutoClear == 1; }
    static void setTrailsAutoClear(bool v);
    static bool cueballAutoSelect() { return _cueballAutoselect == 1; }
    static void setCueballAutoSelect(bool v);
    static bool locationVisible() { return _locationEnabled == 1; }
    static void setLocationVisible(bool v);
    static float soundVolume() { return _soundVolume; }
    static void setSoundVolume(float v);
    static float musicVolume() { return _musicVolume; }
    static void setMusicVolume(float v);
    static float UIVolume() { return UIVolume_; }
    static void setUIVolume(float v);
    static bool tutorialComplete() { return _tutorialComplete == 1; }
    static void setTutorialComplete(bool v);
    // Starts as true, unlike the other tutorial flags, so a fresh store reports the message as
    // needed.
    static bool tutorialCompleteMsgNeeded() { return _tutorialCompleteMsg == 1; }
    static void setTutorialCompleteMsgNeeded(bool v);
    static bool tutorialAimingDone() { return _tutorialAimingDone == 1; }
    static void setTutorialAimingDone(bool v);
    static bool tutorialPreciseAimingDone() { return _tutorialPreciseAimingDone == 1; }
    static void setTutorialPreciseAimingDone(bool v);
    static bool tutorialSetPowerDone() { return _tutorialSetPowerDone == 1; }
    static void setTutorialSetPowerDone(bool v);
    static bool tutorialHitBallDone() { return _tutorialHitBallDone == 1; }
    static void setTutorialHitBallDone(bool v);
    static bool tutorialAroundCameraDone() { return _tutorialAroundCameraDone == 1; }
    static void setTutorialAroundCameraDone(bool v);
    static bool tutorialZoomCameraDone() { return _tutorialZoomCameraDone == 1; }
    static void setTutorialZoomCameraDone(bool v);
    // The setter replaces the count and does not add to it; a caller that wants one more passes
    // the old count plus 1.
    static int tutorialAddLivesShowedCount() { return _tutorialAddLivesShowedCount; }
    static void setTutorialAddLivesShowedCount(int v);
    static int tutorialExtendAimingLinesShowedCount() { return _tutorialExtendAimingLinesShowedCount; }
    static void setTutorialExtendAimingLinesShowedCount(int v);
    static int tutorialTimebackShowedCount() { return _tutorialTimeBackShowedCount; }
    static void setTutorialTimebackShowedCount(int v);
    // Loading accepts 0 or 1 here and for the table size, and 0 to 3 for both difficulties; other
    // stored numbers are ignored.
    static int PVEBreakerID() { return PVEBreakerID_; }
    static void setPVEBreakerID(int v);
    // Toggling as 1 - size stays within 0 and 1 only if it starts there: 2 would give -1.
    static int TableSize() { return _tableSize; }
    static void setTableSize(int v);
    // A stored 7 comes back as 7, since this key has no limits of its own on loading; code that
    // uses the level has to cope with numbers it does not know.
    static int graphicsQuality() { return _graphicsQuality; }
    static void setGraphicsQuality(int v);
    static int PVEDifficulty() { return PVEDifficulty_; }
    static void setPVEDifficulty(int v);
    static int lastQuestDifficulty() { return _lastQuestDifficulty; }
    static void setLastQuestDifficulty(int v);
    static bool googleReviewShowed() { return _googleReviewShowed == 1; }
    static void setGoogleReviewShowed(bool v);
    static bool topViewActive() { return _topViewActive == 1; }
    static void setTopViewActive(bool v);
    static bool viewOnceChanged() { return _viewOnceChanged == 1; }
    static void setViewOnceChanged(bool v);

    // Back to the process-start defaults, level count 0 (tests and tools that start over).
    static void ResetToDefaults();

private:
    // Declared here and defined in the source file, so it can point at the private fields without
    // its layout being visible to users of the class.
    struct Row;
    static const Row* Rows();
    static bool InRange(const Row& row, double value);

    // The initial values are constants, in place before any dynamic initialization, and equal the
    // defaults in the table, so that ResetToDefaults brings back this same state.
    static inline float _sensetivety = 1.0f;
    static inline int _trailssEnabled = 1;
    static inline int _locationEnabled = 1;
    static inline int _trailssAutoClear = 0;
    static inline int _cueballAutoselect = 0;
    static inline float _soundVolume = 1.0f;
    static inline float _musicVolume = 1.0f;
    // A class cannot have a data member and a function that are both named UIVolume, so the field
    // needs the underscore.
    static inline float UIVolume_ = 1.0f;
    static inline int _tutorialComplete = 0;
    static inline int _tutorialCompleteMsg = 1;
    static inline int _tutorialAimingDone = 0;
    static inline int _tutorialPreciseAimingDone = 0;
    static inline int _tutorialSetPowerDone = 0;
    static inline int _tutorialHitBallDone = 0;
    static inline int _tutorialAroundCameraDone = 0;
    static inline int _tutorialZoomCameraDone = 0;
    static inline int _tutorialAddLivesShowedCount = 0;
    static inline int _tutorialExtendAimingLinesShowedCount = 0;
    static inline int _tutorialTimeBackShowedCount = 0;
    static inline int PVEBreakerID_ = 0;
    static inline int PVEDifficulty_ = 0;
    static inline int _tableSize = 0;
    static inline int _graphicsQuality = 1;
    static inline int _lastQuestDifficulty = 0;
    // Has no key and is never saved; Init works it out again at each start.
    static inline int _questLevelCount = 0;
    static inline int _googleReviewShowed = 0;
    static inline int _topViewActive = 1;
    static inline int _viewOnceChanged = 0;
};

}  // namespace Korvu::Managers
