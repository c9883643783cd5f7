#include <memory>
#include <vector>

#include "AudioFixture.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "game/location/LocationController.h"
#include "engine/render/QualityLevels.h"
#include "shell/quality/QualityManager.h"
#include "support/StandInGame.h"

namespace KorvuTest {
namespace {

namespace KE = Korvu::Engine;
using Korvu::Game::LocationController;
using Korvu::Managers::QualityManager;

class QualityTest : public AudioFixture {
protected:
    void SetUp() override {
        // The base SetUp resets the engine, and a reset drops the location, so it has to run
        // before these objects are created.
        AudioFixture::SetUp();
        probe = KE::GameObject::Create("ReflectionProbe");
        LocationController::Setup setup;
        setup.reflectionProbes = {probe};
        KE::GameObject::Create("Location")->AddComponent<LocationController>(std::move(setup));
        game = std::make_unique<StandInGame>();
        KE::Application::SetQualityLevel(3);
    }
    void TearDown() override {
        game.reset();
        AudioFixture::TearDown();
    }

    KE::GameObject* probe = nullptr;
    std::unique_ptr<StandInGame> game;
};

TEST_F(QualityTest, QualityPicksTheLobbyOrGameLevelAndTheReflections) {
    struct Case {
        int quality;
        bool playing;
        int level;
        bool reflections;
    };
    // A game in play adds 3 to the level: quality 1 gives level 1 in the lobby and 4 in play. The
    // probe depends on the quality alone and is off just at 0.
    const std::vector<Case> cases = {
        {0, false, 0, false}, {1, false, 1, true}, {2, false, 2, true},
        {0, true, 3, false},  {1, true, 4, true},  {2, true, 5, true},
    };
    for (const Case& c : cases) {
        game->SetPresent(c.playing);
        QualityManager::SetQuality(c.quality);
        EXPECT_EQ(KE::Application::qualityLevel(), c.level) << c.quality << " " << c.playing;
        EXPECT_EQ(probe->activeSelf(), c.reflections) << c.quality << " " << c.playing;
    }
}

TEST_F(QualityTest, ValuesOutsideTheSelectorChangeNothing) {
    QualityManager::SetQuality(2);
    for (int quality : {3, -1, 7}) {
        QualityManager::SetQuality(quality);
        EXPECT_EQ(KE::Application::qualityLevel(), 2) << quality;
        EXPECT_TRUE(probe->activeSelf()) << quality;
    }
    // The loop above started with the probe on, so it could not show an outside value switching it
    // on. This repeats the check from the off state.
    QualityManager::SetQuality(0);
    QualityManager::SetQuality(3);
    EXPECT_FALSE(probe->activeSelf());
}

TEST_F(QualityTest, LobbyHighThenAGameStartRaisesTheEngineLevel) {
    QualityManager::SetQuality(2);
    EXPECT_EQ(KE::Application::qualityLevel(), 2);
    game->SetPresent(true);
    // The same value is set twice on purpose: 2 now has to give level 5, so SetQuality must not
    // skip a choice that equals the last one.
    QualityManager::SetQuality(2);
    EXPECT_EQ(KE::Application::qualityLevel(), 5);
}

TEST_F(QualityTest, EachLevelPublishesWhatItDraws) {
    struct Case {
        int level;
        int msaa;
        bool shadows;
        int reflections;
        float scale;
    };
    // Levels 3 to 5 repeat the values of 0 to 2. Levels out of range take the nearest end: -2
    // reads like 0 and 9 like 5.
    const std::vector<Case> cases = {
        {0, 0, false, 0, 0.75f}, {1, 2, true, 1, 1.0f}, {2, 4, true, 2, 1.0f},
        {3, 0, false, 0, 0.75f}, {4, 2, true, 1, 1.0f}, {5, 4, true, 2, 1.0f},
        {-2, 0, false, 0, 0.75f}, {9, 4, true, 2, 1.0f},
    };
    for (const Case& c : cases) {
        const KE::QualitySettings& s = KE::QualitySettingsForLevel(c.level);
        EXPECT_EQ(s.msaaSamples, c.msaa) << c.level;
        EXPECT_EQ(s.shadows, c.shadows) << c.level;
        EXPECT_EQ(s.reflectionDetail, c.reflections) << c.level;
        EXPECT_EQ(s.resolutionScale, c.scale) << c.level;
    }
    // The current record follows the level the manager applies.
    game->SetPresent(true);
    QualityManager::SetQuality(0);
    // Quality 0 in play is level 3, whose values equal those of level 0, so the addresses are
    // compared to tell the two records apart.
    EXPECT_EQ(&KE::CurrentQualitySettings(), &KE::QualitySettingsForLevel(3));
    QualityManager::SetQuality(2);
    EXPECT_EQ(KE::CurrentQualitySettings().msaaSamples, 4);
}

TEST_F(QualityTest, WithoutARoomOnlyTheEngineLevelChanges) {
    KE::Engine::ResetForTests();
    ASSERT_EQ(LocationController::instance(), nullptr);
    QualityManager::SetQuality(1);
    EXPECT_EQ(KE::Application::qualityLevel(), 1);
}

}  // namespace
}  // namespace KorvuTest
