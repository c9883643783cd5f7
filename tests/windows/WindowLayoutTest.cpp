/*
 * Opens real windows on a headless screen and measures what was laid out, in screen pixels. One
 * test takes seventeen windows through four screen sizes and checks the edges and the smaller side
 * of their controls; the other opens the settings window at the same sizes and looks closely at
 * its rows, tabs and volume knobs. Both set the screen size first, open the window, let its
 * animations run, measure, then close it and run a frame before the next one. The colour and
 * rectangle helpers in between serve the settings test.
 */
#include "WindowsFixture.h"

#include <cmath>

#include "ui/controls/UILook.h"
#include "ui/windows/lobby/LobbyWindowTemplates.h"

namespace KorvuTest {
namespace {

class WindowLayoutTest : public WindowsTest {};

// Every window fits the screen from 4:3 to 21:9 and every control is large enough for a finger.
TEST_F(WindowLayoutTest, WindowsFitFromFourThirdsToUltrawideWithFingerSizedControls) {
    // SetUp makes no such call itself, so the templates are registered here, before any window
    // from the list is opened.
    Korvu::UIControllers::LobbyWindowTemplates::RegisterAll();
    // 1024x768 and 1280x960 are both 4:3, so the same shape is tried at two scales; 2560x1080 is
    // the widest at about 2.37.
    const glm::ivec2 screens[] = {{1024, 768}, {1920, 1080}, {2560, 1080}, {1280, 960}};
    // A table of plain function pointers: the windows that need an argument are wrapped in lambdas
    // without captures, which convert to the same pointer type.
    GameObject* (*const windows[])() = {WindowManager::ShowPauseWindow,        WindowManager::ShowSettingsWindow,
                                        WindowManager::ShowExitConfirmationWindow, WindowManager::HintsSelectWindow,
                                        WindowManager::ShowAddTimebacksWindow, WindowManager::ShowAddLivesWindow,
                                        WindowManager::ShowAdNotReadyWindow,   WindowManager::ShowLoseWindow,
                                        WindowManager::ShowFailWindow,         WindowManager::ShowTutorialCompleteWindow,
                                        [] { return WindowManager::ShowWinWindow(3); },
                                        [] { return WindowManager::ShowSuccessWindow(2); },
                                        WindowManager::ShowGameParametersWindow, WindowManager::ShowTrainingParametersWindow,
                                        WindowManager::ShowQuestsWindow,       WindowManager::ShowUnderConstructionWindow,
                                        WindowManager::ShowUpdateWindow};
    for (glm::ivec2 size : screens) {
        Screen::SetSize(size.x, size.y);
        for (auto open : windows) {
            GameObject* w = open();
            ASSERT_NE(w, nullptr);
            backend.RunSeconds(3.0f);  // entrance and result animations over
            // Canvas units to pixels: the finger size is given in canvas units, the rectangles in
            // pixels. At a scale of 0.5 a control needs only half of kTouchMin in pixels.
            const float unit = w->GetComponentInParent<Canvas>()->scaleFactor();
            std::vector<Control*> controls = w->GetComponentsInChildren<Control>(true);
            // With no controls the loop below would check nothing and the window would pass
            // unnoticed.
            ASSERT_FALSE(controls.empty()) << w->name();
            for (Control* c : controls) {
                SCOPED_TRACE(w->name() + "/" + c->gameObject()->name() + " at " + std::to_string(size.x) + "x" +
                             std::to_string(size.y));
                const Rect r = c->rectTransform().screenRect();
                // Half a pixel of slack on each side absorbs float rounding: at 1024 wide, edges
                // from -0.5 to 1024.5 pass.
                EXPECT_GE(r.x, -0.5f);
                EXPECT_GE(r.y, -0.5f);
                EXPECT_LE(r.x + r.width, static_cast<float>(size.x) + 0.5f);
                EXPECT_LE(r.y + r.height, static_cast<float>(size.y) + 0.5f);
                // The smaller side decides, so a wide but flat button fails too.
                EXPECT_GE(std::min(r.width, r.height), Korvu::UIControllers::Look::kTouchMin * unit - 0.5f);
            }
            WindowManager::CloseAllWindows();
            backend.RunFrames(1);
        }
    }
}

bool Apart(const Rect& a, const Rect& b) {
    return a.x + a.width <= b.x + 0.5f || b.x + b.width <= a.x + 0.5f || a.y + a.height <= b.y + 0.5f ||
           b.y + b.height <= a.y + 0.5f;
}

// Relative luminance of a colour over black, and the contrast ratio of two.
float Luminance(glm::vec4 c) {
    // Undoes the sRGB curve, as the channel weights below hold for linear light only.
    const auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    // The weights add up to 1, so opaque white gives 1; over black, alpha simply scales the
    // result.
    return (0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b)) * c.a;
}
float Contrast(glm::vec4 a, glm::vec4 b) {
    const float la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, so the order of arguments does not matter. Equal colours
    // give 1, white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The settings window on every screen shape: the sound knobs, at any volumes, keep apart from each
// other and from every button; the rows of the game page line up; the chosen tab's label reads.
TEST_F(WindowLayoutTest, SettingsKnobsStayApartRowsLineUpAndTheChosenTabReads) {
    const glm::ivec2 screens[] = {{1024, 768}, {1920, 1080}, {2560, 1080}, {1280, 960}};
    for (glm::ivec2 size : screens) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Screen::SetSize(size.x, size.y);
        GameObject* w = WindowManager::ShowSettingsWindow();
        ASSERT_NE(w, nullptr);
        backend.RunSeconds(1.0f);
        GameObject* panel = w->FindChild("Panel");
        ASSERT_NE(panel, nullptr);

        // Game page: labels start at one edge, switches and choices end at the other.
        const auto rectOf = [&](const char* path) {
            // An ASSERT cannot be used in a lambda that returns a value, so a missing object is
            // recorded as a failure and an empty rectangle returned.
            GameObject* obj = panel->FindChild(path);
            EXPECT_NE(obj, nullptr) << path;
            return obj ? obj->GetComponent<RectTransform>()->screenRect() : Rect{};
        };
        const Rect roomLabel = rectOf("GamePage/LocationToggleRow/Label");
        const Rect graphics = rectOf("GamePage/QualityLabel");
        EXPECT_NEAR(graphics.x, roomLabel.x, 0.5f);
        EXPECT_EQ(panel->FindChild("GamePage/QualityLabel")->GetComponent<Text>()->alignment(), TextAlign::MiddleLeft);
        const Rect clearTrails = rectOf("GamePage/ClearTrailsToggleRow/ClearTrailsToggle");
        const Rect high = rectOf("GamePage/QualitySelector/HIGHItem");
        EXPECT_NEAR(high.x + high.width, clearTrails.x + clearTrails.width, 0.5f);

        // The chosen tab, either one, in large bold text that stands out from its fill.
        for (const char* tab : {"TabBar/GAMETab", "TabBar/SOUNDTab"}) {
            // The first pass relies on the window opening on the game tab. The second moves to the
            // sound tab and leaves it chosen, which the knob checks below need.
            if (std::string(tab) == "TabBar/SOUNDTab") panel->FindChild("RightButton")->GetComponent<Button>()->Press();
            backend.RunFrames(1);
            const glm::vec4 fill = panel->FindChild(tab)->GetComponent<Button>()->drawColor();
            const glm::vec4 text = panel->FindChild(std::string(tab) + "/Label")->GetComponent<Text>()->drawColor();
            // 3:1 is the WCAG minimum for large text.
            EXPECT_GE(Contrast(fill, text), 3.0f) << tab;
        }

        // Sound page: the knobs at the ends and in between.
        std::vector<Slider*> sliders;
        for (const char* name : {"BallsVolume", "MusicVolume", "UIVolume"}) {
            GameObject* obj = panel->FindChild(std::string("SoundPage/") + name + "Row/" + name);
            ASSERT_NE(obj, nullptr) << name;
            sliders.push_back(obj->GetComponent<Slider>());
            ASSERT_NE(sliders.back()->handle(), nullptr) << name;
        }
        std::vector<Button*> buttons = w->GetComponentsInChildren<Button>(false);
        // Keeps the knob checks from passing merely because there was no button to compare with.
        ASSERT_GE(buttons.size(), 4u);
        const Rect inside = panel->GetComponent<RectTransform>()->screenRect();
        // Component i goes to slider i, in the order balls, music, UI. The case 1, 0, 1 sends
        // neighbouring knobs to opposite ends.
        for (const glm::vec3 values : {glm::vec3(0.0f), glm::vec3(1.0f), glm::vec3(1.0f, 0.0f, 1.0f), glm::vec3(0.5f)}) {
            // All three are set before any is measured, so each pair is compared in its final
            // place.
            for (int i = 0; i < 3; ++i) sliders[i]->SetValueQuietly(values[i]);
            for (int i = 0; i < 3; ++i) {
                const Rect knob = sliders[i]->handle()->screenRect();
                EXPECT_GE(knob.x, inside.x);
                EXPECT_LE(knob.x + knob.width, inside.x + inside.width);
                for (int j = i + 1; j < 3; ++j) EXPECT_TRUE(Apart(knob, sliders[j]->handle()->screenRect())) << i << j;
                for (Button* b : buttons)
                    EXPECT_TRUE(Apart(knob, b->rectTransform().screenRect())) << i << " / " << b->gameObject()->name();
                // The knob sits on the track at the value's place.
                const Rect track = sliders[i]->rectTransform().screenRect();
                // The knob's centre, not its edge, follows the value: on a track from 100 that is
                // 400 wide, 0.5 puts it at 300. At 0 and 1 half the knob hangs over the track's
                // end, hence the check against the panel above.
                EXPECT_NEAR(knob.x + knob.width * 0.5f, track.x + track.width * values[i], 0.5f);
            }
        }
        WindowManager::CloseAllWindows();
        backend.RunFrames(1);
    }
}

}  // namespace
}  // namespace KorvuTest
