#pragma once
// Loads scenes from the build by name or index: single (replaces every loaded scene except the
// persistent one) or additive, at once or spread over several frames with progress.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Scene.h"
#include "engine/SceneRegistry.h"

namespace Korvu::Engine {

enum class LoadSceneMode { Single, Additive };

// A scene load or unload in progress. Loads report progress up to 0.9 while loading; with
// allowSceneActivation false they hold there, and on activation the scene is built and progress
// becomes 1 with isDone.
class AsyncOperation {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool allowSceneActivation() const { return m_allowActivation; }
    void setAllowSceneActivation(bool allow) { m_allowActivation = allow; }
    const std::string& sceneName() const { return m_sceneName; }
    bool failed() const { return m_failed; }
    Event<AsyncOperation&> completed;

private:
    friend class SceneManager;
    std::string m_sceneName;
    bool m_unload = false;
    LoadSceneMode m_mode = LoadSceneMode::Single;
    int m_framesLeft = 0;
    int m_framesTotal = 1;
    float m_progress = 0.0f;
    bool m_done = false;
    bool m_failed = false;
    bool m_allowActivation = true;
};

class SceneManager {
public:
    // Returns the loaded scene, or null (logged) when the name is not in the build.
    static Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Null (logged) when the name is not in the build. Operations run one after another.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(
        std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static bool UnloadScene(std::string_view name);
    static bool UnloadScene(Scene* scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);  // loaded scenes only
    static Scene* GetSceneAt(int index);
    static int sceneCount();  // loaded scenes, the persistent one excluded
    static bool IsSceneInBuild(std::string_view name);
    static int sceneCountInBuildSettings();

    // Moves a root object (or the root above `obj`) with its children into a loaded scene.
    static bool MoveGameObjectToScene(GameObject* obj, Scene* scene);

    // The scene that survives every load; created on first use.
    static Scene* PersistentScene();
    // The scene new root objects go to: the one being built, else the active one (created as
    // "Untitled" when nothing is loaded).
    static Scene* CreationTarget();

    // Frames a queued asynchronous load takes before activation (at least 1).
    static void SetAsyncLoadFrames(int frames);

    static Event<Scene&, LoadSceneMode> sceneLoaded;
    static Event<Scene&> sceneUnloaded;
    static Event<Scene*, Scene*> activeSceneChanged;  // previous, new

    // Frame loop: advances the front asynchronous operation.
    static void UpdateAsyncOperations();
    // Frame loop: frees scenes unloaded during the frame (after their objects are gone).
    static void ReleaseUnloadedScenes();
    // Walk helpers for the engine: every loaded scene, persistent last.
    static std::vector<Scene*> LoadedScenes();
    static void Reset();  // drops every scene and operation at once (tests)
};

}  // namespace Korvu::Engine
