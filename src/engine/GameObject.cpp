/*
 * Maintains the tree of game objects and the searches over it. Each linked object is owned by
 * exactly one list, its parent's m_children or its scene's m_roots, while m_parent and m_scene are
 * plain back pointers that have to agree with that list. Create, SetParent and SetSiblingIndex are
 * where ownership enters or moves. Changes of the effective active state and requests to destroy
 * are passed to ObjectLifecycle, and the global searches walk the roots of the loaded scenes.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/ObjectLifecycle.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace Korvu::Engine {

namespace {

using Owned = std::unique_ptr<GameObject>;


// Takes `obj` out of `list`, keeping the order of the others.
Owned TakeOut(std::vector<Owned>& list, const GameObject* obj) {
    auto it = std::find_if(list.begin(), list.end(), [&](const Owned& o) { return o.get() == obj; });
    if (it == list.end()) return nullptr;
    // Moved out before the erase, which would otherwise destroy the object along with its slot.
    Owned owned = std::move(*it);
    list.erase(it);
    return owned;
}

// Writes through `assign` because SetParent's lambda, being inside a member function, has access
// to m_scene. The whole subtree must change together, since children carry their own scene
// pointer.
void SetSceneRecursive(GameObject& obj, Scene* scene, void (*assign)(GameObject&, Scene*)) {
    assign(obj, scene);
    for (int i = 0; i < obj.childCount(); ++i) SetSceneRecursive(*obj.GetChild(i), scene, assign);
}

// Tests the object before its descendants, in child order. With activeOnly an inactive object
// hides its whole subtree.
GameObject* FindInTree(GameObject& obj, std::string_view name, bool activeOnly) {
    if (activeOnly && !obj.activeSelf()) return nullptr;
    if (obj.name() == name) return &obj;
    for (int i = 0; i < obj.childCount(); ++i)
        if (GameObject* found = FindInTree(*obj.GetChild(i), name, activeOnly)) return found;
    return nullptr;
}

void CollectTagged(GameObject& obj, std::string_view tag, std::vector<GameObject*>& out) {
    // Checking activeSelf is enough: the walk starts at a root and stops at the first inactive
    // object, so whatever it reaches is active in the hierarchy.
    if (!obj.activeSelf()) return;
    if (obj.CompareTag(tag)) out.push_back(&obj);
    for (int i = 0; i < obj.childCount(); ++i) CollectTagged(*obj.GetChild(i), tag, out);
}

}  // namespace

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}

// Both lists are emptied from the back, so the last added goes first.
GameObject::~GameObject() {
    // Components first (they may look at their object while going), then children.
    while (!m_components.empty()) m_components.pop_back();
    while (!m_children.empty()) m_children.pop_back();
}

// The returned pointer is borrowed; the tree owns the object. It is added last among its siblings,
// in the parent's scene or, without a parent, in the scene that CreationTarget names.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
    Owned owned(new GameObject(std::move(name)));
    GameObject* raw = owned.get();
    if (parent) {
        raw->m_scene = parent->m_scene;
        raw->m_parent = parent;
        parent->m_children.push_back(std::move(owned));
    } else {
        Scene* scene = SceneManager::CreationTarget();
        raw->m_scene = scene;
        scene->m_roots.push_back(std::move(owned));
    }
    return raw;
}

// Only queues the object, which stays in the tree for now; isDestroyPending is the test for
// callers that must skip it.
void GameObject::Destroy(GameObject* obj) {
    if (obj) ObjectLifecycle::QueueDestroy(*obj);
}

void GameObject::Destroy(Component* component) {
    if (component) ObjectLifecycle::QueueDestroy(*component);
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
    if (obj) SceneManager::MoveGameObjectToScene(obj, SceneManager::PersistentScene());
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    const std::vector<Scene*> scenes = SceneManager::LoadedScenes();
    // "Door" matches at any depth, "/Door" only a root, and "House/Door" is tried from the roots
    // first and then from objects further down.
    const bool rooted = nameOrPath.front() == '/';
    if (rooted) nameOrPath.remove_prefix(1);
    const size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (Scene* scene : scenes)
            for (int i = 0; i < scene->rootCount(); ++i) {
                GameObject* root = scene->GetRoot(i);
                if (rooted) {
                    if (root->activeSelf() && root->name() == nameOrPath) return root;
                } else if (GameObject* found = FindInTree(*root, nameOrPath, true)) {
                    return found;
                }
            }
        return nullptr;
    }
    // "A/B/C" splits into "A", which the start object must be called, and "B/C", which FindChild
    // resolves below it.
    const std::string_view first = nameOrPath.substr(0, slash);
    const std::string_view rest = nameOrPath.substr(slash + 1);
    auto tryFrom = [&](GameObject* start) -> GameObject* {
        if (!start->activeInHierarchy() || start->name() != first) return nullptr;
        GameObject* found = start->FindChild(rest);
        // FindChild ignores active state, so the result is checked here; an inactive match counts
        // as none and the search moves on.
        return found && found->activeInHierarchy() ? found : nullptr;
    };
    for (Scene* scene : scenes)
        for (int i = 0; i < scene->rootCount(); ++i)
            if (GameObject* found = tryFrom(scene->GetRoot(i))) return found;
    if (rooted) return nullptr;
    // A path that starts below the roots.
    std::vector<GameObject*> stack;
    for (Scene* scene : scenes) {
        for (int i = 0; i < scene->rootCount(); ++i) {
            stack.assign(1, scene->GetRoot(i));
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                if (!o->activeSelf()) continue;
                // Roots were already tried above, so only objects with a parent are tested.
                if (o->parent() && tryFrom(o)) return tryFrom(o);
                // Pushed in reverse so that the first child is popped first, which gives the same
                // parent-first order as FindInTree.
                for (int c = o->childCount() - 1; c >= 0; --c) stack.push_back(o->GetChild(c));
            }
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (int i = 0; i < scene->rootCount(); ++i) CollectTagged(*scene->GetRoot(i), tag, out);
    return out;
}

// The range matches the bits of a 32-bit layer mask. A bad value leaves the old layer in place,
// and children keep their own layer.
void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogError(fmt::format("Layer {} of object '{}' is outside 0..31", layer, m_name));
        return;
    }
    m_layer = layer;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->m_parent)
        if (!o->m_activeSelf) return false;
    return true;
}

// An object below a queued ancestor counts as pending too, because destroying the ancestor
// destroys its children.
bool GameObject::isDestroyPending() const {
    for (const GameObject* o = this; o; o = o->m_parent)
        if (o->m_destroyPending) return true;
    return false;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    // Under an inactive parent the effective state does not change, so only the flag is stored; it
    // takes effect once the parents become active.
    if (!m_parent || m_parent->activeInHierarchy()) ObjectLifecycle::RefreshTree(*this);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children[index].get();
}

int GameObject::siblingIndex() const {
    const auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    Owned owned = TakeOut(list, this);
    if (!owned) return;
    // The index refers to the list without this object. In [A, B, C], moving A to 1 first leaves
    // [B, C] and then gives [B, A, C].
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(owned));
}

void GameObject::SetAsLastSibling() {
    auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    // The size still counts this object, so it is one too large after the removal; the clamp in
    // SetSiblingIndex brings it back to the end.
    SetSiblingIndex(static_cast<int>(list.size()));
}

// An object counts as a child of itself. SetParent relies on this to refuse an object as its own
// parent.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->m_parent)
        if (o == ancestor) return true;
    return false;
}

// Follows the path one part at a time, taking the first child with a matching name and never going
// back to try a later one of the same name. ".." steps up and fails at a root.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        if (part == "..") {
            next = node->m_parent;
        } else if (!part.empty()) {
            for (auto& child : node->m_children)
                if (child->m_name == part) {
                    next = child.get();
                    break;
                }
        } else {
            next = node;  // "A//B" and a trailing '/'
        }
        if (!next) return nullptr;
        node = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    // An empty path, or one that leads back to the start such as "Arm/..", gives null.
    return node == this ? nullptr : const_cast<GameObject*>(node);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError(fmt::format("Cannot parent '{}' under its own descendant '{}'", m_name,
                                    parent->m_name));
        return;
    }
    // World values and the active state are read while the old parent is still linked, since the
    // relinking below changes what they are derived from.
    const glm::vec3 worldPos = m_transform.position();
    const glm::quat worldRot = m_transform.rotation();
    const glm::vec3 worldScale = m_transform.lossyScale();
    const bool wasActive = activeInHierarchy();

    Owned owned = TakeOut(m_parent ? m_parent->m_children : m_scene->m_roots, this);
    if (!owned) return;
    // An object that loses its parent becomes a root of the scene it is already in.
    Scene* scene = parent ? parent->m_scene : m_scene;
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(std::move(owned));
    else
        scene->m_roots.push_back(std::move(owned));
    if (scene != m_scene)
        SetSceneRecursive(*this, scene, [](GameObject& o, Scene* s) { o.m_scene = s; });

    // When false, the local values stay as they are, so the object moves in the world along with
    // its new parent.
    if (worldPositionStays) {
        Transform* pt = parent ? &parent->m_transform : nullptr;
        if (pt) {
            m_transform.setLocalPosition(pt->InverseTransformPoint(worldPos));
            m_transform.setLocalRotation(glm::normalize(glm::inverse(pt->rotation()) * worldRot));
            glm::vec3 ps = pt->lossyScale();
            // A world scale of 3 under a parent scale of 2 gives a local scale of 1.5. On an axis
            // where the parent's scale is 0 the world value is kept, which avoids dividing by
            // zero.
            auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
            m_transform.setLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y),
                                       div(worldScale.z, ps.z)});
        } else {
            m_transform.setLocalPosition(worldPos);
            m_transform.setLocalRotation(worldRot);
            m_transform.setLocalScale(worldScale);
        }
    }
    // Done last, when parent, scene and transform are all final, so that callbacks triggered by
    // the refresh see the finished move.
    if (wasActive != activeInHierarchy()) ObjectLifecycle::RefreshTree(*this);
}

// Takes ownership of a component, which must not be null. The back pointer, the cached Behaviour
// cast and the list entry are set before Refresh, so code it runs can already reach the object and
// find the component on it.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_gameObject = this;
    raw->m_behaviour = dynamic_cast<Behaviour*>(raw);
    m_components.push_back(std::move(component));
    if (raw->m_behaviour) ObjectLifecycle::Refresh(*raw->m_behaviour);
}

}  // namespace Korvu::Engine
