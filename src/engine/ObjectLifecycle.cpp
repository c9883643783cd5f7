/*
 * Takes behaviours from Awake to OnDestroy and puts off freeing objects until the destroy queue is
 * processed. Refresh compares a behaviour's flags with the state it should be in and calls the
 * hooks that close the gap; during construction it parks the behaviour until the outermost
 * EndConstruction. QueueDestroy only marks and lists, and ProcessDestroyQueue runs the last hooks
 * and frees. Hooks are game code that can create, disable or destroy anything, so loops that call
 * them hold weak references or test the flags again before each call.
 */
#include "engine/ObjectLifecycle.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Tween.h"

namespace Korvu::Engine {

namespace {

int s_constructionDepth = 0;
std::vector<ObjectRef<Behaviour>> s_pendingActivation;
std::vector<ObjectRef<GameObject>> s_destroyObjects;
std::vector<ObjectRef<Component>> s_destroyComponents;
std::vector<Behaviour*> s_walk;  // reused by the update walks

// Depth first, each parent before its children, inactive objects included. The raw pointers hold
// only while the tree is not freed, so callers that run hooks turn them into ObjectRefs.
void CollectTree(GameObject& obj, std::vector<GameObject*>& out) {
    out.push_back(&obj);
    for (int i = 0; i < obj.childCount(); ++i) CollectTree(*obj.GetChild(i), out);
}

}  // namespace

// Indexes the live component list, so the callers here use it only to gather behaviours and call
// the hooks afterwards.
template <class F>
void ObjectLifecycle::ForEachBehaviour(GameObject& obj, F&& fn) {
    for (int i = 0; i < obj.componentCount(); ++i)
        if (Behaviour* b = obj.m_components[i]->m_behaviour) fn(*b);
}

// Can be called at any time and repeatedly: with nothing to change it does nothing. Each flag is
// set before its hook runs, so a nested Refresh from inside the hook does not call that hook
// again.
void ObjectLifecycle::Refresh(Behaviour& b) {
    if (b.m_destroyed) return;
    auto shouldRun = [&b] {
        return b.gameObject()->activeInHierarchy() && !b.isDestroyPending();
    };
    if (!b.m_awoken && shouldRun()) {
        if (s_constructionDepth > 0) {
            s_pendingActivation.emplace_back(&b);
            return;
        }
        b.m_awoken = true;
        b.Awake();
        // Awake may have led to this behaviour's own destruction.
        if (b.m_destroyed) return;
    }
    // m_enabled counts only from here on: a disabled behaviour on an active object gets Awake but
    // no OnEnable until it is enabled.
    const bool want = b.m_awoken && b.m_enabled && shouldRun();
    if (want && !b.m_live) {
        if (s_constructionDepth > 0) {
            s_pendingActivation.emplace_back(&b);
            return;
        }
        b.m_live = true;
        b.OnEnable();
    } else if (!want && b.m_live) {
        b.m_live = false;
        Routines::StopAll(&b);
        b.OnDisable();
    }
}

// The tree is listed before any hook runs, so objects added by a hook are not visited here. Weak
// references skip those that a hook destroyed, and each object's behaviours are gathered only when
// its turn comes.
void ObjectLifecycle::RefreshTree(GameObject& obj) {
    std::vector<GameObject*> tree;
    CollectTree(obj, tree);
    std::vector<ObjectRef<GameObject>> refs(tree.begin(), tree.end());
    for (auto& ref : refs) {
        GameObject* o = ref.get();
        if (!o) continue;
        std::vector<ObjectRef<Behaviour>> behaviours;
        ForEachBehaviour(*o, [&](Behaviour& b) { behaviours.emplace_back(&b); });
        for (auto& b : behaviours)
            if (b) Refresh(*b);
    }
}

void ObjectLifecycle::BeginConstruction() { ++s_constructionDepth; }

void ObjectLifecycle::EndConstruction() {
    // Only the outermost call goes on: depth 2 drops to 1 and returns, depth 1 drops to 0 and
    // activates. A surplus call at depth 0 is ignored.
    if (s_constructionDepth == 0 || --s_constructionDepth > 0) return;
    // Work added while these run (Awake creating objects) is handled as it happens.
    auto pending = std::move(s_pendingActivation);
    // A moved-from vector has no promised content, so it is cleared before hooks can add to it
    // again.
    s_pendingActivation.clear();
    for (auto& ref : pending)
        if (Behaviour* b = ref.get()) Refresh(*b);
}

void ObjectLifecycle::QueueDestroy(GameObject& obj) {
    // The flag lets an object into the queue once, however often it is destroyed in a frame.
    if (obj.m_destroyPending) return;
    obj.m_destroyPending = true;
    s_destroyObjects.emplace_back(&obj);
}

void ObjectLifecycle::QueueDestroy(Component& c) {
    if (c.m_destroyPending) return;
    c.m_destroyPending = true;
    s_destroyComponents.emplace_back(&c);
}

void ObjectLifecycle::QueueDestroyScene(Scene& scene) {
    for (auto& root : scene.m_roots) QueueDestroy(*root);
}

void ObjectLifecycle::ProcessDestroyQueue() {
    // OnDisable / OnDestroy may queue more; run until nothing is left.
    while (!s_destroyObjects.empty() || !s_destroyComponents.empty()) {
        auto components = std::move(s_destroyComponents);
        s_destroyComponents.clear();
        for (auto& ref : components)
            if (Component* c = ref.get()) DestroyNow(*c);
        // Taken only after the components are done, so objects queued by their hooks are handled
        // in this same round.
        auto objects = std::move(s_destroyObjects);
        s_destroyObjects.clear();
        // Objects that go together (a whole scene) are all freed only after the last of them had
        // its OnDisable and OnDestroy: what one does on its way out may still reach the others.
        std::vector<std::unique_ptr<GameObject>> doomed;
        // When a parent and its child are both queued, the parent's turn already runs the child's
        // hooks. The child is still alive in `doomed`, so its own turn finds it, but m_destroyed
        // keeps OnDestroy from running twice.
        for (auto& ref : objects)
            if (GameObject* o = ref.get()) DestroyNow(*o, doomed);
        doomed.clear();
    }
}

// A behaviour that was never awoken gets no OnDestroy, but it is still marked destroyed so that
// Refresh leaves it alone.
void ObjectLifecycle::DestroyNow(Component& c) {
    if (Behaviour* b = c.m_behaviour) {
        if (b->m_live) {
            b->m_live = false;
            Routines::StopAll(b);
            b->OnDisable();
        }
        // Repeated because OnDisable may have started new routines.
        Routines::StopAll(b);
        if (b->m_awoken && !b->m_destroyed) {
            b->m_destroyed = true;
            b->OnDestroy();
        }
        b->m_destroyed = true;
    }
    Tweens::KillTarget(&c);
    GameObject* owner = c.gameObject();
    auto& list = owner->m_components;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    // Erasing the owning pointer frees the component, so neither c nor its behaviour may be used
    // after this.
    if (it != list.end()) list.erase(it);
}

void ObjectLifecycle::DestroyNow(GameObject& obj, std::vector<std::unique_ptr<GameObject>>& doomed) {
    std::vector<GameObject*> tree;
    CollectTree(obj, tree);
    std::vector<ObjectRef<GameObject>> refs(tree.begin(), tree.end());
    std::vector<ObjectRef<Behaviour>> behaviours;
    for (GameObject* o : tree) ForEachBehaviour(*o, [&](Behaviour& b) { behaviours.emplace_back(&b); });

    // A pass of its own: every OnDisable in the tree comes before the first OnDestroy.
    for (auto& ref : behaviours) {
        Behaviour* b = ref.get();
        if (!b || !b->m_live) continue;
        b->m_live = false;
        Routines::StopAll(b);
        b->OnDisable();
    }
    for (auto& ref : behaviours) {
        Behaviour* b = ref.get();
        if (!b) continue;
        Routines::StopAll(b);
        if (b->m_awoken && !b->m_destroyed) {
            b->m_destroyed = true;
            b->OnDestroy();
        }
        b->m_destroyed = true;
    }
    // Anything added under the object meanwhile goes with it.
    tree.clear();
    // Behaviours found only by this second listing are marked destroyed without their hooks being
    // called.
    CollectTree(obj, tree);
    for (GameObject* o : tree) {
        Tweens::KillTarget(o);
        Tweens::KillTarget(&o->transform());
        for (int i = 0; i < o->componentCount(); ++i) {
            Component* c = o->GetComponentAt(i);
            if (Behaviour* b = c->m_behaviour) {
                Routines::StopAll(b);
                b->m_live = false;
                b->m_destroyed = true;
            }
            Tweens::KillTarget(c);
        }
    }
    // The owner is the parent's child list, or the scene's root list for an object without a
    // parent.
    auto& list = obj.m_parent ? obj.m_parent->m_children : obj.m_scene->m_roots;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const std::unique_ptr<GameObject>& p) { return p.get() == &obj; });
    if (it != list.end()) {
        // Ownership moves out before the slot is erased; erasing first would free the object while
        // others in the batch still have hooks to run.
        doomed.push_back(std::move(*it));
        list.erase(it);
    }
}

void ObjectLifecycle::CollectRunnable(std::vector<Behaviour*>& out) {
    out.clear();
    std::vector<GameObject*> tree;
    for (Scene* scene : SceneManager::LoadedScenes()) {
        tree.clear();
        for (int i = 0; i < scene->rootCount(); ++i) CollectTree(*scene->GetRoot(i), tree);
        for (GameObject* o : tree)
            ForEachBehaviour(*o, [&](Behaviour& b) {
                if (b.m_live) out.push_back(&b);
            });
    }
}

namespace {
// Objects are only freed in the destroy phase, so pointers gathered for a walk stay valid for
// the walk; these checks catch what earlier calls of the walk changed.
bool Runnable(const Behaviour& b, bool live) { return live && !b.isDestroyPending(); }
}  // namespace

void ObjectLifecycle::RunStartAndUpdate() {
    // Taking the shared buffer leaves s_walk empty, so a nested walk would fill its own list and
    // not overwrite this one. It is handed back at the end to keep its capacity.
    std::vector<Behaviour*> walk = std::move(s_walk);
    CollectRunnable(walk);
    // Every Start of the walk comes before the first Update. A behaviour created by one of these
    // calls is not in the list and waits for the next walk.
    for (Behaviour* b : walk)
        if (Runnable(*b, b->m_live) && !b->m_started) {
            b->m_started = true;
            b->Start();
        }
    for (Behaviour* b : walk)
        if (Runnable(*b, b->m_live) && b->m_started) b->Update();
    s_walk = std::move(walk);
}

void ObjectLifecycle::RunLateUpdate() {
    std::vector<Behaviour*> walk = std::move(s_walk);
    CollectRunnable(walk);
    for (Behaviour* b : walk)
        if (Runnable(*b, b->m_live) && b->m_started) b->LateUpdate();
    s_walk = std::move(walk);
}

// Everyone awake hears OnApplicationQuit, disabled behaviours included, before anything is queued
// for destruction, so these handlers can still reach other objects.
void ObjectLifecycle::QuitAll() {
    std::vector<ObjectRef<Behaviour>> awake;
    std::vector<GameObject*> tree;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (int i = 0; i < scene->rootCount(); ++i) CollectTree(*scene->GetRoot(i), tree);
    for (GameObject* o : tree)
        ForEachBehaviour(*o, [&](Behaviour& b) {
            if (b.m_awoken && !b.m_destroyed) awake.emplace_back(&b);
        });
    for (auto& ref : awake)
        if (Behaviour* b = ref.get()) b->OnApplicationQuit();
    for (Scene* scene : SceneManager::LoadedScenes()) QueueDestroyScene(*scene);
    ProcessDestroyQueue();
}

// Drops the queued work without calling hooks or freeing objects; the lists hold weak references
// and own nothing.
void ObjectLifecycle::Reset() {
    s_constructionDepth = 0;
    s_pendingActivation.clear();
    s_destroyObjects.clear();
    s_destroyComponents.clear();
}

}  // namespace Korvu::Engine
