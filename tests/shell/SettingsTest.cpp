/*
 * Checks the settings against the preference store: what a start reads and writes, how stored
 * integers become booleans, what a setter saves, and how the quest levels of a build are counted.
 * Each test begins from the fixture's default settings and empty folder, then stores values or
 * picks scenes before Settings::Init, since Init is what reads them. Tests about saving open the
 * preferences again at the same path, so the checks that follow see the file's content.
 */
#include "ShellTestSupport.h"

#include "shell/Settings.h"

using Korvu::Engine::Debug;
using Korvu::Engine::Preferences;
using Korvu::Engine::Time;
using Korvu::Managers::Settings;

namespace {

class SettingsTest : public KorvuTest::ShellTest {};

// Holds both kinds of default in one float; an integer key's value is cast back to int before it
// is compared, which is exact for the 0 and 1 used here.
struct KeyDefault {
    const char* key;
    bool isFloat;
    float value;
};

// Every key in table order with its default.
const KeyDefault kDefaults[] = {
    {"Sensetivety", true, 1.0f},         {"TrailsEnabled", false, 1},          {"TrailsAutoClear", false, 0},
    {"CueballAutoSelect", false, 0},     {"LocationEnabled", false, 1},        {"SoundVolume", true, 1.0f},
    {"MusicVolume", true, 1.0f},         {"UIVolume", true, 1.0f},             {"TutorialComplete", false, 0},
    {"TutorialCompleteMSG", false, 1},   {"TutorialAiming", false, 0},         {"TutorialPreciseAiming", false, 0},
    {"TutorialSetPower", false, 0},      {"TutorialHitBall", false, 0},        {"TutorialAroundCamera", false, 0},
    {"TutorialZoomCamera", false, 0},    {"TutorialAddLivesShowed", false, 0}, {"ExtendAimingLinesShowed", false, 0},
    {"TimebackShowed", false, 0},        {"PVEBreaker", false, 0},             {"TableSize", false, 0},
    {"GraphicsQuality", false, 1},       {"PVEDifficulty", false, 0},          {"LastQuestDifficulty", false, 0},
    {"GoogleReviewShowed", false, 0},    {"TopViewActive", false, 1},          {"ViewOnceChanged", false, 0},
};
// A key added to Settings without a row here stops the build, so the loops over the table cannot
// silently skip one.
static_assert(std::size(kDefaults) == Settings::KEY_COUNT);

TEST_F(SettingsTest, FirstStartWritesEveryKeyWithItsDefaultToTheFile) {
    Settings::Init();
    // Read back what reached the disk, not the in-memory store.
    Preferences::Open(Preferences::filePath());
    for (const KeyDefault& k : kDefaults) {
        // The reads below fall back to -1, which is no key's default, so a fallback can't pass for
        // a stored value.
        ASSERT_TRUE(Preferences::HasKey(k.key)) << k.key;
        if (k.isFloat) EXPECT_EQ(Preferences::GetFloat(k.key, -1.0f), k.value) << k.key;
        else EXPECT_EQ(Preferences::GetInt(k.key, -1), static_cast<int>(k.value)) << k.key;
    }
    EXPECT_EQ(Preferences::GetInt("TopViewActive"), 1);
    EXPECT_EQ(Preferences::GetInt("TutorialCompleteMSG"), 1);
    EXPECT_TRUE(Settings::topViewActive());
    EXPECT_TRUE(Settings::tutorialCompleteMsgNeeded());
    EXPECT_FALSE(Settings::tutorialComplete());
}

TEST_F(SettingsTest, StoredValuesReplaceDefaultsWithoutRangeChecks) {
    Preferences::SetFloat("Sensetivety", 0.25f);
    // This key keeps a number as large as 7, but others do have a range: SettingsFileTest expects
    // a stored TableSize of 5 to fall back to 0.
    Preferences::SetInt("GraphicsQuality", 7);
    Preferences::SetInt("TableSize", 1);
    Preferences::SetInt("TutorialComplete", 1);
    Preferences::SetInt("TimebackShowed", 4);
    Settings::Init();
    EXPECT_EQ(Settings::sensetivety(), 0.25f);
    EXPECT_EQ(Settings::graphicsQuality(), 7);
    EXPECT_EQ(Settings::TableSize(), 1);
    EXPECT_TRUE(Settings::tutorialComplete());
    EXPECT_EQ(Settings::tutorialTimebackShowedCount(), 4);
    EXPECT_EQ(Settings::musicVolume(), 1.0f);  // missing key keeps its default
}

TEST_F(SettingsTest, BooleanOptionsAreOneOrZeroAndOnlyOneReadsTrue) {
    Preferences::SetInt("TrailsEnabled", 2);
    Preferences::SetInt("TopViewActive", -1);
    Settings::Init();
    EXPECT_FALSE(Settings::trailsVisible());
    EXPECT_FALSE(Settings::topViewActive());
    EXPECT_EQ(Preferences::GetInt("TrailsEnabled"), 2);  // written back as read

    // The setter replaces the odd 2 with a plain 1, so from here on the stored value is one that
    // reads as true.
    Settings::setTrailsVisible(true);
    EXPECT_EQ(Preferences::GetInt("TrailsEnabled"), 1);
    Settings::setTrailsVisible(false);
    EXPECT_EQ(Preferences::GetInt("TrailsEnabled"), 0);
}

TEST_F(SettingsTest, EverySetterSavesAllKeysToDisk) {
    // Init is not called first, so this single setter has to put the untouched keys in the file as
    // well.
    Settings::setTableSize(1);
    Preferences::Open(Preferences::filePath());
    EXPECT_EQ(Preferences::GetInt("TableSize"), 1);
    for (const KeyDefault& k : kDefaults) EXPECT_TRUE(Preferences::HasKey(k.key)) << k.key;
}

TEST_F(SettingsTest, QuestLevelsAreCountedUpToTheFirstMissingScene) {
    struct Case {
        const char* name;
        std::vector<int> levels;
        int expected;
    };
    // Both ends are included, and a start past the end gives an empty list.
    auto range = [](int from, int to) {
        std::vector<int> v;
        for (int i = from; i <= to; ++i) v.push_back(i);
        return v;
    };
    // Levels 1 to 9 and 11 to 30 are 29 scenes, yet the count must be 9 because it stops at the
    // missing 10.
    std::vector<int> gap = range(1, 9);
    for (int i : range(11, 30)) gap.push_back(i);
    const Case cases[] = {
        {"01-30", range(1, 30), 30},
        {"01-09 and 11-30", gap, 9},
        {"none", {}, 0},
        {"02-30 without 01", range(2, 30), 0},
        {"01-101, three digits from 100", range(1, 101), 101},
    };
    for (const Case& c : cases) {
        std::set<std::string> scenes;
        for (int n : c.levels) scenes.insert(Settings::QuestLevelSceneName(n));
        SetScenes(scenes);
        // The count is taken during Init, so each case installs its scenes first and then starts
        // again.
        Settings::Init();
        EXPECT_EQ(Settings::questLevelCount(), c.expected) << c.name;
    }
    EXPECT_EQ(Settings::QuestLevelSceneName(1), "GoalGameLevel_01");
    EXPECT_EQ(Settings::QuestLevelSceneName(100), "GoalGameLevel_100");
}

TEST_F(SettingsTest, MusicVolumeChangeLogsTheValueOnceThenSaves) {
    Settings::Init();
    Time::BeginFrame(2.5f);
    // Drops what Init logged, so the single line expected below can only come from the setter.
    Debug::ClearCaptured();
    Settings::setMusicVolume(0.5f);
    ASSERT_EQ(Debug::CapturedLines().size(), 1u);
    EXPECT_EQ(Debug::CapturedLines()[0].text, "2.5:, 0.5");
    Preferences::Open(Preferences::filePath());
    EXPECT_EQ(Preferences::GetFloat("MusicVolume"), 0.5f);
}

}  // namespace

#include "engine/SceneRegistry.h"

namespace {

TEST_F(SettingsTest, QuestLevelsAreCountedInTheEnginesBuildByDefault) {
    using Korvu::Engine::SceneRegistry;
    // The registry is shared by the whole process: it is emptied here so leftover scenes don't
    // count, and again at the end so these don't reach later tests.
    SceneRegistry::Clear();
    for (const char* name : {"LobbyScene", "GoalGameLevel_01", "GoalGameLevel_02", "GoalGameLevel_04"})
        SceneRegistry::Add(name, [](Korvu::Engine::Scene&) {});
    // An empty query removes the one SetUp installed, so the count comes from the registry: 01 and
    // 02 are there, 03 is not, and 04 is never reached, giving 2.
    Settings::SetSceneInBuildQuery({});
    Settings::Init();
    EXPECT_EQ(Settings::questLevelCount(), 2);
    SceneRegistry::Clear();
}

}  // namespace
