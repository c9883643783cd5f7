/*
 * Checks how scenes are loaded, replaced, unloaded and filled with objects, both at once and over
 * several frames. The fixture registers small builders by name; loading a scene runs its builder,
 * and Awake follows once the tree is complete. Handlers on the load and unload events record scene
 * names so that tests can compare the order. Scene bookkeeping changes within the load call, while
 * the old objects stay allocated until a later frame, so tests hold them through ObjectRef. The
 * registry and the templates are global and are cleared around the tests.
 */
#include "EngineFixture.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"

namespace Korvu::Engine::Testing {
namespace {

// Finds a child's component in Awake: only works if the whole tree exists by then.
class NeedsChild : public Behaviour {
public:
    // Stays null if Awake ran before the child existed, so a non-null value proves the order of
    // construction.
    Behaviour* found = nullptr;
    int awakeFrame = -1;

protected:
    void Awake() override;
};

class Marker : public Behaviour {};

// Defined below Marker because the lookup needs that type to be complete.
void NeedsChild::Awake() { found = GetComponentInChildren<Marker>(); }

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cleared before adding, so the build indices follow the list below: Loader 0, Lobby 1,
        // Game 2.
        SceneRegistry::Clear();
        for (const char* name : {"Loader", "Lobby", "Game"})
            SceneRegistry::Add(name, [name](Scene&) {
                // No scene is passed to Create, yet the object lands in the scene being built,
                // even when an additive load leaves another scene active. The lambda keeps only a
                // pointer to the name, which is enough for a string literal.
                GameObject* root = GameObject::Create(std::string(name) + "Root");
                root->AddComponent<NeedsChild>();
                GameObject::Create("Child", root)->AddComponent<Marker>();
            });
        // Both handlers capture the fixture, so they must not be called after it is gone.
        SceneManager::sceneLoaded.Add([this](Scene& s, LoadSceneMode) { loaded.push_back(s.name()); });
        SceneManager::sceneUnloaded.Add([this](Scene& s) { unloaded.push_back(s.name()); });
    }
    void TearDown() override {
        EngineTest::TearDown();
        SceneRegistry::Clear();
        Templates::Clear();
    }
    std::vector<std::string> loaded, unloaded;
};

TEST_F(SceneTest, SingleReplacesAndAdditiveAdds) {
    Scene* loader = SceneManager::LoadScene("Loader");
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->buildIndex(), 0);
    EXPECT_EQ(SceneManager::GetActiveScene(), loader);
    // Awake ran after the builder, with the child in place.
    EXPECT_NE(loader->FindRoot("LoaderRoot")->GetComponent<NeedsChild>()->found, nullptr);

    Scene* lobby = SceneManager::LoadScene("Lobby", LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene(), loader);  // additive keeps the active scene
    EXPECT_TRUE(SceneManager::SetActiveScene(lobby));
    GameObject* spawned = GameObject::Create("Spawned");
    GameObject* spawnedChild = GameObject::Create("SpawnedChild", spawned);
    EXPECT_EQ(spawned->scene(), lobby);
    // A scene owns whole trees: moving a child takes its root along, so Spawned is then found
    // among the roots of loader.
    EXPECT_TRUE(SceneManager::MoveGameObjectToScene(spawnedChild, loader));
    EXPECT_EQ(spawnedChild->scene(), loader);
    EXPECT_EQ(loader->FindRoot("Spawned"), spawned);

    GameObject* keeper = GameObject::Create("Keeper");
    GameObject::DontDestroyOnLoad(keeper);
    // Becomes false once the object is destroyed, whereas a raw pointer could not be tested after
    // that.
    ObjectRef<GameObject> lobbyRoot(lobby->FindRoot("LobbyRoot"));

    // Removes both loaded scenes at once. Keeper was created in Lobby but has been detached from
    // it, and what holds it does not count as a scene, so the count is 1.
    Scene* game = SceneManager::LoadScene("Game", LoadSceneMode::Single);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene(), game);
    EXPECT_EQ(SceneManager::GetSceneByName("Lobby"), nullptr);
    // Destruction is only pending here, so the object can still be read; the next frame frees it
    // and empties the reference.
    EXPECT_TRUE(lobbyRoot->isDestroyPending());
    backend.RunFrames(1);
    EXPECT_FALSE(lobbyRoot);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Loader", "Lobby", "Game"}));
    // Unload events come in the reverse of the load order.
    EXPECT_EQ(unloaded, (std::vector<std::string>{"Lobby", "Loader"}));
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndLoadsNothing) {
    SceneManager::LoadScene("Loader");
    EXPECT_TRUE(SceneManager::IsSceneInBuild("Lobby"));
    EXPECT_FALSE(SceneManager::IsSceneInBuild("GoalGameLevel_99"));
    EXPECT_EQ(SceneManager::LoadScene("GoalGameLevel_99"), nullptr);
    EXPECT_EQ(SceneManager::LoadSceneAsync("GoalGameLevel_99"), nullptr);
    // Only indices 0 to 2 are registered, so an index out of range is refused just like an unknown
    // name.
    EXPECT_EQ(SceneManager::LoadScene(17), nullptr);
    EXPECT_TRUE(Debug::HasLineContaining("Scene 'GoalGameLevel_99' is not in the build"));
    EXPECT_EQ(SceneManager::sceneCount(), 1);  // the loaded scene stays
    EXPECT_NE(SceneManager::GetSceneByName("Loader"), nullptr);
}

TEST_F(SceneTest, AsyncLoadProgressesOverFramesAndWaitsForActivation) {
    // Loading fills the first 0.9 of the progress in equal steps, here 0.3 a frame. The last 0.1
    // stands for activation.
    SceneManager::SetAsyncLoadFrames(3);
    auto op = SceneManager::LoadSceneAsync("Lobby", LoadSceneMode::Additive);
    ASSERT_NE(op, nullptr);
    op->setAllowSceneActivation(false);
    std::vector<float> progress;
    // Loading is complete after three frames; the two extra ones show that progress holds at 0.9
    // and the scene stays absent.
    for (int i = 0; i < 5; ++i) {
        backend.RunFrames(1);
        progress.push_back(op->progress());
    }
    EXPECT_NEAR(progress[0], 0.3f, 1e-5f);
    EXPECT_NEAR(progress[1], 0.6f, 1e-5f);
    EXPECT_NEAR(progress[4], 0.9f, 1e-5f);  // held until activation is allowed
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetSceneByName("Lobby"), nullptr);

    op->setAllowSceneActivation(true);
    // Permission alone changes nothing until a frame runs; that frame builds the scene and sets
    // progress to 1.
    backend.RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(SceneManager::GetSceneByName("Lobby"), nullptr);

    auto unload = SceneManager::UnloadSceneAsync("Lobby");
    ASSERT_NE(unload, nullptr);
    EXPECT_TRUE(backend.RunUntil([&] { return unload->isDone(); }, 10));
    EXPECT_EQ(SceneManager::GetSceneByName("Lobby"), nullptr);
    EXPECT_EQ(unloaded, (std::vector<std::string>{"Lobby"}));
}

class Loader : public Behaviour {
public:
    std::vector<float> progress;
    bool finished = false;
    // The name is taken by value so that the coroutine frame owns it; a reference to the caller's
    // temporary would dangle after the first wait.
    static Routine Swap(Loader* self, std::string name) {
        auto op = SceneManager::LoadSceneAsync(name, LoadSceneMode::Single);
        while (!op->isDone()) {
            // The first sample is taken inside StartRoutine, before any frame, and is 0. The loop
            // tests isDone first, so 1.0 is never recorded and the last sample is 0.9.
            self->progress.push_back(op->progress());
            co_await NextFrame{};
        }
        self->finished = true;
    }
};

TEST_F(SceneTest, PersistentRoutineSurvivesTheSceneItLoads) {
    SceneManager::LoadScene("Lobby");
    GameObject* obj = GameObject::Create("SceneLoader");
    auto* loader = obj->AddComponent<Loader>();
    // Without this the Single load would destroy the object, its routine would stop with it, and
    // finished would stay false.
    GameObject::DontDestroyOnLoad(obj);
    ObjectRef<GameObject> lobbyRoot(GameObject::Find("LobbyRoot"));
    loader->StartRoutine(Loader::Swap(loader, "Game"));
    EXPECT_TRUE(backend.RunUntil([&] { return loader->finished; }, 20));
    EXPECT_EQ(loader->progress.front(), 0.0f);
    EXPECT_NEAR(loader->progress.back(), 0.9f, 1e-5f);
    EXPECT_FALSE(lobbyRoot);
    EXPECT_NE(GameObject::Find("GameRoot"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
}

TEST_F(SceneTest, TemplatesBuildWholeTreesBeforeAwake) {
    Templates::Register("Prefabs/Thing", [](GameObject& root) {
        // Added before the part exists, yet Awake finds the part, because Awake is held back until
        // the builder returns.
        root.AddComponent<NeedsChild>();
        GameObject::Create("Part", &root)->AddComponent<Marker>();
    });
    GameObject* parent = GameObject::Create("Holder");
    GameObject* thing = Templates::Instantiate("Prefabs/Thing", glm::vec3(1, 2, 3),
                                               glm::quat(1, 0, 0, 0), parent);
    ASSERT_NE(thing, nullptr);
    // The object is named after the last segment of the template path.
    EXPECT_EQ(thing->name(), "Thing");
    EXPECT_EQ(thing->parent(), parent);
    EXPECT_EQ(thing->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(thing->GetComponent<NeedsChild>()->found, thing->FindChild("Part")->GetComponent<Marker>());

    EXPECT_EQ(Templates::Instantiate("Prefabs/Missing"), nullptr);
    EXPECT_TRUE(Debug::HasLineContaining("Template 'Prefabs/Missing' is not registered"));
}

}  // namespace
}  // namespace Korvu::Engine::Testing
