// The quests window's play button with a stored current level past the build's last level (a
// progress file from a build with more levels): the last level of the build is played.
#include "WindowsFixture.h"

#include <climits>

#include "engine/SceneRegistry.h"
#include "game/LastGameInfo.h"
#include "game/location/LocationBuilder.h"
#include "shell/PlayerProgress.h"
#include "shell/ProgressFile.h"
#include "shell/loader/SceneLoader.h"
#include "ui/windows/lobby/LobbyWindowTemplates.h"

namespace KorvuTest {
namespace {

using Korvu::Game::LastGameInfo;
using Korvu::Loader::SceneLoader;
using Korvu::Managers::Settings;
using Korvu::Player::PlayerProgress;
using Korvu::Player::ProgressData;

// Provides a small build of five quest levels whose scenes hold just a root object, so a launch
// can run from the button to the loaded scene.
class QuestLaunchRangeTest : public WindowsTest {
protected:
    static constexpr int kLevels = 5;

    void SetUp() override {
        WindowsTest::SetUp();
        Korvu::UIControllers::LobbyWindowTemplates::RegisterAll();
        SceneLoader::setCurrentScene("");
        // The registry outlives a single test, so it is emptied here and again in TearDown;
        // otherwise leftover scenes could change which level counts as the last.
        SceneRegistry::Clear();
        for (int n = 1; n <= kLevels; ++n) {
            const std::string name = Settings::QuestLevelSceneName(n);
            // The name is captured by value because the builder is kept and runs later, after this
            // loop variable is gone.
            SceneRegistry::Add(name, [name](Scene&) { GameObject::Create(name + "Root"); });
        }
        SceneLoader::Create();
        std::string error;
        ASSERT_NE(Korvu::Game::Location::BuildLocation(error), nullptr) << error;
        Settings::Init();
        LastGameInfo::InitNewGame(nullptr);
    }
    void TearDown() override {
        SceneLoader::setCurrentScene("");
        LastGameInfo::InitNewGame(nullptr);
        SceneRegistry::Clear();
        WindowsTest::TearDown();
    }
};

TEST_F(QuestLaunchRangeTest, ACurrentLevelPastTheLastPlaysTheLast) {
    // Stored levels count from 0, so 0 to 4 exist and 5 is the first one past the end. INT_MAX
    // would overflow if 1 were added before limiting it.
    for (const int stored : {kLevels, 29, INT_MAX}) {
        SCOPED_TRACE(stored);
        ProgressData progress(kLevels);
        progress.currentLevel = {stored, 0, 0, 0};
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Init runs.
        std::ofstream(PlayerProgress::filePath(), std::ios::binary) << Korvu::Player::ProgressFile::Encode(progress);
        PlayerProgress::Init();
        // The stored value comes back unlimited, so the limit has to be applied at launch.
        ASSERT_EQ(PlayerProgress::GetCurrentLevel(0), stored);
        Settings::setLastQuestDifficulty(0);
        GameObject* w = WindowManager::ShowQuestsWindow();
        backend.RunSeconds(0.7f);
        Tap(w, "Panel/PlayButton");
        const auto launch = LastGameInfo::goalLaunchData();
        ASSERT_NE(launch, nullptr);
        EXPECT_EQ(launch->level, kLevels - 1);
        ASSERT_TRUE(backend.RunUntil([] { return !SceneLoader::instance()->isLoading(); }, 60));
        // Scene names count from 1: level index 4 is scene number 5.
        EXPECT_EQ(SceneLoader::currentScene(), Settings::QuestLevelSceneName(kLevels));
        WindowManager::CloseAllWindows();
        backend.RunFrames(1);
    }
}

}  // namespace
}  // namespace KorvuTest
