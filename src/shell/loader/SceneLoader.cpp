#include "shell/loader/SceneLoader.h"

#include <algorithm>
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
    auto* label = preloaderObj->AddComponent<Engine::Text>();
    label->setText("…");
    label->setColor(glm::vec4(1.0f));
    label->rectTransform().setAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
    label->rectTransform().setPivot({1.0f, 0.0f});
    label->rectTransform().setAnchoredPosition({-40.0f, 40.0f});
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
    if (!s_instance) s_instance = this;
}

void SceneLoader::Start() {
    if (s_instance != this || s_startUpScene.empty()) return;
    RunStartUp(std::exchange(s_startUpScene, std::string()));
}

void SceneLoader::RunStartUp(const std::string& firstScene) {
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

    // No lobby yet: the first scene takes its place, at once and as the current scene.
    if (Engine::Scene* scene = SceneManager::LoadScene(firstScene, Engine::LoadSceneMode::Additive)) {
        _currentScene = firstScene;
        SceneManager::SetActiveScene(scene);
    } else {
        Debug::LogError(fmt::format("SceneLoader: the first scene \"{}\" cannot be loaded", firstScene));
    }
    Audio::MusicManager::StartPlaylist();
    Hide();
    Debug::Log(fmt::format("SceneLoader: start-up done with \"{}\", {:.2f} s into the run", firstScene,
                           Engine::Time::realtimeSinceStartup()));
}

void SceneLoader::OnApplicationQuit() {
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
    Engine::Tweens::KillAll();
    s_instance->_loadingScene = sceneName;
    s_instance->_loading = s_instance->StartRoutine(s_instance->LoadSceneAsync(sceneName, mode));
}

void SceneLoader::RestartLevel() { LoadScene(_currentScene, Engine::LoadSceneMode::Single); }

void SceneLoader::NextLevel() {
    const size_t cut = _currentScene.find('_');
    const std::string digits = cut == std::string::npos ? std::string() : _currentScene.substr(cut + 1);
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) {
        Debug::LogError(fmt::format("SceneLoader: \"{}\" is not a numbered level; no next level", _currentScene));
        return;
    }
    const std::string next = fmt::format("{}{:02}", _currentScene.substr(0, cut + 1), std::stoi(digits) + 1);
    if (!SceneManager::IsSceneInBuild(next)) {
        Debug::LogWarning(fmt::format("SceneLoader: no level after \"{}\" in the build", _currentScene));
        return;
    }
    if (const auto launch = Game::LastGameInfo::goalLaunchData()) ++launch->level;
    LoadScene(next, Engine::LoadSceneMode::Single);
}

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
        _blackMatte->setColor(OPAQUE_BLACK);
        _blackMatte->gameObject()->SetActive(true);
    }
    if (_loaderCamera) _loaderCamera->SetActive(true);
    if (_preloader) _preloader->SetActive(preloader);
}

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
        const float k = std::clamp(t / FADE_DURATION, 0.0f, 1.0f);
        if (_blackMatte) _blackMatte->setColor({0.0f, 0.0f, 0.0f, 1.0f - k});
        co_await Engine::NextFrame{};
    }
    if (_blackMatte) {
        _blackMatte->setColor(CLEAR_BLACK);
        _blackMatte->gameObject()->SetActive(false);
    }
}

}  // namespace Korvu::Loader
