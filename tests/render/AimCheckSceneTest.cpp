// The aim check scene on the headless backend: the room's 12-foot table with the game core racked,
// the cue on the cue ball aimed at the rack's apex with the hint showing, the camera behind the
// ball looking along the aim, and the top camera holding the whole table at any aspect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "scenes/AimCheckScene.h"
#include "Scenes.h"
#include "core/BallsBase.h"
#include "core/Core.h"
#include "cue/BasicHint.h"
#include "cue/CueBase.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/Renderers.h"
#include "game/location/LocationBuilder.h"
#include "game/location/LocationController.h"
#include "game/location/TableGeometry.h"
#include "physics/TableBase.h"
#include "shell/Settings.h"

namespace Korvu::App {
namespace {

using namespace Korvu::Engine;
using GameCore::Core;

constexpr float S = Core::KORVU_WORLD_SCALE;

class AimCheckSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetConsoleEnabled(false);
        Engine::Engine::ResetForTests(7);
        Managers::Settings::ResetToDefaults();
        Screen::SetSize(1280, 720);
        RegisterTemplates();
        RegisterScenes();
    }
    void TearDown() override {
        Engine::Engine::ResetForTests();
        Managers::Settings::setTableSize(0);
        Screen::SetSize(1280, 720);
    }

    void Load(const char* scene) {
        ASSERT_NE(SceneManager::LoadScene(scene), nullptr);
        backend.RunFrames(2);
        for (const LogLine& line : Debug::CapturedLines())
            EXPECT_NE(line.level, LogLevel::Error) << line.text;
        GameObject* game = GameObject::Find(AimCheckScene::kGameObject);
        ASSERT_NE(game, nullptr);
        core = game->GetComponent<Core>();
        ASSERT_NE(core, nullptr);
        ASSERT_TRUE(core->launched());
        aimCamera = GameObject::Find(AimCheckScene::kAimCamera)->GetComponent<Camera>();
        topCamera = GameObject::Find(AimCheckScene::kTopCamera)->GetComponent<Camera>();
    }

    void PressTab() {
        Input::Submit(InputEvent::KeyDown(Key::Tab));
        backend.RunFrames(1);
        Input::Submit(InputEvent::KeyUp(Key::Tab));
        backend.RunFrames(1);
    }

    // The ball nearest the cue ball: the apex of the rack.
    int Apex() const {
        const auto& balls = *core->balls();
        const glm::vec3 c = balls.cueballPositionInKorvuUnits();
        int apex = -1;
        for (int i : balls.ballsOnTable())
            if (i != balls.cueballIndex() &&
                (apex < 0 || glm::length(balls.ball(i).body().position() - c) <
                                 glm::length(balls.ball(apex).body().position() - c)))
                apex = i;
        return apex;
    }

    HeadlessBackend backend;
    HeadlessAudio audio;
    Core* core = nullptr;
    Camera* aimCamera = nullptr;
    Camera* topCamera = nullptr;
};

TEST_F(AimCheckSceneTest, CoreRacksTheTwelveFootTableAndTheCueAimsAtTheApex) {
    Load(AimCheckScene::kName);
    EXPECT_EQ(Managers::Settings::TableSize(), 1);
    EXPECT_GT(core->table()->halfLength(), 1700.0f);  // 12-foot field, about 3569 mm long

    // The room's stand-in balls and its own camera give way to the game.
    GameObject* location = GameObject::Find(Game::Location::kLocationRoot);
    ASSERT_NE(location, nullptr);
    for (const char* balls : {Game::Location::kBalls10ft, Game::Location::kBalls12ft})
        EXPECT_FALSE(location->FindChild(balls)->activeSelf()) << balls;
    EXPECT_FALSE(location->FindChild(Game::Location::kMainCamera)->GetComponent<Camera>()->enabled());

    const auto& balls = *core->balls();
    EXPECT_EQ(balls.ballsOnTable().size(), 16u);
    EXPECT_EQ(balls.cueballIndex(), 0);
    const glm::vec3 cueball = balls.cueballPositionInKorvuUnits();
    EXPECT_LT(cueball.z, 0.0f);  // on the near half, the rack on the far one

    // The cue is shown on the cue ball, up the table, and what its aim meets first is the apex.
    auto& cue = *core->cue();
    EXPECT_TRUE(cue.visible());
    EXPECT_EQ(cue.pivotPosition(), cueball);
    EXPECT_GT(cue.strightForwardDirection().z, 0.99f);
    const int apex = Apex();
    ASSERT_GE(apex, 1);
    EXPECT_EQ(cue.obstacle().ball, apex);
    EXPECT_GT(cue.obstacle().distance, 1000.0f);
    // A cut, not a full hit: the ghost ball stands beside the apex ball's line.
    const glm::vec3 apexPosition = balls.ball(apex).body().position();
    EXPECT_GT(std::abs(cue.obstacle().position.x - apexPosition.x), 20.0f);

    // The hint shows its ghost ball where the aim meets the apex.
    auto* hint = dynamic_cast<GameCore::Hints::BasicHint*>(core->hint());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(core->GetHintMode(), GameCore::Hints::HintMode::X1);
    EXPECT_TRUE(hint->_ghostBall->activeInHierarchy());
    const glm::vec3 ghost = hint->_ghostBall->transform().position();
    EXPECT_LT(glm::length(ghost - cue.obstacle().position * S), 1e-5f);
}

TEST_F(AimCheckSceneTest, AimCameraLooksAlongTheAimFromBehindTheCueBall) {
    Load(AimCheckScene::kName);
    ASSERT_EQ(Camera::main(), aimCamera);
    EXPECT_FALSE(aimCamera->orthographic());
    EXPECT_FALSE(topCamera->enabled());

    const auto& cue = *core->cue();
    const glm::vec3 ball = cue.pivotPosition() * S;
    const glm::vec3 ghost = cue.obstacle().position * S;
    const glm::vec3 onBall = aimCamera->WorldToScreenPoint(ball);
    const glm::vec3 onGhost = aimCamera->WorldToScreenPoint(ghost);
    const glm::vec3 onTip = aimCamera->WorldToScreenPoint(cue.instance().cueTipWorldPositionInKorvuUnits() * S);
    // The aim line runs up the middle of the picture: the cue ball low, the ghost ball far above.
    for (const glm::vec3& p : {onBall, onGhost, onTip}) {
        EXPECT_GT(p.z, 0.0f);
        EXPECT_NEAR(p.x, 640.0f, 1.0f);
    }
    EXPECT_GT(onBall.y, 0.0f);
    EXPECT_LT(onBall.y, 360.0f);
    EXPECT_GT(onGhost.y, onBall.y + 100.0f);
    EXPECT_LT(onGhost.y, 720.0f);
    // The tip sits just behind the ball, below its centre on screen, nearer the camera.
    EXPECT_LT(onTip.y, onBall.y);
    EXPECT_LT(onTip.z, onBall.z);
    EXPECT_LT(glm::length(cue.instance().cueTipWorldPositionInKorvuUnits() - cue.pivotPosition()),
              GameCore::Cue::CueBase::MIN_DISTANCE + 1.0f);
    // Perspective lines keep their width on screen: wider where they are farther away.
    auto* hint = dynamic_cast<GameCore::Hints::BasicHint*>(core->hint());
    ASSERT_NE(hint, nullptr);
    EXPECT_GT(hint->_mainLine->endWidth(), hint->_mainLine->startWidth());
}

TEST_F(AimCheckSceneTest, TopCameraHoldsTheWholeTableAtEveryAspect) {
    Load(AimCheckScene::kTopName);
    ASSERT_EQ(Camera::main(), topCamera);
    EXPECT_TRUE(topCamera->orthographic());
    EXPECT_FALSE(aimCamera->enabled());

    std::string error;
    Game::Location::TableGeometry plan;
    ASSERT_TRUE(Game::Location::TableGeometry::FromTable(*core->table(), plan, error)) << error;
    const float hx = (plan.halfWidth + plan.board) * S, hz = (plan.halfLength + plan.board) * S;
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080), glm::ivec2(1024, 768),
                                  glm::ivec2(720, 1280)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Screen::SetSize(size.x, size.y);
        backend.RunFrames(1);
        // Every outer corner of the rails is on screen, and the table fills the screen one way.
        float reach = 0.0f;
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                const glm::vec3 v = topCamera->WorldToViewportPoint({sx * hx, 0.0f, sz * hz});
                EXPECT_GT(v.x, 0.0f);
                EXPECT_LT(v.x, 1.0f);
                EXPECT_GT(v.y, 0.0f);
                EXPECT_LT(v.y, 1.0f);
                EXPECT_GT(v.z, 0.0f);
                reach = std::max({reach, std::abs(v.x - 0.5f) * 2.0f, std::abs(v.y - 0.5f) * 2.0f});
            }
        EXPECT_GT(reach, 0.95f);
    }
    Screen::SetSize(1280, 720);
    backend.RunFrames(1);

    // The table's length runs across the screen: the cue ball on the left, the rack on the right.
    const auto& balls = *core->balls();
    const glm::vec3 onCueball = topCamera->WorldToScreenPoint(balls.cueballPosition());
    const glm::vec3 onApex = topCamera->WorldToScreenPoint(balls.ball(Apex()).body().position() * S);
    EXPECT_LT(onCueball.x, 640.0f);
    EXPECT_GT(onApex.x, 640.0f);
    EXPECT_NEAR(onCueball.y, 360.0f, 5.0f);
    // The top camera sees the table under the lamp, not the lamp.
    EXPECT_LT(topCamera->transform().position().y, 1.0f);

    // In the top view the hint's lines are twice their base width.
    auto* hint = dynamic_cast<GameCore::Hints::BasicHint*>(core->hint());
    ASSERT_NE(hint, nullptr);
    EXPECT_FLOAT_EQ(hint->_mainLine->startWidth(), 2.0f * hint->_thikness);
}

TEST_F(AimCheckSceneTest, TabSwitchesBetweenTheTwoCameras) {
    Load(AimCheckScene::kName);
    auto* hint = dynamic_cast<GameCore::Hints::BasicHint*>(core->hint());
    ASSERT_NE(hint, nullptr);
    PressTab();
    EXPECT_EQ(Camera::main(), topCamera);
    EXPECT_FLOAT_EQ(hint->_mainLine->startWidth(), 2.0f * hint->_thikness);
    PressTab();
    EXPECT_EQ(Camera::main(), aimCamera);
    EXPECT_GT(hint->_mainLine->endWidth(), hint->_mainLine->startWidth());
}

}  // namespace
}  // namespace Korvu::App
