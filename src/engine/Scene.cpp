/*
 * Hands out raw pointers to a scene's root objects by index or name, while m_roots keeps ownership
 * of them.
 */
#include "engine/Scene.h"

#include "engine/GameObject.h"

namespace Korvu::Engine {

Scene::Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}

// Roots are destroyed from last to first, an order the vector's own destructor does not promise.
Scene::~Scene() {
    while (!m_roots.empty()) m_roots.pop_back();
}

GameObject* Scene::GetRoot(int index) const {
    if (index < 0 || index >= rootCount()) return nullptr;
    return m_roots[index].get();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(m_roots.size());
    for (auto& r : m_roots) out.push_back(r.get());
    return out;
}

GameObject* Scene::FindRoot(std::string_view name) const {
    for (auto& r : m_roots)
        if (r->name() == name) return r.get();
    return nullptr;
}

}  // namespace Korvu::Engine
