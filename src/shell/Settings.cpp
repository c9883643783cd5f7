/*
 * Keeps the settings in memory in step with the preference store through one table. Each row binds
 * a key to a float or an int field, and Init, Save and ResetToDefaults are loops over those rows.
 * Init counts the quest levels, loads the stored values that pass the kind and range checks, then
 * saves. A setter changes its field through Assign, which calls Save and so writes the whole
 * table; Init therefore has to run before the first setter, or defaults would overwrite what was
 * stored.
 */
#include "shell/Settings.h"

#include <climits>
#include <cmath>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "utils/Log.h"

namespace Korvu::Managers {

using Engine::Preferences;

// One persisted value: its key and either a float or an integer field, with the default and the
// range a stored value must lie in to be used. Only values that would break the game have one:
// volumes (gains), the breaker (a player index), the table size (toggled as 1 - size) and the
// difficulties (indexes); a flag is any integer (only 1 reads as true), an unknown quality level
// is simply not matched.
struct Settings::Row {
    const char* key;
    // Exactly one of the two pointers is set, and the loops pick the float or the int path by
    // testing floatField.
    float* floatField;
    int* intField;
    float floatDefault;
    int intDefault;
    // Rows without a range of their own accept what lies within int, which also bounds a float
    // such as the sensetivety.
    double min = INT_MIN;
    double max = INT_MAX;
};

namespace {
Settings::SceneInBuildQuery& SceneQuery() {
    static Settings::SceneInBuildQuery query;
    return query;
}
}  // namespace

// Returns the first of KEY_COUNT rows. One row too few would leave a null key and null fields at
// the end, which the loops would use; one too many does not compile. The defaults here repeat the
// initial values of the fields in the header, and both must change together.
const Settings::Row* Settings::Rows() {
    // Table order: Init reads and Save writes in this order.
    static const Row rows[KEY_COUNT] = {
        {KEY_SENSETIVETY, &_sensetivety, nullptr, 1.0f, 0},
        {KEY_TRAILS_ENABLED, nullptr, &_trailssEnabled, 0, 1},
        {KEY_TRAILS_AUTO_CLEAR, nullptr, &_trailssAutoClear, 0, 0},
        {KEY_CUEBALL_AUTOSELECT, nullptr, &_cueballAutoselect, 0, 0},
        {KEY_LOCATION_ENABLED, nullptr, &_locationEnabled, 0, 1},
        {KEY_SOUND_VOLUME, &_soundVolume, nullptr, 1.0f, 0, 0.0, 1.0},
        {KEY_MUSIC_VOLUME, &_musicVolume, nullptr, 1.0f, 0, 0.0, 1.0},
        {KEY_UI_VOLUME, &UIVolume_, nullptr, 1.0f, 0, 0.0, 1.0},
        {KEY_TUTORIAL_COMPLETE, nullptr, &_tutorialComplete, 0, 0},
        {KEY_TUTORIAL_COMPLETE_MSG, nullptr, &_tutorialCompleteMsg, 0, 1},
        {KEY_TUTORIAL_AIMING, nullptr, &_tutorialAimingDone, 0, 0},
        {KEY_TUTORIAL_PRECISE_AIMING, nullptr, &_tutorialPreciseAimingDone, 0, 0},
        {KEY_TUTORIAL_SET_POWER, nullptr, &_tutorialSetPowerDone, 0, 0},
        {KEY_TUTORIAL_HIT_BALL, nullptr, &_tutorialHitBallDone, 0, 0},
        {KEY_TUTORIAL_AROUND_CAMERA, nullptr, &_tutorialAroundCameraDone, 0, 0},
        {KEY_TUTORIAL_ZOOM_CAMERA, nullptr, &_tutorialZoomCameraDone, 0, 0},
        {KEY_TUTORIAL_ADD_LIVES_SHOWED_COUNT, nullptr, &_tutorialAddLivesShowedCount, 0, 0},
        {KEY_TUTORIAL_EXTEND_AIMING_LINES_SHOWED_COUNT, nullptr, &_tutorialExtendAimingLinesShowedCount, 0, 0},
        {KEY_TUTORIAL_TIMEBACK_SHOWED_COUNT, nullptr, &_tutorialTimeBackShowedCount, 0, 0},
        {KEY_PVE_BREAKER, nullptr, &PVEBreakerID_, 0, 0, 0, 1},
        {KEY_TABLE_SIZE, nullptr, &_tableSize, 0, 0, 0, 1},
        {KEY_GRAPHICS_QUALITY, nullptr, &_graphicsQuality, 0, 1},
        {KEY_PVE_DIFFICULTY, nullptr, &PVEDifficulty_, 0, 0, 0, 3},
        {KEY_LAST_QUEST_DIFFICULTY, nullptr, &_lastQuestDifficulty, 0, 0, 0, 3},
        {KEY_GOOGLE_REVIEW_SHOWED, nullptr, &_googleReviewShowed, 0, 0},
        {KEY_TOP_VIEW_ACTIVE, nullptr, &_topViewActive, 0, 1},
        {KEY_VIEW_ONCE_CHANGED, nullptr, &_viewOnceChanged, 0, 0},
    };
    return rows;
}

void Settings::SetSceneInBuildQuery(SceneInBuildQuery query) { SceneQuery() = std::move(query); }

// Pads to two digits and lets longer numbers through: 7 gives GoalGameLevel_07 and 120 gives
// GoalGameLevel_120.
std::string Settings::QuestLevelSceneName(int levelNumber) {
    std::string digits = std::to_string(levelNumber);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return "GoalGameLevel_" + digits;
}

void Settings::Init() {
    const SceneInBuildQuery& query = SceneQuery();
    auto inBuild = [&query](const std::string& name) {
        return query ? query(name) : Engine::SceneManager::IsSceneInBuild(name);
    };
    // Counts up to the first missing name: with scenes 01, 02 and 04 the loop stops at 3 and the
    // count is 2. A query has to answer false at some point for the loop to end.
    int n = 1;
    while (inBuild(QuestLevelSceneName(n))) ++n;
    _questLevelCount = n - 1;

    const Row* rows = Rows();
    for (int i = 0; i < KEY_COUNT; ++i) {
        const Row& r = rows[i];
        // A skipped key keeps what its field holds, which on the first run is the initial value
        // from the header.
        if (!Preferences::HasKey(r.key)) continue;
        // A stored value of the wrong kind or outside its range gives this key its default alone.
        if (r.floatField ? !Preferences::HasFloat(r.key) : !Preferences::HasInt(r.key)) {
            Engine::Debug::LogWarning(std::string("Settings: \"") + r.key + "\" is stored as another kind of value; its default is used");
            continue;
        }
        const double v = r.floatField ? Preferences::GetFloat(r.key) : Preferences::GetInt(r.key);
        if (!InRange(r, v)) {
            Engine::Debug::LogWarning(std::string("Settings: \"") + r.key + "\" = " + fmt::format("{}", v) +
                                      " is outside " + fmt::format("{}..{}", r.min, r.max) + "; its default is used");
            continue;
        }
        if (r.floatField) *r.floatField = static_cast<float>(v);
        else *r.intField = static_cast<int>(v);
    }
    // Creates the keys that were absent and replaces the stored values that were rejected above.
    Save();
}

// Both bounds are inclusive, so a volume of 1.0 passes and 1.5 does not; NaN and infinities are
// refused for every row.
bool Settings::InRange(const Row& row, double value) { return std::isfinite(value) && value >= row.min && value <= row.max; }

void Settings::Save() {
    const Row* rows = Rows();
    for (int i = 0; i < KEY_COUNT; ++i) {
        const Row& r = rows[i];
        // The kind written here is the one Init asks for, so turning a float row into an int row
        // makes Init drop values saved earlier.
        if (r.floatField) Preferences::SetFloat(r.key, *r.floatField);
        else Preferences::SetInt(r.key, *r.intField);
    }
    Preferences::Save();
}

// Touches memory only; the store keeps its values until the next Save.
void Settings::ResetToDefaults() {
    const Row* rows = Rows();
    for (int i = 0; i < KEY_COUNT; ++i) {
        const Row& r = rows[i];
        if (r.floatField) *r.floatField = r.floatDefault;
        else *r.intField = r.intDefault;
    }
    // Not a table row, since Init counts it and it is not stored.
    _questLevelCount = 0;
}

namespace {
// Both arguments deduce T, so a bool passed for an int field does not compile and has to go
// through Flag first.
template <typename T>
void Assign(T& field, T value) {
    field = value;
    Settings::Save();
}
}  // namespace

namespace {
int Flag(bool v) { return v ? 1 : 0; }
}  // namespace

void Settings::setSensetivety(float v) { Assign(_sensetivety, v); }
void Settings::setTrailsVisible(bool v) { Assign(_trailssEnabled, Flag(v)); }
void Settings::setTrailsAutoClear(bool v) { Assign(_trailssAutoClear, Flag(v)); }
void Settings::setCueballAutoSelect(bool v) { Assign(_cueballAutoselect, Flag(v)); }
void Settings::setLocationVisible(bool v) { Assign(_locationEnabled, Flag(v)); }
void Settings::setSoundVolume(float v) { Assign(_soundVolume, v); }
void Settings::setMusicVolume(float v) {
    Utils::Log::Push(v);
    Assign(_musicVolume, v);
}
void Settings::setUIVolume(float v) { Assign(UIVolume_, v); }
void Settings::setTutorialComplete(bool v) { Assign(_tutorialComplete, Flag(v)); }
void Settings::setTutorialCompleteMsgNeeded(bool v) { Assign(_tutorialCompleteMsg, Flag(v)); }
void Settings::setTutorialAimingDone(bool v) { Assign(_tutorialAimingDone, Flag(v)); }
void Settings::setTutorialPreciseAimingDone(bool v) { Assign(_tutorialPreciseAimingDone, Flag(v)); }
void Settings::setTutorialSetPowerDone(bool v) { Assign(_tutorialSetPowerDone, Flag(v)); }
void Settings::setTutorialHitBallDone(bool v) { Assign(_tutorialHitBallDone, Flag(v)); }
void Settings::setTutorialAroundCameraDone(bool v) { Assign(_tutorialAroundCameraDone, Flag(v)); }
void Settings::setTutorialZoomCameraDone(bool v) { Assign(_tutorialZoomCameraDone, Flag(v)); }
void Settings::setTutorialAddLivesShowedCount(int v) { Assign(_tutorialAddLivesShowedCount, v); }
void Settings::setTutorialExtendAimingLinesShowedCount(int v) { Assign(_tutorialExtendAimingLinesShowedCount, v); }
void Settings::setTutorialTimebackShowedCount(int v) { Assign(_tutorialTimeBackShowedCount, v); }
void Settings::setPVEBreakerID(int v) { Assign(PVEBreakerID_, v); }
// Applies no range: 2 would be used in this run and then dropped at the next start, so callers
// have to keep to 0 and 1.
void Settings::setTableSize(int v) { Assign(_tableSize, v); }
void Settings::setGraphicsQuality(int v) { Assign(_graphicsQuality, v); }
void Settings::setPVEDifficulty(int v) { Assign(PVEDifficulty_, v); }
void Settings::setLastQuestDifficulty(int v) { Assign(_lastQuestDifficulty, v); }
void Settings::setGoogleReviewShowed(bool v) { Assign(_googleReviewShowed, Flag(v)); }
void Settings::setTopViewActive(bool v) { Assign(_topViewActive, Flag(v)); }
void Settings::setViewOnceChanged(bool v) { Assign(_viewOnceChanged, Flag(v)); }

}  // namespace Korvu::Managers
