/*
 * Pins down when component callbacks run as objects are created, activated, reparented and
 * destroyed. Probe components append "label:Callback" entries to a shared journal, and the tests
 * compare that journal with an exact sequence. Some callbacks run at once inside the call that
 * causes them, such as Awake in AddComponent, while others wait for backend.RunFrames. Destruction
 * is in two steps: Destroy marks the target, and its last callbacks run during the frame that
 * follows or is under way. Further tests cover tree lookups, layers and the order of shutdown.
 */
#include <functional>

#include "EngineFixture.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"

namespace Korvu::Engine::Testing {
namespace {

using Journal = std::vector<std::string>;

class LifecycleTest : public EngineTest {
protected:
    // Probes are handed the address of this vector, so it has to outlive them.
    Journal journal;
};

TEST_F(LifecycleTest, CallsRunInOrderOverFrames) {
    GameObject* obj = GameObject::Create("A");
    obj->AddComponent<Probe>(&journal, "a");
    // Awake and OnEnable have already run inside AddComponent, before any frame.
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable"}));

    // Start comes once, ahead of the first Update; the second frame adds only Update and
    // LateUpdate.
    backend.RunFrames(2);
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate",
                                "a:Update", "a:LateUpdate"}));

    journal.clear();
    // Nothing is logged at this point. The closing callbacks come with the next frame, and the
    // marked object gets no further Update in it.
    GameObject::Destroy(obj);
    backend.RunFrames(1);
    EXPECT_EQ(journal, (Journal{"a:OnDisable", "a:OnDestroy"}));
}

TEST_F(LifecycleTest, LateUpdateFollowsEveryUpdateOfTheFrame) {
    GameObject::Create("A")->AddComponent<Probe>(&journal, "a");
    GameObject::Create("B")->AddComponent<Probe>(&journal, "b");
    // Drops the Awake and OnEnable entries so that the journal shows the frame alone.
    journal.clear();
    backend.RunFrames(1);
    // Each stage passes over both objects before the next stage begins, so a LateUpdate can rely
    // on the Updates of other objects being done.
    EXPECT_EQ(journal, (Journal{"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate",
                                "b:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("Child", parent);
    // Under an inactive parent not even Awake runs, however many frames pass.
    child->AddComponent<Probe>(&journal, "child");
    backend.RunFrames(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->activeInHierarchy());

    // Activating the parent wakes the child inside SetActive, before the next frame. Start still
    // waits for that frame.
    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"child:Awake", "child:OnEnable"}));
    backend.RunFrames(1);
    EXPECT_EQ(journal.back(), "child:LateUpdate");

    journal.clear();
    // Switching off and on between frames is not merged away: both callbacks run immediately.
    parent->SetActive(false);
    parent->SetActive(true);  // Awake and Start run only once
    backend.RunFrames(1);
    EXPECT_EQ(journal, (Journal{"child:OnDisable", "child:OnEnable", "child:Update",
                                "child:LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButDoesNotRun) {
    GameObject* obj = GameObject::Create("A");
    auto* p = obj->AddComponent<Probe>(&journal, "a");
    // AddComponent has already enabled the probe, so this logs OnDisable. Start is missing from
    // the journal because a disabled behaviour is not started either.
    p->setEnabled(false);
    backend.RunFrames(1);
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "a:OnDisable"}));
    EXPECT_EQ(p->updates, 0);
    p->setEnabled(true);
    backend.RunFrames(1);
    EXPECT_EQ(p->updates, 1);
}

// Destroys another object (or itself) from Update.
class Destroyer : public Behaviour {
public:
    // Runs in the first Update after it is set and is then cleared, so later frames do not repeat
    // it.
    std::function<void()> action;

protected:
    void Update() override {
        if (action) action();
        action = nullptr;
    }
};

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredAndStopsFurtherUpdates) {
    GameObject* killer = GameObject::Create("Killer");
    GameObject* victim = GameObject::Create("Victim");
    GameObject* victimChild = GameObject::Create("Child", victim);
    victim->AddComponent<Probe>(&journal, "victim");
    auto* c = victimChild->AddComponent<Probe>(&journal, "child");
    // These references do not keep their targets alive; they turn null once the target is gone,
    // which a raw pointer could not show.
    ObjectRef<GameObject> ref(victim);
    ObjectRef<Probe> childRef(c);
    // The killer was created first, so its Update comes before those of the victim and the child.
    // Start has by then run for all of them, which is why the journal has Start entries but no
    // Update.
    killer->AddComponent<Destroyer>()->action = [&] {
        GameObject::Destroy(victim);
        EXPECT_TRUE(ref);  // still there until the end of the frame
        // The mark reaches the children at once, although their callbacks come later.
        EXPECT_TRUE(victim->isDestroyPending());
        EXPECT_TRUE(victimChild->isDestroyPending());
    };
    journal.clear();
    backend.RunFrames(1);

    // The whole subtree is disabled before the first OnDestroy runs.
    EXPECT_EQ(journal, (Journal{"victim:Start", "child:Start", "victim:OnDisable", "child:OnDisable",
                                "victim:OnDestroy", "child:OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(ref.get(), nullptr);
    // Runs the loop once more with the destroyed objects gone.
    backend.RunFrames(1);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    GameObject* spawner = GameObject::Create("Spawner");
    spawner->AddComponent<Destroyer>()->action = [&] {
        GameObject::Create("New")->AddComponent<Probe>(&journal, "new");
    };
    // The new object wakes inside the spawner's Update but does not join the passes of the running
    // frame.
    backend.RunFrames(1);
    EXPECT_EQ(journal, (Journal{"new:Awake", "new:OnEnable"}));
    backend.RunFrames(1);
    EXPECT_EQ(journal, (Journal{"new:Awake", "new:OnEnable", "new:Start", "new:Update",
                                "new:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyComponentKeepsObject) {
    GameObject* obj = GameObject::Create("A");
    auto* p = obj->AddComponent<Probe>(&journal, "a");
    // The component was never started, so it goes from OnEnable straight to OnDisable and
    // OnDestroy.
    GameObject::Destroy(p);
    EXPECT_EQ(obj->GetComponent<Probe>(), nullptr);  // pending components are not found
    backend.RunFrames(1);
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnDestroy"}));
    EXPECT_EQ(obj->componentCount(), 0);
    EXPECT_TRUE(obj->activeSelf());
}

TEST_F(LifecycleTest, TreeQueriesAndPaths) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root);
    GameObject* b = GameObject::Create("B", a);
    GameObject* c = GameObject::Create("C", b);
    c->setTag("Goal");
    c->AddComponent<Probe>(&journal, "c");
    GameObject* hidden = GameObject::Create("Hidden", root);
    hidden->AddComponent<Probe>(&journal, "hidden");
    hidden->SetActive(false);

    EXPECT_EQ(root->FindChild("A/B/C"), c);
    EXPECT_EQ(root->FindChild("A/X"), nullptr);
    EXPECT_EQ(root->FindChild("Hidden"), hidden);  // inactive children are found by path
    EXPECT_EQ(GameObject::Find("Root/A/B/C"), c);
    EXPECT_EQ(GameObject::Find("/Root/A"), a);
    EXPECT_EQ(GameObject::Find("B/C"), c);  // a path may start below the roots
    EXPECT_EQ(GameObject::Find("/B/C"), nullptr);
    EXPECT_EQ(GameObject::Find("C"), c);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);  // global search sees active objects only
    EXPECT_EQ(GameObject::FindWithTag("Goal"), c);
    // The plain call skips the probe on the inactive object; passing true includes it.
    EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
    // The search upwards starts with the object itself, not with its parent.
    EXPECT_EQ(c->GetComponentInParent<Probe>(), c->GetComponent<Probe>());

    // Reordering and reparenting keep the tree consistent.
    EXPECT_EQ(hidden->siblingIndex(), 1);
    hidden->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), hidden);
    // Moving a child takes it out of the old parent's list as well as adding it to the new one.
    c->SetParent(root);
    EXPECT_EQ(root->FindChild("C"), c);
    EXPECT_EQ(b->childCount(), 0);
    // C is now a child of Root, so this would close a loop. Root keeps its null parent and the
    // refusal is logged.
    root->SetParent(c);  // a cycle is refused
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_TRUE(Debug::HasLineContaining("own descendant"));
}

TEST_F(LifecycleTest, LayerOutsideRangeIsRefused) {
    GameObject* obj = GameObject::Create("A");
    // 31 is the highest layer accepted. The two calls after it leave the value unchanged and do
    // not clamp it.
    obj->setLayer(31);
    obj->setLayer(32);
    obj->setLayer(-1);
    EXPECT_EQ(obj->layer(), 31);
    EXPECT_TRUE(Debug::HasLineContaining("Layer 32 of object 'A'"));
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* obj = GameObject::Create("A");
    obj->AddComponent<Probe>(&journal, "a");
    // Reparenting works out again whether the object is active in its tree, and the callbacks run
    // within SetParent. A null parent makes it a root again, free of the inactive one.
    obj->SetParent(off);
    EXPECT_EQ(journal.back(), "a:OnDisable");
    obj->SetParent(nullptr);
    EXPECT_EQ(journal.back(), "a:OnEnable");
}

TEST_F(LifecycleTest, ShutdownQuitsThenDestroysEverything) {
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Probe>(&journal, "keeper");
    // The keeper is set apart from the scene's own objects, so it goes last even though it was
    // created first.
    GameObject::DontDestroyOnLoad(keeper);
    GameObject::Create("Plain")->AddComponent<Probe>(&journal, "plain");
    journal.clear();
    Engine::Shutdown();
    // Both probes hear of the quit before anything is torn down, so a quit handler can still reach
    // other objects.
    EXPECT_EQ(journal, (Journal{"plain:OnApplicationQuit", "keeper:OnApplicationQuit", "plain:OnDisable",
                                "plain:OnDestroy", "keeper:OnDisable", "keeper:OnDestroy"}));
    EXPECT_EQ(SceneManager::sceneCount(), 0);
}

}  // namespace
}  // namespace Korvu::Engine::Testing
