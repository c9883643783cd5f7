#pragma once
// Swaps the one current scene (the lobby or a game scene) behind a black matte that fades out
// once the new scene is in. "Loader" and "DefaultLocation" are never touched: a single-mode load
// unloads only the current scene and adds the new one. When a first scene is set, the loader runs
// the start-up sequence as it starts: analytics, ads, settings, progress, sounds, the room, then
// that scene (made current) and the music; at quit it reports the time spent in the game.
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
    // The level after the current one ("GoalGameLevel_09" -> "GoalGameLevel_10") with the launch
    // data's level one higher. With no such scene in the build it logs so and stays.
    static void NextLevel();

    // The scene the next loader's start-up sequence shows after the room; empty (the default):
    // no start-up sequence runs.
    static void SetStartUpScene(std::string sceneName) { s_startUpScene = std::move(sceneName); }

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
    void RunStartUp(const std::string& firstScene);
    Engine::Routine LoadSceneAsync(std::string sceneName, Engine::LoadSceneMode mode);
    Engine::Routine Fade();
    void Show(bool preloader);
    void Hide();

    static inline SceneLoader* s_instance = nullptr;
    static inline std::string _currentScene;
    static inline std::string s_startUpScene;

    Engine::GameObject* _loaderCamera = nullptr;
    Engine::Image* _blackMatte = nullptr;
    Engine::GameObject* _preloader = nullptr;
    Engine::RoutineHandle _loading;
    std::string _loadingScene;
    Engine::RoutineHandle _fade;
};

}  // namespace Korvu::Loader
