/*
 * Drives the scene loader frame by frame and watches what a load does to the scenes, the black
 * matte, the log and running tweens. The fixture brings up the loader, the room and the lobby
 * directly; each test then asks for a load and, in most cases, runs frames until it is over.
 * Checks placed right after the request cover what has to happen within the call itself, and those
 * after the frames cover the finished load and the fade that follows.
 */
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/Tween.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/Widgets.h"
#include "shell/loader/SceneLoader.h"

namespace KorvuTest {
namespace {

namespace KE = Korvu::Engine;
using Korvu::Loader::SceneLoader;
using KE::LoadSceneMode;
using KE::SceneManager;

// "Loader", the room and the swappable scenes of a run; each swappable scene holds one object of
// its own name, and the builds are counted.
class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        KE::Debug::SetConsoleEnabled(false);
        KE::Engine::ResetForTests(3);
        KE::Debug::ClearCaptured();
        SceneLoader::setCurrentScene("");
        // The single-load test counts on this number of frames. The setting is static, so TearDown
        // puts back 3.
        SceneManager::SetAsyncLoadFrames(4);
        KE::SceneRegistry::Add("Loader", [](KE::Scene&) { SceneLoader::Create(); });
        KE::SceneRegistry::Add("DefaultLocation", [](KE::Scene&) { KE::GameObject::Create("Room"); });
        for (const char* name : {"LobbyScene", "PVEGameScene", "GoalGameLevel_01"}) {
            // The name is copied into a string of its own and the fixture captured by pointer, so
            // that a build at load time adds to this test's counts.
            KE::SceneRegistry::Add(name, [this, name = std::string(name)](KE::Scene&) {
                ++builds[name];
                KE::GameObject::Create(name + "Root");
            });
        }
        // As the start-up sequence leaves it: the lobby loaded at once behind the room.
        ASSERT_NE(SceneManager::LoadScene("Loader", LoadSceneMode::Single), nullptr);
        SceneManager::SetActiveScene(SceneManager::GetSceneByName("Loader"));
        SceneManager::LoadScene("DefaultLocation", LoadSceneMode::Additive);
        SceneManager::LoadScene("LobbyScene", LoadSceneMode::Additive);
        SceneLoader::setCurrentScene("LobbyScene");
        loader = SceneLoader::instance();
        ASSERT_NE(loader, nullptr);
    }
    void TearDown() override {
        KE::Engine::ResetForTests();
        SceneManager::SetAsyncLoadFrames(3);
        SceneLoader::setCurrentScene("");
    }

    static bool Loaded(const std::string& name) { return SceneManager::GetSceneByName(name) != nullptr; }
    float Alpha() const { return loader->blackMatte()->color().a; }
    bool MatteShown() const { return loader->blackMatte()->gameObject()->activeSelf(); }
    bool Loading() const { return loader->isLoading(); }

    // Progress lines logged since the last clear, in order.
    static std::vector<float> ProgressLines() {
        std::vector<float> out;
        for (const KE::LogLine& l : KE::Debug::CapturedLines()) {
            char* end = nullptr;
            const float v = std::strtof(l.text.c_str(), &end);
            // Keeps a line only when all of it reads as one number. "Scene PVEGameScene is loaded"
            // is dropped because nothing could be read from it, and an empty line because the end
            // equals the start.
            if (end && *end == '\0' && end != l.text.c_str()) out.push_back(v);
        }
        return out;
    }

    KE::HeadlessBackend backend;
    SceneLoader* loader = nullptr;
    std::map<std::string, int> builds;
};

TEST_F(LoaderTest, SingleLoadSwapsOnlyTheCurrentSceneBehindAnOpaqueMatte) {
    SceneLoader::LoadScene("PVEGameScene", LoadSceneMode::Single);
    // No frame has run yet: the cover must be up when the call returns, or the scene change could
    // be seen.
    EXPECT_TRUE(MatteShown());
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(loader->loaderCamera()->activeSelf());
    EXPECT_FALSE(loader->preloader()->activeSelf());

    int frames = 0;
    while (Loading() && frames < 60) {
        backend.RunFrames(1);
        ++frames;
        // Skipped on the frame the load ends, when the fade may already have begun.
        if (Loading()) {
            EXPECT_EQ(Alpha(), 1.0f) << frames;  // covered for the whole load
        }
    }
    ASSERT_FALSE(Loading());
    // The load alone is set to take 4 frames, so a higher count leaves room for the unload before
    // it.
    EXPECT_GT(frames, 4);  // spread over frames: the unload, then the load

    EXPECT_TRUE(Loaded("Loader"));
    EXPECT_TRUE(Loaded("DefaultLocation"));
    EXPECT_FALSE(Loaded("LobbyScene"));
    ASSERT_TRUE(Loaded("PVEGameScene"));
    EXPECT_EQ(SceneManager::GetActiveScene(), SceneManager::GetSceneByName("PVEGameScene"));
    EXPECT_EQ(SceneLoader::currentScene(), "PVEGameScene");
    EXPECT_TRUE(KE::Debug::HasLine("Scene PVEGameScene is loaded"));
    EXPECT_EQ(KE::GameObject::Find("LobbySceneRoot"), nullptr);
    EXPECT_NE(KE::GameObject::Find("Room"), nullptr);
    EXPECT_FALSE(loader->loaderCamera()->activeSelf());

    // Unload progress, then load progress, each rising to the end.
    const std::vector<float> progress = ProgressLines();
    ASSERT_GE(progress.size(), 6u);
    EXPECT_EQ(progress.front(), 0.0f);  // logged as the unload starts
    EXPECT_GT(progress.back(), 0.5f);
    EXPECT_LE(progress.back(), 1.0f);
    // A drop in value marks the start of a new run: 0, 0.5, 1, 0, 0.5 has one drop. Exactly one
    // drop therefore means two runs, the unload and the load.
    size_t restarts = 0;
    for (size_t i = 1; i < progress.size(); ++i)
        if (progress[i] < progress[i - 1]) ++restarts;
    EXPECT_EQ(restarts, 1u);
}

TEST_F(LoaderTest, TheMatteFadesOutOverOneAndAHalfSeconds) {
    SceneLoader::LoadScene("PVEGameScene", LoadSceneMode::Single);
    backend.RunUntil([&] { return !Loading(); }, 60);
    ASSERT_FALSE(Loading());
    std::vector<float> alphas;
    while (MatteShown() && alphas.size() < 200) {
        alphas.push_back(Alpha());
        backend.RunFrames(1);
    }
    // 1.5 s of 1/60 s frames, give or take the frame the fade ends in.
    EXPECT_GE(alphas.size(), 89u);
    EXPECT_LE(alphas.size(), 92u);
    for (size_t i = 1; i < alphas.size(); ++i) EXPECT_LT(alphas[i], alphas[i - 1]) << i;
    // 45 frames are 0.75 s, half of the fade, so a linear fade stands at 1 - 45/90 = 0.5. The
    // tolerance of 1/60 is one and a half of its steps of 1/90.
    EXPECT_NEAR(alphas[45], 0.5f, 1.0f / 60.0f);
    EXPECT_FALSE(MatteShown());
    EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(LoaderTest, AdditiveLoadKeepsTheCurrentScene) {
    SceneLoader::LoadScene("GoalGameLevel_01", LoadSceneMode::Additive);
    backend.RunUntil([&] { return !Loading(); }, 60);
    EXPECT_TRUE(Loaded("LobbyScene"));
    EXPECT_TRUE(Loaded("GoalGameLevel_01"));
    EXPECT_EQ(SceneLoader::currentScene(), "GoalGameLevel_01");
}

TEST_F(LoaderTest, RestartLevelBuildsTheCurrentSceneAfresh) {
    SceneLoader::LoadScene("GoalGameLevel_01", LoadSceneMode::Single);
    backend.RunUntil([&] { return !Loading(); }, 60);
    // The reference turns false once its object is destroyed, which is how the test tells a
    // rebuilt scene from one that was kept.
    KE::ObjectRef<KE::GameObject> first = KE::GameObject::Find("GoalGameLevel_01Root");
    ASSERT_TRUE(first);
    ASSERT_EQ(builds["GoalGameLevel_01"], 1);

    SceneLoader::RestartLevel();
    EXPECT_TRUE(MatteShown());
    EXPECT_EQ(Alpha(), 1.0f);
    backend.RunUntil([&] { return !Loading(); }, 60);
    EXPECT_EQ(builds["GoalGameLevel_01"], 2);
    EXPECT_FALSE(first);
    EXPECT_NE(KE::GameObject::Find("GoalGameLevel_01Root"), nullptr);
    EXPECT_EQ(SceneLoader::currentScene(), "GoalGameLevel_01");
    EXPECT_TRUE(Loaded("Loader"));
    EXPECT_TRUE(Loaded("DefaultLocation"));
    EXPECT_EQ(SceneManager::sceneCount(), 3);
}

TEST_F(LoaderTest, ASceneOutsideTheBuildIsLoggedAndTheCurrentSceneRuns) {
    // This tween must outlive the refused request: an accepted load kills tweens at once, so the
    // scene name has to be checked before that happens.
    float value = 0.0f;
    KE::Tween tween = KE::Tweens::To(&value, 1.0f, 5.0f);
    SceneLoader::LoadScene("NoSuchScene", LoadSceneMode::Single);
    EXPECT_TRUE(KE::Debug::HasLineContaining("\"NoSuchScene\" is not in the build"));
    EXPECT_FALSE(Loading());
    EXPECT_FALSE(MatteShown());
    EXPECT_TRUE(tween.isActive());
    // More frames than a load needs here, so one that began in spite of the message would show.
    backend.RunFrames(20);
    EXPECT_TRUE(Loaded("LobbyScene"));
    EXPECT_NE(KE::GameObject::Find("LobbySceneRoot"), nullptr);
    EXPECT_EQ(SceneLoader::currentScene(), "LobbyScene");
}

TEST_F(LoaderTest, ASecondRequestDuringALoadIsIgnored) {
    SceneLoader::LoadScene("PVEGameScene", LoadSceneMode::Single);
    // Two frames are fewer than the load takes, so the next requests fall in the middle of it.
    backend.RunFrames(2);
    ASSERT_TRUE(Loading());
    SceneLoader::LoadScene("GoalGameLevel_01", LoadSceneMode::Single);
    SceneLoader::RestartLevel();
    EXPECT_TRUE(KE::Debug::HasLineContaining("\"GoalGameLevel_01\" asked for while \"PVEGameScene\" is loading"));
    backend.RunUntil([&] { return !Loading(); }, 60);
    // Had the requests been queued and not dropped, they would start in these frames and change
    // the counts below.
    backend.RunFrames(10);
    EXPECT_EQ(builds["PVEGameScene"], 1);
    EXPECT_EQ(builds["GoalGameLevel_01"], 0);
    // The one build is from SetUp; a restart carried out on the lobby would make it 2.
    EXPECT_EQ(builds["LobbyScene"], 1);
    EXPECT_EQ(SceneManager::sceneCount(), 3);
    EXPECT_EQ(SceneLoader::currentScene(), "PVEGameScene");
}

TEST_F(LoaderTest, LoadingKillsEveryRunningTween) {
    float value = 0.0f;
    KE::Tween tween = KE::Tweens::To(&value, 1.0f, 5.0f);
    SceneLoader::LoadScene("PVEGameScene", LoadSceneMode::Single);
    // The tween would run for 5 s and no frame has passed, so only the load call can have ended
    // it.
    EXPECT_FALSE(tween.isActive());
}

TEST_F(LoaderTest, ALoadDuringTheFadeCoversTheScreenUntilItIsDone) {
    SceneLoader::LoadScene("PVEGameScene", LoadSceneMode::Single);
    backend.RunUntil([&] { return !Loading(); }, 60);
    // After 60 of about 90 frames the alpha is near 1 - 60/90 = 0.33.
    backend.RunFrames(60);  // most of the fade
    ASSERT_TRUE(MatteShown());
    ASSERT_LT(Alpha(), 0.5f);

    SceneLoader::LoadScene("LobbyScene", LoadSceneMode::Single);
    EXPECT_EQ(Alpha(), 1.0f);
    while (Loading()) {
        backend.RunFrames(1);
        if (Loading()) {
            EXPECT_TRUE(MatteShown());
            EXPECT_EQ(Alpha(), 1.0f);
        }
    }
    EXPECT_TRUE(Loaded("LobbyScene"));
    EXPECT_FALSE(Loaded("PVEGameScene"));
    // The old fade had about 30 frames left and would be over by now, while a new one is half
    // done. The 50 frames after that bring it to 95, past its end at about 90.
    backend.RunFrames(45);
    EXPECT_TRUE(MatteShown());  // a full fade of its own, not the rest of the old one
    backend.RunFrames(50);
    EXPECT_FALSE(MatteShown());
}

}  // namespace
}  // namespace KorvuTest
