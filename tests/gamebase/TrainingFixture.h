#pragma once
// The training scene loaded as the player gets it (room, cameras, game object), headless frames,
// input submitted the way a player gives it and an interface that records what the game shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controller/PlayerController.h"
#include "core/BallsBase.h"
#include "core/Core.h"
#include "core/CorePrefabs.h"
#include "cue/CueBase.h"
#include "cue/CuePrefabs.h"
#include "cue/HintPrefabs.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/LastGameInfo.h"
#include "game/base/GameUIView.h"
#include "game/training/TrainingGame.h"
#include "scenes/TrainingGameScene.h"
#include "shell/Settings.h"
#include "support/HeadlessGameStart.h"

namespace KorvuTest {

using namespace Korvu;
using Game::GameBase;
using Game::TrainingGame;

struct RecordingUI : Game::GameUIView {
    std::vector<std::string> calls;
    int timeBacksShown = -1;
    bool timeBackEnabled = false;
    bool lastConfirmButtons = true;
    void Drag() override { calls.push_back("Drag"); }
    void Aiming() override { calls.push_back("Aiming"); }
    void SelectCueball() override { calls.push_back("SelectCueball"); }
    void Tilt(bool confirm) override {
        calls.push_back("Tilt");
        lastConfirmButtons = confirm;
    }
    void Offset(bool confirm) override {
        calls.push_back("Offset");
        lastConfirmButtons = confirm;
    }
    void EditBalls() override { calls.push_back("EditBalls"); }
    void SetTimeBackEnabled(bool enabled) override { timeBackEnabled = enabled; }
    void SetTimeBacksCount(int count) override { timeBacksShown = count; }
};

class TrainingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetForHeadlessGame(7);
        Game::TrainingGameScene::Register();
        Game::TrainingGameScene::SetInterface(&ui);
        Game::LastGameInfo::InitNewGame(std::make_shared<Game::TrainingGameLaunchData>(true));
    }

    void TearDown() override {
        Game::TrainingGameScene::SetInterface(nullptr);
        Engine::SceneManager::Reset();
        Engine::Engine::ResetForTests();
        Engine::SceneRegistry::Clear();
        Engine::Input::Reset();
    }

    // Loads the scene and runs until the player places the cue ball for the break.
    void StartTraining() {
        stops = 0;
        ui = RecordingUI();
        ASSERT_NE(Engine::SceneManager::LoadScene(Game::TrainingGameScene::kName), nullptr);
        ASSERT_TRUE(backend.RunUntil([this] { return game() && game()->stateLabel() == "Drag"; }, 600))
            << (game() ? game()->stateLabel() : std::string("no game"));
        ASSERT_TRUE(game()->started());
        game()->core()->OnPhysicStoppedAction.Add([this] { ++stops; });
    }

    TrainingGame* game() const { return dynamic_cast<TrainingGame*>(GameBase::instance()); }
    GameCore::Core& core() const { return *game()->core(); }
    GameCore::Balls::BallsBase& balls() const { return *core().balls(); }
    GameCore::Controllers::PlayerController& controller() const { return *game()->playerController(); }

    bool WaitLabel(const char* label, int frames = 600) {
        return backend.RunUntil([&] { return game() && game()->stateLabel() == label; }, frames);
    }

    void Frame(const Engine::InputEvent& e) {
        Engine::Input::Submit(e);
        backend.RunFrames(1);
    }
    void Key(Engine::Key key) {
        Frame(Engine::InputEvent::KeyDown(key));
        Frame(Engine::InputEvent::KeyUp(key));
    }

    // Presses and lifts the mouse over ball `index` as the main camera shows it.
    void TapBall(int index) {
        Engine::Camera* camera = Engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const glm::vec3 world = balls().ball(index).body().position() * GameCore::Core::KORVU_WORLD_SCALE;
        pointer = glm::vec2(camera->WorldToScreenPoint(world));
        Frame(Engine::InputEvent::MouseMove(pointer));
        Frame(Engine::InputEvent::MouseDown(0));
        Frame(Engine::InputEvent::MouseUp(0));
    }

    // Places the cue ball where the break put it and waits for the aim behind it.
    void ConfirmBreakPlacement() {
        TapBall(balls().cueballIndex());
        ASSERT_TRUE(WaitLabel("Aiming")) << game()->stateLabel();
    }

    // Pulls the cue back `mm` with the mouse (3 mm per pixel) and lets go.
    void PullAndRelease(float mm) {
        pointer = {20.0f, 700.0f};
        Frame(Engine::InputEvent::MouseMove(pointer));
        Frame(Engine::InputEvent::MouseDown(0));
        core().cue()->OnDown();  // the cue (or its power control) was pressed
        pointer.y -= mm / 3.0f;
        Frame(Engine::InputEvent::MouseMove(pointer));
        Frame(Engine::InputEvent::MouseUp(0));
    }

    // A strike of `mm` pull-back, then frames until the next shot is being aimed or chosen.
    void ShootAndWait(float mm, const char* nextLabel = "Aiming") {
        const int before = stops;
        PullAndRelease(mm);
        ASSERT_TRUE(backend.RunUntil([&] { return core().action(); }, 120)) << "no strike";
        ASSERT_TRUE(backend.RunUntil([&] { return stops > before && game()->stateLabel() == nextLabel; }, 60 * 90))
            << game()->stateLabel();
    }

    std::vector<glm::vec3> Positions() const {
        std::vector<glm::vec3> out;
        for (int i = 0; i < balls().count(); ++i) out.push_back(balls().ball(i).body().position());
        return out;
    }

    Engine::HeadlessBackend backend;
    Engine::HeadlessAudio audio;
    RecordingUI ui;
    int stops = 0;
    glm::vec2 pointer{20.0f, 700.0f};
};

}  // namespace KorvuTest
