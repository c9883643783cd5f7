#pragma once
// A loaded scene: a name, its place in the build and its root objects. Scenes are owned by the
// SceneManager; a Scene pointer stays valid until the end of the frame in which it is unloaded.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Korvu::Engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    int buildIndex() const { return m_buildIndex; }  // -1 for scenes outside the build
    bool isLoaded() const { return m_loaded; }
    uint64_t handle() const { return m_handle; }

    int rootCount() const { return static_cast<int>(m_roots.size()); }
    GameObject* GetRoot(int index) const;
    std::vector<GameObject*> GetRootGameObjects() const;
    GameObject* FindRoot(std::string_view name) const;

private:
    friend class GameObject;
    friend class SceneManager;
    friend class ObjectLifecycle;

    std::string m_name;
    int m_buildIndex;
    bool m_loaded = true;
    uint64_t m_handle = 0;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

}  // namespace Korvu::Engine
