#pragma once
// Engine-internal: the behaviour life cycle, deferred construction, the destroy queue and the
// per-frame update walks. Game code uses GameObject, Behaviour and Templates instead.
#include <memory>
#include <vector>

namespace Korvu::Engine {

class Behaviour;
class Component;
class GameObject;
class Scene;

class ObjectLifecycle {
public:
    // Brings one behaviour to the state its flags ask for: Awake on first activation, OnEnable /
    // OnDisable on changes. While a construction scope is open, Awake and OnEnable wait.
    static void Refresh(Behaviour& b);
    // Refreshes every behaviour of `obj` and its descendants (parents first, components in order).
    static void RefreshTree(GameObject& obj);

    // Objects built between Begin and End get their Awake and OnEnable at End, in creation order.
    static void BeginConstruction();
    static void EndConstruction();

    static void QueueDestroy(GameObject& obj);
    static void QueueDestroy(Component& c);
    static void ProcessDestroyQueue();
    // Scene unload: every root of `scene` queued.
    static void QueueDestroyScene(Scene& scene);

    static void RunStartAndUpdate();
    static void RunLateUpdate();
    // Shutdown: OnApplicationQuit on every awake behaviour, then everything destroyed.
    static void QuitAll();

    // Drops queued work without calling anything (reset).
    static void Reset();

private:
    template <class F> static void ForEachBehaviour(GameObject& obj, F&& fn);
    static void CollectRunnable(std::vector<Behaviour*>& out);
    // Runs the object's OnDisable and OnDestroy and takes it out of its parent into `doomed`.
    static void DestroyNow(GameObject& obj, std::vector<std::unique_ptr<GameObject>>& doomed);
    static void DestroyNow(Component& c);
};

}  // namespace Korvu::Engine
