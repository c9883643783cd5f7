/*
 * Keeps the loaded scenes in load order and moves each through building, activation and unloading,
 * raising events on the way. A load registers the scene first and then runs its builder, so
 * objects created meanwhile find their scene through CreationTarget. An unload takes the scene out
 * of the list at once but parks it in s_unloaded, which keeps its pointer usable until
 * ReleaseUnloadedScenes. Asynchronous operations wait in a queue, and UpdateAsyncOperations ends
 * each one with the same synchronous load or unload. The persistent scene is held apart from the
 * list, so a Single load leaves it alone.
 */
#include "engine/SceneManager.h"

#include <algorithm>
#include <deque>
#include <exception>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectLifecycle.h"

namespace Korvu::Engine {

Event<Scene&, LoadSceneMode> SceneManager::sceneLoaded;
Event<Scene&> SceneManager::sceneUnloaded;
Event<Scene*, Scene*> SceneManager::activeSceneChanged;

namespace {

std::vector<std::unique_ptr<Scene>> s_scenes;    // loaded, in load order
std::unique_ptr<Scene> s_persistent;
std::vector<std::unique_ptr<Scene>> s_unloaded;  // freed after the frame's destroy phase
// A stack, because a builder may itself load a scene; the innermost one receives new root objects.
std::vector<Scene*> s_building;
Scene* s_active = nullptr;
std::deque<std::shared_ptr<AsyncOperation>> s_operations;
int s_asyncFrames = 3;
uint64_t s_nextHandle = 0;

// The handle stays 0 here; each caller assigns the next one.
Scene* AddScene(const std::string& name, int buildIndex) {
    s_scenes.push_back(std::make_unique<Scene>(name, buildIndex));
    return s_scenes.back().get();
}

// s_active is updated before the event, so handlers that call GetActiveScene already see the new
// scene. Setting the same scene again raises nothing.
void ChangeActive(Scene* scene) {
    if (scene == s_active) return;
    Scene* previous = s_active;
    s_active = scene;
    SceneManager::activeSceneChanged.Invoke(previous, scene);
}

}  // namespace

Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    const SceneBuilder* found = SceneRegistry::BuilderOf(name);
    if (!found) {
        Debug::LogError(fmt::format("Scene '{}' is not in the build; nothing loaded", name));
        return nullptr;
    }
    const SceneBuilder builder = *found;  // the build may change while the scene builds
    // Scenes go from the back, so the active scene can change on the way. With A and B loaded and
    // B active, the handlers see B to A, A to null, then null to the new scene.
    if (mode == LoadSceneMode::Single) {
        while (!s_scenes.empty()) UnloadScene(s_scenes.back().get());
    }
    Scene* scene = AddScene(std::string(name), SceneRegistry::IndexOf(name));
    scene->m_handle = ++s_nextHandle;
    // Happens before the builder runs, so activeSceneChanged handlers get a scene that has no
    // built objects yet.
    if (mode == LoadSceneMode::Single || !s_active) ChangeActive(scene);

    s_building.push_back(scene);
    ObjectLifecycle::BeginConstruction();
    if (builder) {
        // A builder that throws does not cancel the load: the scene keeps what was created so far,
        // and the construction bracket and s_building are still closed below.
        try {
            builder(*scene);
        } catch (const std::exception& e) {
            Debug::LogError(fmt::format("Scene '{}' failed to build: {}", name, e.what()));
        } catch (...) {
            Debug::LogError(fmt::format("Scene '{}' failed to build", name));
        }
    }
    ObjectLifecycle::EndConstruction();  // Awake may still create objects into this scene
    s_building.pop_back();
    // The scene may have been unloaded during construction, or by a sceneLoaded handler, hence the
    // check before the event and again after it. The pointer is still good for that, as s_unloaded
    // holds the scene.
    if (scene->isLoaded()) sceneLoaded.Invoke(*scene, mode);
    return scene->isLoaded() ? scene : nullptr;
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const std::string& name = SceneRegistry::NameAt(buildIndex);
    if (name.empty()) {
        Debug::LogError(fmt::format("Scene with build index {} is not in the build; nothing loaded",
                                    buildIndex));
        return nullptr;
    }
    return LoadScene(name, mode);
}

// Only queues the work. The name is looked up again on activation, so a build changed in between
// can still make the operation fail.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
    if (!SceneRegistry::Contains(name)) {
        Debug::LogError(fmt::format("Scene '{}' is not in the build; nothing loaded", name));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->m_sceneName = std::string(name);
    op->m_mode = mode;
    op->m_framesTotal = s_asyncFrames;
    op->m_framesLeft = s_asyncFrames;
    s_operations.push_back(op);
    return op;
}

bool SceneManager::UnloadScene(std::string_view name) {
    Scene* scene = GetSceneByName(name);
    if (!scene) {
        Debug::LogError(fmt::format("Scene '{}' is not loaded; nothing unloaded", name));
        return false;
    }
    return UnloadScene(scene);
}

// Returns false for null and for a scene not in s_scenes, which includes the persistent one and
// one already unloaded.
bool SceneManager::UnloadScene(Scene* scene) {
    auto it = std::find_if(s_scenes.begin(), s_scenes.end(),
                           [&](const auto& s) { return s.get() == scene; });
    if (!scene || it == s_scenes.end()) return false;
    std::unique_ptr<Scene> owned = std::move(*it);
    s_scenes.erase(it);
    scene->m_loaded = false;
    ObjectLifecycle::QueueDestroyScene(*scene);
    // Ownership is parked before the events below, so their handlers can still use the scene
    // although lookups no longer find it.
    s_unloaded.push_back(std::move(owned));
    // The oldest remaining scene takes over, or null when none is left.
    if (s_active == scene) ChangeActive(s_scenes.empty() ? nullptr : s_scenes.front().get());
    sceneUnloaded.Invoke(*scene);
    return true;
}

// Stores the name, not the scene: if it was unloaded by other means before its turn, the operation
// ends as failed.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    if (!GetSceneByName(name)) {
        Debug::LogError(fmt::format("Scene '{}' is not loaded; nothing unloaded", name));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->m_sceneName = std::string(name);
    op->m_unload = true;
    op->m_framesTotal = s_asyncFrames;
    op->m_framesLeft = s_asyncFrames;
    s_operations.push_back(op);
    return op;
}

// Works on the front operation only, so a load held by allowSceneActivation also holds everything
// queued behind it. The countdown and the final step fall in different calls: with 3 frames, a
// load reports 0.3, 0.6 and 0.9, and the fourth call activates it.
void SceneManager::UpdateAsyncOperations() {
    if (s_operations.empty()) return;
    std::shared_ptr<AsyncOperation> op = s_operations.front();
    if (op->m_framesLeft > 0) {
        --op->m_framesLeft;
        const float loaded = static_cast<float>(op->m_framesTotal - op->m_framesLeft) /
                             static_cast<float>(op->m_framesTotal);
        op->m_progress = op->m_unload ? loaded : 0.9f * loaded;
        // An unload counts up to the full fraction, so its last step is pulled back to 0.9; 1 is
        // reported only once the scene is gone from the list.
        if (op->m_unload && op->m_framesLeft == 0) op->m_progress = 0.9f;
        return;
    }
    if (!op->m_unload && !op->m_allowActivation) return;  // holds at 0.9
    // Popped before the load or unload runs, so operations queued by its handlers line up
    // normally; the local shared_ptr keeps this one alive.
    s_operations.pop_front();
    if (op->m_unload)
        op->m_failed = !UnloadScene(op->m_sceneName);
    else
        op->m_failed = LoadScene(op->m_sceneName, op->m_mode) == nullptr;
    op->m_progress = 1.0f;
    op->m_done = true;
    op->completed.Invoke(*op);
}

void SceneManager::ReleaseUnloadedScenes() {
    if (s_unloaded.empty()) return;
    // Objects can still have been added to a scene after its unload queued the others. They are
    // queued here and processed before the scenes are freed.
    for (auto& scene : s_unloaded)
        if (scene->rootCount() > 0) ObjectLifecycle::QueueDestroyScene(*scene);
    ObjectLifecycle::ProcessDestroyQueue();
    s_unloaded.clear();
}

Scene* SceneManager::GetActiveScene() { return s_active; }

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded() || scene == s_persistent.get()) {
        Debug::LogError("SetActiveScene: the scene is not loaded");
        return false;
    }
    ChangeActive(scene);
    return true;
}

// The same scene can be loaded twice additively; the one loaded first wins.
Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : s_scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) {
    if (index < 0 || index >= static_cast<int>(s_scenes.size())) return nullptr;
    return s_scenes[index].get();
}

int SceneManager::sceneCount() { return static_cast<int>(s_scenes.size()); }

bool SceneManager::IsSceneInBuild(std::string_view name) { return SceneRegistry::Contains(name); }

int SceneManager::sceneCountInBuildSettings() { return SceneRegistry::count(); }

bool SceneManager::MoveGameObjectToScene(GameObject* obj, Scene* scene) {
    if (!obj || !scene || (!scene->isLoaded() && scene != s_persistent.get())) {
        Debug::LogError("MoveGameObjectToScene: no object or the scene is not loaded");
        return false;
    }
    while (obj->m_parent) obj = obj->m_parent;
    // Only roots are owned by a scene, so ownership moves for the topmost parent alone, while
    // every descendant needs its m_scene changed in the walk below.
    Scene* from = obj->m_scene;
    if (from == scene) return true;
    auto it = std::find_if(from->m_roots.begin(), from->m_roots.end(),
                           [&](const auto& r) { return r.get() == obj; });
    if (it == from->m_roots.end()) return false;
    std::unique_ptr<GameObject> owned = std::move(*it);
    from->m_roots.erase(it);
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->m_scene = scene;
        for (auto& c : o->m_children) stack.push_back(c.get());
    }
    scene->m_roots.push_back(std::move(owned));
    return true;
}

Scene* SceneManager::PersistentScene() {
    if (!s_persistent) {
        s_persistent = std::make_unique<Scene>("Persistent", -1);
        s_persistent->m_handle = ++s_nextHandle;
    }
    return s_persistent.get();
}

// The fallback scene joins the loaded list and becomes active, but sceneLoaded is not raised for
// it.
Scene* SceneManager::CreationTarget() {
    if (!s_building.empty()) return s_building.back();
    if (!s_active) {
        Scene* scene = AddScene("Untitled", -1);
        scene->m_handle = ++s_nextHandle;
        ChangeActive(scene);
    }
    return s_active;
}

// The minimum of 1 also keeps the progress division away from zero. Operations already queued keep
// their own count.
void SceneManager::SetAsyncLoadFrames(int frames) { s_asyncFrames = frames < 1 ? 1 : frames; }

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> out;
    out.reserve(s_scenes.size() + 1);
    for (auto& s : s_scenes) out.push_back(s.get());
    if (s_persistent) out.push_back(s_persistent.get());
    return out;
}

// s_nextHandle is left running, so handles are not reused after a reset.
void SceneManager::Reset() {
    s_operations.clear();
    s_building.clear();
    s_active = nullptr;
    s_scenes.clear();
    s_unloaded.clear();
    s_persistent.reset();
    s_asyncFrames = 3;
    // Handlers belong to objects that are gone now.
    sceneLoaded.Clear();
    sceneUnloaded.Clear();
    activeSceneChanged.Clear();
}

}  // namespace Korvu::Engine
