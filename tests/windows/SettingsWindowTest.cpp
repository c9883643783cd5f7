/*
 * Operates the settings window through simulated taps and checks that each control starts from the
 * stored setting, stores its new value and passes it on where the running game needs it. Toggles
 * and the quality selector sit on the game page, volume sliders on the sound page, and arrows or
 * tabs switch between the two. The host records what the game was told, and the sound list shows
 * whether a tap counted as a change. Recorded calls and sounds are cleared just before a tap whose
 * effects are to be counted.
 */
#include "WindowsFixture.h"

#include "engine/Application.h"
#include "engine/Preferences.h"
#include "game/ReplaySettings.h"
#include "ui/windows/Windows.h"

namespace KorvuTest {
namespace {

using Korvu::Managers::Settings;

class SettingsWindowTest : public WindowsTest {
protected:
    GameObject* Open() {
        GameObject* w = WindowManager::ShowSettingsWindow();
        backend.RunSeconds(0.7f);  // past the entrance
        return w;
    }
};

TEST_F(SettingsWindowTest, TogglesStartFromTheSettingsAndStoreAndApplyTheirValue) {
    // Set by hand because the table expects this toggle to start switched on.
    Settings::setTrailsAutoClear(true);
    struct Case {
        const char* toggle;
        bool (*stored)();
        bool before;
        const char* applied;  // what the running game is told, if anything
    };
    const Case cases[] = {
        {"LocationToggle", Settings::locationVisible, true, "SetLocationActive 0"},
        {"TrailsToggle", Settings::trailsVisible, true, "SetTrailsVisible 0"},
        {"ClearTrailsToggle", Settings::trailsAutoClear, true, nullptr},
        {"AutoCueballToggle", Settings::cueballAutoSelect, false, nullptr},
        {"MissNoticeToggle", Korvu::Game::ReplaySettings::missNotice, true, nullptr},
    };
    // One window serves all the cases, since each tap changes a different setting.
    GameObject* w = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        // LocationToggle, for example, is found at
        // Panel/GamePage/LocationToggleRow/LocationToggle.
        auto* toggle = w->FindChild(std::string("Panel/GamePage/") + c.toggle + "Row/" + c.toggle)->GetComponent<Toggle>();
        EXPECT_EQ(toggle->isOn(), c.before);
        host->calls.clear();
        sounds.clear();
        Tap(toggle->gameObject());
        EXPECT_EQ(c.stored(), !c.before);
        EXPECT_EQ(sounds, std::vector<UISound>{UISound::Click});
        // With no applied text, the setting is only stored and the host must hear nothing.
        EXPECT_EQ(host->calls, c.applied ? std::vector<std::string>{c.applied} : std::vector<std::string>{});
    }
}

TEST_F(SettingsWindowTest, VolumeSlidersSnapNearFullToOneAndStoreAndApply) {
    struct Case {
        const char* slider;
        float at;        // where the finger lands along the track
        float expected;  // stored and applied; < 0: only near `at`
        float (*stored)();
        // Index into the host's volumes, where the applied value is expected.
        int applied;
    };
    // 0.97 and 0.955 lie inside the band that snaps to 1, while 0.5 and 0.9 lie below it and must
    // stay as they are.
    const Case cases[] = {
        {"BallsVolume", 0.97f, 1.0f, Settings::soundVolume, 0},
        {"MusicVolume", 0.5f, -1.0f, Settings::musicVolume, 1},
        {"UIVolume", 0.955f, 1.0f, Settings::UIVolume, 2},
        {"MusicVolume", 0.9f, -1.0f, Settings::musicVolume, 1},
    };
    GameObject* w = Open();
    Tap(w, "Panel/RightButton");  // the sound page
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slider) + " at " + std::to_string(c.at));
        GameObject* obj = w->FindChild(std::string("Panel/SoundPage/") + c.slider + "Row/" + c.slider);
        ASSERT_NE(obj, nullptr);
        TapAt(obj, {c.at, 0.5f});
        auto* slider = obj->GetComponent<Slider>();
        if (c.expected >= 0.0f) {
            EXPECT_EQ(slider->value(), c.expected);
            EXPECT_EQ(c.stored(), c.expected);
            EXPECT_EQ(host->volumes[c.applied], c.expected);
        } else {
            // The tap goes through a screen position, so the value may differ slightly from the
            // requested one. The stored, applied and shown values must still match each other
            // exactly.
            EXPECT_NEAR(c.stored(), c.at, 0.01f);
            EXPECT_NE(c.stored(), 1.0f);
            EXPECT_EQ(host->volumes[c.applied], c.stored());
            EXPECT_EQ(slider->value(), c.stored());
        }
        // Checked after every slider, so the saved sound volume also has to survive changes to the
        // other two.
        EXPECT_EQ(Preferences::GetFloat(Settings::KEY_SOUND_VOLUME), Settings::soundVolume());
    }
    // The log keeps the value as the finger gave it: 0.97, not the snapped 1.
    EXPECT_TRUE(Debug::HasLineContaining("BallsVolume, 0.97"));
}

TEST_F(SettingsWindowTest, SnapIsStrictlyInsideTheBand) {
    struct Case {
        float in, out;
    };
    // Both ends, 0.95 and 1.05, are outside the band and come back unchanged, so the function does
    // not limit values above 1 either.
    for (const Case& c : {Case{0.95f, 0.95f}, Case{0.951f, 1.0f}, Case{1.049f, 1.0f}, Case{1.05f, 1.05f},
                          Case{0.0f, 0.0f}}) {
        EXPECT_EQ(Korvu::UIControllers::WindowsControllers::SettingsWindowController::SnapVolume(c.in), c.out) << c.in;
    }
}

TEST_F(SettingsWindowTest, QualitySelectorStoresAndAppliesOnlyRealChanges) {
    // Starts on the medium entry, so that the first tap on HIGH is a real change from 1 to 2.
    Settings::setGraphicsQuality(1);
    GameObject* w = Open();
    auto* medium = w->FindChild("Panel/GamePage/QualitySelector/MEDIUMItem/Matte")->GetComponent<Visual>();
    // The matte's alpha marks the selected entry: visible while chosen, fully clear otherwise.
    EXPECT_GT(medium->color().a, 0.0f);
    Tap(w, "Panel/GamePage/QualitySelector/HIGHItem");
    EXPECT_EQ(Settings::graphicsQuality(), 2);
    EXPECT_EQ(Application::qualityLevel(), 2);
    EXPECT_EQ(medium->color().a, 0.0f);
    // Sounds and log are emptied after the real change, so anything found below comes from tapping
    // the entry that is already selected.
    sounds.clear();
    Debug::ClearCaptured();
    Tap(w, "Panel/GamePage/QualitySelector/HIGHItem");
    EXPECT_TRUE(sounds.empty());
    EXPECT_FALSE(Debug::HasLineContaining("QualityChanged"));
}

TEST_F(SettingsWindowTest, ArrowsWalkTheTabPagesRoundAndOkSavesAndReports) {
    GameObject* w = Open();
    GameObject* game = w->FindChild("Panel/GamePage");
    GameObject* sound = w->FindChild("Panel/SoundPage");
    EXPECT_TRUE(game->activeSelf());
    EXPECT_FALSE(sound->activeSelf());
    Tap(w, "Panel/LeftButton");  // from the first page to the last
    EXPECT_TRUE(sound->activeSelf());
    EXPECT_FALSE(game->activeSelf());
    // With two pages, going right from the last one wraps round to the first.
    Tap(w, "Panel/RightButton");
    EXPECT_TRUE(game->activeSelf());
    Tap(w, "Panel/TabBar/SOUNDTab");
    EXPECT_TRUE(sound->activeSelf());
    // The tab markers have to follow the page: one goes off as the other comes on.
    EXPECT_FALSE(w->FindChild("Panel/TabBar/GAMETab/Triangle")->activeSelf());
    EXPECT_TRUE(w->FindChild("Panel/TabBar/SOUNDTab/Triangle")->activeSelf());

    Tap(w, "Panel/OKButton");
    EXPECT_TRUE(WindowManager::OpenWindows().empty());
    // Walking through the pages adds no events; only opening and confirming are reported.
    EXPECT_EQ(SinkEvents(), (std::vector<std::string>{"SETTINGS_SHOWN", "SETTINGS_SAVED"}));
}

}  // namespace
}  // namespace KorvuTest
