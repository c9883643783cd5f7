#pragma once
// Every modal window is opened and closed here. The open windows form a stack whose top alone is
// active; while any window is open, the screen's other canvases are hidden and the blur layer
// (first child of "BlurCanvas") is shown; they come back when the last window closes.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Korvu::Managers {

class WindowManager : public Engine::Behaviour {
public:
    // Template paths of the windows.
    static constexpr const char* SETTINGS_WINDOW = "Windows/SettingsWindow";
    static constexpr const char* PAUSE_WINDOW = "Windows/PauseWindow";
    static constexpr const char* WIN_WINDOW = "Windows/WinWindow";
    static constexpr const char* LOSE_WINDOW = "Windows/LoseWindow";
    static constexpr const char* EXIT_WINDOW = "Windows/ExitConfirmationWindow";
    static constexpr const char* AD_NOT_READY_WINDOW = "Windows/AdNotReadyWindow";
    static constexpr const char* HINT_SELECT_WINDOW = "Windows/HintSelectWindow";
    static constexpr const char* ADD_LIVES_WINDOW = "Windows/AddLivesWindow";
    static constexpr const char* ADD_TIMEBACKS_WINDOW = "Windows/AddTimeBacksWindow";
    static constexpr const char* SUCCESS_WINDOW = "Windows/SuccessWindow";
    static constexpr const char* FAIL_WINDOW = "Windows/FailWindow";
    static constexpr const char* TUTORIAL_COMPLETE_WINDOW = "Windows/TutorialCompleteWindow";
    // The lobby's windows; their templates come with the lobby.
    static constexpr const char* GAME_PARAMETERS_WINDOW = "Windows/GameParametersWindow";
    static constexpr const char* TRAINING_PARAMETERS_WINDOW = "Windows/TrainingParametersWindow";
    static constexpr const char* UNDER_CONSTRUCTION_WINDOW = "Windows/UnderConstructionWindow";
    static constexpr const char* QUESTS_WINDOW = "Windows/QuestsWindow";
    static constexpr const char* UPDATE_WINDOW = "Windows/UpdateWindow";

    Engine::ObjectRef<Engine::GameObject> canvas;
    std::string settingsWindowTemplate = SETTINGS_WINDOW;
    std::string pauseWindowTemplate = PAUSE_WINDOW;
    std::string gameParametersWindowTemplate = GAME_PARAMETERS_WINDOW;
    std::string trainingParametersWindowTemplate = TRAINING_PARAMETERS_WINDOW;
    std::string successWindowTemplate = SUCCESS_WINDOW;
    std::string failWindowTemplate = FAIL_WINDOW;
    std::string winWindowTemplate = WIN_WINDOW;
    std::string loseWindowTemplate = LOSE_WINDOW;
    std::string underConstructionWindowTemplate = UNDER_CONSTRUCTION_WINDOW;
    std::string exitConfirmationWindowTemplate = EXIT_WINDOW;
    std::string questsWindowTemplate = QUESTS_WINDOW;
    std::string adNotReadyWindowTemplate = AD_NOT_READY_WINDOW;
    std::string hintSelectWindowTemplate = HINT_SELECT_WINDOW;
    std::string tutorialCompleteWindowTemplate = TUTORIAL_COMPLETE_WINDOW;
    std::string addLivesWindowTemplate = ADD_LIVES_WINDOW;
    std::string addTimeBacksWindowTemplate = ADD_TIMEBACKS_WINDOW;
    std::string updateWindowTemplate = UPDATE_WINDOW;

    static WindowManager* instance() { return _instance.get(); }
    static const std::vector<Engine::ObjectRef<Engine::GameObject>>& windowsStack() { return windowsStack_; }
    static const std::vector<Engine::ObjectRef<Engine::GameObject>>& canvasesOnScreen() { return canvasesOnScreen_; }
    // The open windows that still exist, bottom first.
    static std::vector<Engine::GameObject*> OpenWindows();

    // The manager with its window canvas ("WindowsCanvas") and the blur layer ("BlurCanvas/Blur"),
    // the window templates registered. Kept across scene loads when `persistent`.
    static WindowManager* Create(bool persistent = true);

    static Engine::GameObject* ShowSettingsWindow();
    static Engine::GameObject* ShowPauseWindow();
    static Engine::GameObject* ShowGameParametersWindow();
    static Engine::GameObject* ShowSuccessWindow(int stars);
    static Engine::GameObject* ShowWinWindow(int stars);
    static Engine::GameObject* ShowFailWindow();
    static Engine::GameObject* ShowLoseWindow();
    static Engine::GameObject* ShowUnderConstructionWindow();
    static Engine::GameObject* ShowExitConfirmationWindow();
    static Engine::GameObject* ShowQuestsWindow();
    static Engine::GameObject* ShowTrainingParametersWindow();
    static Engine::GameObject* HintsSelectWindow();
    static Engine::GameObject* ShowAdNotReadyWindow();
    static Engine::GameObject* ShowTutorialCompleteWindow();
    static Engine::GameObject* ShowAddLivesWindow();
    static Engine::GameObject* ShowAddTimebacksWindow();
    static Engine::GameObject* ShowUpdateWindow();

    // Null (and nothing changes) when there is no manager or no such template.
    static Engine::GameObject* ShowWindow(const std::string& templatePath);
    static void CloseWindow(Engine::GameObject* window);
    static void CloseAllWindows();
    static void HideCanvases();
    static void RestoreCanvases();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static bool Exists(const Engine::ObjectRef<Engine::GameObject>& ref);
    static inline Engine::ObjectRef<WindowManager> _instance;
    static inline std::vector<Engine::ObjectRef<Engine::GameObject>> canvasesOnScreen_;
    static inline std::vector<Engine::ObjectRef<Engine::GameObject>> windowsStack_;
};

}  // namespace Korvu::Managers
