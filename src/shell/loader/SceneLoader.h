#pragma once
// Swaps the one current scene (the lobby or a game scene) behind a black matte that fades out
// once the new scene is in. "Loader" and "DefaultLocation" are never touched: a single-mode load
// unloads only the current scene and adds the new one. When armed, the loader runs the start-up
// sequence as it starts: analytics, ads, settings, progress, sounds, the room, then the lobby (or
// the first tutorial level on a first start, or a scene named on the command line) and the music;
// at quit it reports the time spent in the game. It also steps from a level to the next one.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"

namespace Korvu::Engine {
class GameObject;
class Image;
}  // namespace Korvu::Engine

namespace Korvu::Loader {

class SceneLoader : public Engine::Behaviour {
public:
    static constexpr const char* LOCATION_SCENE = "DefaultLocation";
    static constexpr const char* LOBBY_SCENE = "LobbyScene";
    static constexpr const char* FIRST_TUTORIAL_SCENE = "TutorialGameScene_01";
    static constexpr const char* FIRST_QUEST_SCENE = "GoalGameLevel_01";
    static constexpr const char* NON_NUMERIC_ID = "Non-numeric string passed as argument";
    static constexpr float FADE_DURATION = 1.5f;
    static constexpr int CANVAS_SORT_ORDER = 1000;  // above every other interface

    // A "SceneLoader" object under `parent` with its loader camera, the matte on a top canvas and
    // the preloader, all hidden.
    static SceneLoader* Create(Engine::GameObject* parent = nullptr);

    static SceneLoader* instance() { return s_instance; }
    // The swappable scene now loaded; empty before the first one.
    static const std::string& currentScene() { return _currentScene; }
    // For a scene loaded at once, outside the loading routine (the lobby at start-up).
    static void setCurrentScene(std::string name) { _currentScene = std::move(name); }

    // Kills every running tween and loads `sceneName` behind the loading screen: single swaps the
    // current scene, additive only adds. A name outside the build is logged and changes nothing,
    // and so does a request while another load is under way.
    static void LoadScene(const std::string& sceneName, Engine::LoadSceneMode mode);
    // The current scene again.
    static void RestartLevel();
    // From a tutorial or quest scene ("Prefix_NN") to the next one: the next number when the
    // build has it, else quest level 1 after the last tutorial, else level 1 of the next quest
    // difficulty (3 wraps to 0) with its table size and hints. A scene name without a number is
    // logged and changes nothing.
    static void NextLevel();
    // "09" -> "10", "1" -> "02": the number plus one, at least two digits. Throws
    // std::invalid_argument(NON_NUMERIC_ID) when `currentId` is not a decimal number.
    static std::string NextId(const std::string& currentId);

    // Arms the start-up sequence of the next loader that starts, ending as the game starts: in
    // the lobby once the tutorial is done, else in the first tutorial level.
    static void ArmGameStart() { s_startUp = StartUp::Game; }
    // Arms it ending in `sceneName` instead (a scene named on the command line); empty disarms.
    static void SetStartUpScene(std::string sceneName) {
        s_startUp = sceneName.empty() ? StartUp::None : StartUp::Scene;
        s_startUpScene = std::move(sceneName);
    }

    static void ShowLoadingScreen(bool shoowPreloader);
    static void HideLoadingScreen();

    // Whether a load routine is under way.
    bool isLoading() const { return _loading.isRunning(); }
    Engine::GameObject* loaderCamera() const { return _loaderCamera; }
    Engine::Image* blackMatte() const { return _blackMatte; }
    Engine::GameObject* preloader() const { return _preloader; }

    ~SceneLoader() override;

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;

private:
    enum class StartUp { None, Game, Scene };
    void RunStartUp(StartUp startUp, const std::string& firstScene);
    // The lobby at once as the current scene, with the start-up's report.
    void ShowLobbyAtStart();
    // The first scene of the start-up, loaded at once as the current scene.
    bool LoadAtStart(const std::string& sceneName);
    Engine::Routine LoadSceneAsync(std::string sceneName, Engine::LoadSceneMode mode);
    Engine::Routine Fade();
    void Show(bool preloader);
    void Hide();

    static inline SceneLoader* s_instance = nullptr;
    static inline std::string _currentScene;
    static inline std::string s_startUpScene;
    static inline StartUp s_startUp = StartUp::None;

    Engine::GameObject* _loaderCamera = nullptr;
    Engine::Image* _blackMatte = nullptr;
    Engine::GameObject* _preloader = nullptr;
    Engine::RoutineHandle _loading;
    std::string _loadingScene;
    Engine::RoutineHandle _fade;
};

}  // namespace Korvu::Loader
