#include "WindowsFixture.h"

#include "ui/controls/UILook.h"
#include "ui/windows/lobby/LobbyWindowTemplates.h"

namespace KorvuTest {
namespace {

class WindowLayoutTest : public WindowsTest {};

// Every window fits the screen from 4:3 to 21:9 and every control is large enough for a finger.
TEST_F(WindowLayoutTest, WindowsFitFromFourThirdsToUltrawideWithFingerSizedControls) {
    Korvu::UIControllers::LobbyWindowTemplates::RegisterAll();
    const glm::ivec2 screens[] = {{1024, 768}, {1920, 1080}, {2560, 1080}, {1280, 960}};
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
            const float unit = w->GetComponentInParent<Canvas>()->scaleFactor();
            std::vector<Control*> controls = w->GetComponentsInChildren<Control>(true);
            ASSERT_FALSE(controls.empty()) << w->name();
            for (Control* c : controls) {
                SCOPED_TRACE(w->name() + "/" + c->gameObject()->name() + " at " + std::to_string(size.x) + "x" +
                             std::to_string(size.y));
                const Rect r = c->rectTransform().screenRect();
                EXPECT_GE(r.x, -0.5f);
                EXPECT_GE(r.y, -0.5f);
                EXPECT_LE(r.x + r.width, static_cast<float>(size.x) + 0.5f);
                EXPECT_LE(r.y + r.height, static_cast<float>(size.y) + 0.5f);
                EXPECT_GE(std::min(r.width, r.height), Korvu::UIControllers::Look::kTouchMin * unit - 0.5f);
            }
            WindowManager::CloseAllWindows();
            backend.RunFrames(1);
        }
    }
}

}  // namespace
}  // namespace KorvuTest
