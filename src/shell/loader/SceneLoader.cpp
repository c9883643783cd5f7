/*
 * Keeps one swappable scene beside the permanent ones and covers its changes with a black matte.
 * LoadScene vets a request and starts the LoadSceneAsync routine, which covers the screen,
 * unloads, loads, activates and then starts the fade. RestartLevel and NextLevel both end in
 * LoadScene, so its rule of one load at a time holds for them too. Start-up instead loads the
 * room, and the lobby or a named scene, at once through direct calls. The current scene name is
 * static and changes only after a load has succeeded, unless it is set from outside.
 */
#include "shell/loader/SceneLoader.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "game/LastGameInfo.h"
#include "game/location/LocationController.h"
#include "shell/AnalyticsManager.h"
#include "shell/PlayerProgress.h"
#include "shell/Settings.h"
#include "shell/ads/AdsController.h"
#include "shell/audio/MusicManager.h"
#include "shell/audio/SoundManager.h"
#include "shell/quality/QualityManager.h"

namespace Korvu::Loader {

using Engine::Debug;
using Engine::SceneManager;

namespace {

constexpr glm::vec4 OPAQUE_BLACK{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 CLEAR_BLACK{0.0f, 0.0f, 0.0f, 0.0f};

void LogProgress(float progress) { Debug::Log(fmt::format("{}", progress)); }

}  // namespace

SceneLoader* SceneLoader::Create(Engine::GameObject* parent) {
    Engine::GameObject* root = Engine::GameObject::Create("SceneLoader", parent);

    Engine::GameObject* cameraObj = Engine::GameObject::Create("LoaderCamera", root);
    auto* camera = cameraObj->AddComponent<Engine::Camera>();
    camera->setClearFlags(Engine::CameraClear::SolidColor);
    camera->setBackgroundColor(OPAQUE_BLACK);
    // Mask 0 lets no layer through, so this camera draws no objects and only clears the screen to
    // black.
    camera->setCullingMask(0);
    camera->setDepth(-100.0f);
    cameraObj->SetActive(false);

    Engine::GameObject* canvasObj = Engine::GameObject::Create("LoadingScreen", root);
    canvasObj->setLayer(Engine::kUILayer);
    canvasObj->AddComponent<Engine::Canvas>()->setSortOrder(CANVAS_SORT_ORDER);

    Engine::GameObject* matteObj = Engine::GameObject::Create("BlackMatte", canvasObj);
    matteObj->setLayer(Engine::kUILayer);
    auto* matte = matteObj->AddComponent<Engine::Image>();
    matte->rectTransform().Stretch();
    matte->setColor(CLEAR_BLACK);
    matteObj->SetActive(false);

    Engine::GameObject* preloaderObj = Engine::GameObject::Create("Preloader", canvasObj);
    preloaderObj->setLayer(Engine::kUILayer);
    // The bottom right corner; the loader scene draws the waiting dots in it.
    auto* corner = preloaderObj->AddComponent<Engine::RectTransform>();
    corner->setAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
    corner->setPivot({1.0f, 0.0f});
    corner->setSizeDelta({150.0f, 50.0f});
    corner->setAnchoredPosition({-40.0f, 40.0f});
    preloaderObj->SetActive(false);

    auto* loader = root->AddComponent<SceneLoader>();
    loader->_loaderCamera = cameraObj;
    loader->_blackMatte = matte;
    loader->_preloader = preloaderObj;
    return loader;
}

SceneLoader::~SceneLoader() {
    if (s_instance == this) s_instance = nullptr;
}

void SceneLoader::Awake() {
    // The first loader keeps the role. A later one does not replace it, and Start then refuses to
    // run the start-up on it.
    if (!s_instance) s_instance = this;
}

void SceneLoader::Start() {
    if (s_instance != this || s_startUp == StartUp::None) return;
    // Disarmed before the sequence runs, so another loader that starts later does not repeat it.
    const StartUp startUp = std::exchange(s_startUp, StartUp::None);
    RunStartUp(startUp, std::exchange(s_startUpScene, std::string()));
}

// The order matters: the settings come before the sounds, whose Init reads the stored volumes, and
// before the quality level and the tutorial flag. The room is loaded ahead of the first scene
// because the lobby looks for the room's controller as it awakes.
void SceneLoader::RunStartUp(StartUp startUp, const std::string& firstScene) {
    using Analytics::AnalyticsManager;
    AnalyticsManager::AppStarted();
    Ads::AdsController::Init();
    AnalyticsManager::AdsInitEd();
    Managers::Settings::Init();
    Player::PlayerProgress::Init();
    Managers::SoundManager::Init();
    AnalyticsManager::InitComplete();

    Show(false);
    if (!SceneManager::LoadScene(LOCATION_SCENE, Engine::LoadSceneMode::Additive))
        Debug::LogError(fmt::format("SceneLoader: the room \"{}\" cannot be loaded", LOCATION_SCENE));
    AnalyticsManager::LocationShown();
    Managers::QualityManager::SetQuality(Managers::Settings::graphicsQuality());

    // A scene named at start-up wins over the tutorial check. Naming the lobby takes the lobby
    // path even when the tutorial is not complete, which also gives it the lobby's own report.
    if (startUp == StartUp::Scene && firstScene != LOBBY_SCENE) {
        LoadAtStart(firstScene);
        Audio::MusicManager::StartPlaylist();
    } else if (startUp == StartUp::Scene || Managers::Settings::tutorialComplete()) {
        ShowLobbyAtStart();
    } else if (!SceneManager::IsSceneInBuild(FIRST_TUTORIAL_SCENE)) {
        Debug::Log(fmt::format("SceneLoader: the tutorial (\"{}\") is not in this build; the first start opens the lobby",
                               FIRST_TUTORIAL_SCENE));
        ShowLobbyAtStart();
    } else {
        Game::LastGameInfo::InitNewGame(std::make_shared<Game::TutorialGameLaunchData>(0, true));
        LoadScene(FIRST_TUTORIAL_SCENE, Engine::LoadSceneMode::Additive);
        Audio::MusicManager::StartPlaylist();
    }
    Hide();
    Debug::Log(fmt::format("SceneLoader: start-up done, {:.2f} s into the run", Engine::Time::realtimeSinceStartup()));
}

// On failure the current scene name and the active scene stay as they were, and the caller decides
// what to skip.
bool SceneLoader::LoadAtStart(const std::string& sceneName) {
    Engine::Scene* scene = SceneManager::LoadScene(sceneName, Engine::LoadSceneMode::Additive);
    if (!scene) {
        Debug::LogError(fmt::format("SceneLoader: the first scene \"{}\" cannot be loaded", sceneName));
        return false;
    }
    _currentScene = sceneName;
    SceneManager::SetActiveScene(scene);
    return true;
}

void SceneLoader::ShowLobbyAtStart() {
    // Without a lobby neither the music nor the lobby report starts.
    if (!LoadAtStart(LOBBY_SCENE)) return;
    Audio::MusicManager::StartPlaylist();
    Analytics::AnalyticsManager::LobbyOnStartupShown();
}

void SceneLoader::OnApplicationQuit() {
    // A spare loader stays quiet, so the quit is reported once.
    if (s_instance == this) Analytics::AnalyticsManager::AppQuit();
}

void SceneLoader::LoadScene(const std::string& sceneName, Engine::LoadSceneMode mode) {
    if (!SceneManager::IsSceneInBuild(sceneName)) {
        Debug::LogError(fmt::format("SceneLoader: scene \"{}\" is not in the build; \"{}\" stays", sceneName,
                                    _currentScene));
        return;
    }
    if (!s_instance) {
        Debug::LogError(fmt::format("SceneLoader: no loader to load \"{}\"", sceneName));
        return;
    }
    if (s_instance->isLoading()) {
        // A second routine would unload the same scene twice and leave both targets loaded.
        Debug::LogWarning(fmt::format("SceneLoader: \"{}\" asked for while \"{}\" is loading; ignored", sceneName,
                                      s_instance->_loadingScene));
        return;
    }
    // Reached only once the request is accepted, so a refused one leaves running animations alone.
    Engine::Tweens::KillAll();
    // Kept apart from the current scene name, which still holds the old scene during the load; the
    // warning above quotes it.
    s_instance->_loadingScene = sceneName;
    s_instance->_loading = s_instance->StartRoutine(s_instance->LoadSceneAsync(sceneName, mode));
}

void SceneLoader::RestartLevel() { LoadScene(_currentScene, Engine::LoadSceneMode::Single); }

std::string SceneLoader::NextId(const std::string& currentId) {
    int value = 0;
    const char* end = currentId.data() + currentId.size();
    const auto [ptr, ec] = std::from_chars(currentId.data(), end, value);
    // Parsing stops at the first character that is not a digit, so "7a" yields 7 but leaves ptr
    // short of the end and is refused. A number too large for int is refused through ec.
    if (currentId.empty() || ec != std::errc() || ptr != end) throw std::invalid_argument(NON_NUMERIC_ID);
    // Widened before the addition, so 2147483647 does not overflow.
    return fmt::format("{:02}", static_cast<long long>(value) + 1);
}

void SceneLoader::NextLevel() {
    using Game::GoalGameLaunchData;
    using Game::LastGameInfo;
    const size_t cut = _currentScene.find('_');
    std::string candidate;
    try {
        // The split falls just after the first underscore: "GoalGameLevel_01" has it at index 13,
        // so the prefix is 14 characters long, "01" becomes "02" and the candidate is
        // "GoalGameLevel_02". Without an underscore the number part is empty, NextId throws and
        // nothing changes.
        const size_t split = cut == std::string::npos ? _currentScene.size() : cut + 1;
        candidate = _currentScene.substr(0, split) + NextId(_currentScene.substr(split));
    } catch (const std::invalid_argument& e) {
        Debug::LogError(fmt::format("SceneLoader: no next level after \"{}\": {}", _currentScene, e.what()));
        return;
    }

    std::shared_ptr<GoalGameLaunchData> launch = LastGameInfo::goalLaunchData();
    if (SceneManager::IsSceneInBuild(candidate)) {
        // A scene can be running with no launch data; then only the scene advances.
        if (launch) ++launch->level;
        LoadScene(candidate, Engine::LoadSceneMode::Single);
        return;
    }
    // Casting a null pointer gives null, so missing launch data falls through to the difficulty
    // step and gets a fresh object there.
    if (std::dynamic_pointer_cast<Game::TutorialGameLaunchData>(launch)) {
        LastGameInfo::InitNewGame(std::make_shared<GoalGameLaunchData>(0, 0, true));
        LoadScene(FIRST_QUEST_SCENE, Engine::LoadSceneMode::Single);
        return;
    }
    // The last level of a difficulty: level 1 of the next one, on its table.
    if (!launch) {
        launch = std::make_shared<GoalGameLaunchData>();
        LastGameInfo::InitNewGame(launch);
    }
    // Odd difficulties use the 12 ft table and the hints exist below 2. So 0 becomes 1 with the
    // big table and hints, 1 becomes 2 with the small table and no hints, and 3 wraps to 0 with
    // the small table and hints again.
    launch->difficulty = launch->difficulty < 3 ? launch->difficulty + 1 : 0;
    launch->level = 0;
    const bool big = launch->difficulty % 2 == 1;
    if (Game::LocationController* location = Game::LocationController::instance())
        location->SetTableSize(big ? Game::LocationController::Table12Ft : Game::LocationController::Table10Ft);
    else
        Managers::Settings::setTableSize(big ? 1 : 0);
    launch->aimingHintsAvailable = launch->difficulty < 2;
    LoadScene(FIRST_QUEST_SCENE, Engine::LoadSceneMode::Single);
}

// The name is taken by value because the routine outlives the call, and a reference could point at
// a caller's string that is gone, or at the current scene name, by the time it resumes.
Engine::Routine SceneLoader::LoadSceneAsync(std::string sceneName, Engine::LoadSceneMode mode) {
    Show(false);
    // Single never uses the engine's own single load, which would drop "Loader" and the room too.
    if (mode == Engine::LoadSceneMode::Single && !_currentScene.empty() &&
        SceneManager::GetSceneByName(_currentScene)) {
        auto unload = SceneManager::UnloadSceneAsync(_currentScene);
        while (unload && !unload->isDone()) {
            LogProgress(unload->progress());
            co_await Engine::NextFrame{};
        }
    }
    auto load = SceneManager::LoadSceneAsync(sceneName, Engine::LoadSceneMode::Additive);
    while (load && !load->isDone()) {
        LogProgress(load->progress());
        co_await Engine::NextFrame{};
    }
    Engine::Scene* scene = SceneManager::GetSceneByName(sceneName);
    // A null operation, a reported failure and a scene that cannot be found all end here. The
    // cover is still lifted, so a failed load does not leave the screen black, and the current
    // scene name is not changed.
    if (!load || load->failed() || !scene) {
        Debug::LogError(fmt::format("SceneLoader: scene \"{}\" failed to load", sceneName));
        Hide();
        co_return;
    }
    Debug::Log("Scene " + sceneName + " is loaded");
    _currentScene = sceneName;
    SceneManager::SetActiveScene(scene);
    Hide();
}

void SceneLoader::ShowLoadingScreen(bool shoowPreloader) {
    if (s_instance) s_instance->Show(shoowPreloader);
}

void SceneLoader::HideLoadingScreen() {
    if (s_instance) s_instance->Hide();
}

void SceneLoader::Show(bool preloader) {
    // A fade still running from the previous load would uncover this one.
    StopRoutine(_fade);
    if (_blackMatte) {
        // The last fade left the matte transparent, so the colour has to be reset before it is
        // shown.
        _blackMatte->setColor(OPAQUE_BLACK);
        _blackMatte->gameObject()->SetActive(true);
    }
    if (_loaderCamera) _loaderCamera->SetActive(true);
    if (_preloader) _preloader->SetActive(preloader);
}

// The camera and preloader go at once, but the matte stays active until Fade finishes. Any earlier
// fade is stopped first, so that two routines never drive the same colour.
void SceneLoader::Hide() {
    if (_loaderCamera) _loaderCamera->SetActive(false);
    if (_preloader) _preloader->SetActive(false);
    StopRoutine(_fade);
    _fade = StartRoutine(Fade());
}

Engine::Routine SceneLoader::Fade() {
    float t = 0.0f;
    while (t < FADE_DURATION) {
        t += Engine::Time::deltaTime();
        // Clamped because the last step usually overshoots: at 0.75 s of 1.5 s k is 0.5 and the
        // matte is half transparent, while at 1.6 s k stays 1 and alpha does not go below 0.
        const float k = std::clamp(t / FADE_DURATION, 0.0f, 1.0f);
        if (_blackMatte) _blackMatte->setColor({0.0f, 0.0f, 0.0f, 1.0f - k});
        co_await Engine::NextFrame{};
    }
    if (_blackMatte) {
        _blackMatte->setColor(CLEAR_BLACK);
        // Deactivated and not just left transparent, so the full-screen image no longer lies over
        // the interface.
        _blackMatte->gameObject()->SetActive(false);
    }
}

}  // namespace Korvu::Loader
