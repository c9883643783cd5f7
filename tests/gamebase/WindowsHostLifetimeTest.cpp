// The windows' host of a running game lives exactly as long as the game, however the game's
// object is freed: a host left installed past its game would outlive what it points into, and no
// handler of the game's is left on the ad events destroyed before it at exit.
#include "TrainingFixture.h"
#include "shell/ads/AdsController.h"
#include "ui/windows/WindowsHost.h"

namespace KorvuTest {
namespace {

using UIControllers::RunningGame;
using UIControllers::WindowsHost;

class WindowsHostLifetimeTest : public TrainingFixture {};

TEST_F(WindowsHostLifetimeTest, GoesWithTheGameEvenWhenItsSceneIsFreedWithoutADestroyCall) {
    const int rewardHandlers = Ads::AdsController::OnRewardedComplete.count();
    const int dismissHandlers = Ads::AdsController::OnRewardedDismissed.count();
    StartTraining();
    ASSERT_EQ(WindowsHost::Get().runningGame(), RunningGame::Training);

    // The scene store freed at once (as at exit or between tests): no OnDestroy runs.
    Engine::SceneManager::Reset();
    EXPECT_EQ(WindowsHost::Get().runningGame(), RunningGame::None);
    EXPECT_EQ(Ads::AdsController::OnRewardedComplete.count(), rewardHandlers);
    EXPECT_EQ(Ads::AdsController::OnRewardedDismissed.count(), dismissHandlers);
}

}  // namespace
}  // namespace KorvuTest
