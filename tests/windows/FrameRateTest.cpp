/*
 * Checks what happens over time while a window opens: the target frame rate goes up and is
 * restored by the last entrance to end, the panel overshoots its size and settles, and the shade
 * behind it fades in. The window tests open windows through WindowManager and sample values
 * between timed runs of the backend, so the durations have to fit the length of an entrance. The
 * last test reads the measured average rate.
 */
#include "WindowsFixture.h"

#include <functional>

#include "engine/Tween.h"
#include "ui/controls/Animations.h"
#include "ui/controls/FPSController.h"
#include "ui/windows/Windows.h"
#include "support/StandInGame.h"

namespace KorvuTest {
namespace {

using Korvu::UIControllers::Controllers::FPSController;

class FrameRateTest : public WindowsTest {};

TEST_F(FrameRateTest, AWindowEntranceRaisesTheRateAndTheLastOneRestoresItForLobbyOrGame) {
    struct Case {
        bool game;
        int restored;
    };
    StandInGame running;
    // The first window opens at 0 s and the second at 0.4 s. At 0.7 s the first entrance is over
    // and the second still runs; at 1.2 s both are over. In the game case the rate is 60 from the
    // start, so the 45 set in between is what makes the restoring visible.
    for (const Case& c : {Case{false, 30}, Case{true, 60}}) {
        SCOPED_TRACE(c.game ? "game" : "lobby");
        running.SetPresent(c.game);
        Time::setTargetFrameRate(c.game ? 60 : 30);
        GameObject* first = WindowManager::ShowPauseWindow();
        EXPECT_EQ(Time::targetFrameRate(), 60);
        backend.RunSeconds(0.4f);
        WindowManager::ShowSettingsWindow();
        Time::setTargetFrameRate(45);  // would be overwritten by the first entrance if it still restored
        backend.RunSeconds(0.3f);      // the first entrance has ended
        EXPECT_EQ(Time::targetFrameRate(), 45);
        backend.RunSeconds(0.5f);  // and the second
        EXPECT_EQ(Time::targetFrameRate(), c.restored);
        WindowManager::CloseAllWindows();
        backend.RunFrames(1);
        (void)first;
    }
}

TEST_F(FrameRateTest, TheEntranceSpringsFromTwoThirdsPastFullSizeAndSettles) {
    GameObject* w = WindowManager::ShowExitConfirmationWindow();
    GameObject* panel = w->FindChild("Panel");
    EXPECT_NEAR(panel->transform().localScale().x, 1.0f / 1.5f, 1e-4f);
    float peak = 0.0f;
    // The scale is sampled on each frame because the overshoot is brief: it starts at 1 / 1.5,
    // about 0.667, peaks near 1.1 and must be exactly 1 within 40 frames.
    for (int i = 0; i < 40; ++i) {
        backend.RunFrames(1);
        peak = std::max(peak, panel->transform().localScale().x);
    }
    EXPECT_NEAR(peak, 1.1f, 0.01f);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
}

// Behind every panel the shade fades in over 0.6 s; the result panels with stars spring open
// striped, their stripes under the title and contents.
TEST_F(FrameRateTest, TheShadeFadesInAndTheResultPanelsAreStriped) {
    using Korvu::UIControllers::Controllers::StripedWindowAnimationController;
    struct Case {
        const char* name;
        // A std::function, since the win and success windows take a star count and the others are
        // called without one.
        std::function<GameObject*()> show;
        bool striped;
    };
    const Case cases[] = {
        {"pause", [] { return WindowManager::ShowPauseWindow(); }, false},
        {"lose", [] { return WindowManager::ShowLoseWindow(); }, false},
        {"win", [] { return WindowManager::ShowWinWindow(2); }, true},
        {"success", [] { return WindowManager::ShowSuccessWindow(3); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* w = c.show();
        ASSERT_NE(w, nullptr);
        backend.RunFrames(1);
        Korvu::Engine::Visual* shade = w->FindChild("Shadow")->GetComponent<Korvu::Engine::Visual>();
        EXPECT_LT(shade->color().a, 0.1f);
        backend.RunSeconds(0.3f);
        EXPECT_GT(shade->color().a, 0.3f);
        EXPECT_LT(shade->color().a, 0.9f);
        backend.RunSeconds(0.4f);
        EXPECT_FLOAT_EQ(shade->color().a, 1.0f);
        GameObject* panel = w->FindChild("Panel");
        EXPECT_EQ(panel->GetComponent<StripedWindowAnimationController>() != nullptr, c.striped);
        GameObject* stripes = panel->FindChild("Stripes");
        EXPECT_EQ(stripes != nullptr, c.striped);
        if (stripes) {
            // As the first child, the stripes lie below the rest of the panel.
            EXPECT_EQ(panel->GetChild(0), stripes);
        }
        WindowManager::CloseAllWindows();
        backend.RunFrames(1);
    }
}

TEST_F(FrameRateTest, AverageRateIsFramesOverSeconds) {
    backend.RunSeconds(2.0f);
    // The result is a whole number, so a rate just short of 60 may read as 59.
    const int fps = FPSController::GetAverageFPS();
    EXPECT_GE(fps, 59);
    EXPECT_LE(fps, 60);
}

}  // namespace
}  // namespace KorvuTest
