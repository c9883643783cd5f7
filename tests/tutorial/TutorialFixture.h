#pragma once
// A tutorial level loaded headless from its own file, with the quest levels in the build (so the
// progress has room for a tutorial's record), a fresh data folder, an interface that records what
// the quest game shows, and the player's mouse as the controller reads it: drags that turn the aim,
// the fine-aim wheel, the power pull and the tilt and offset drags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "controller/PlayerController.h"
#include "engine/Input.h"
#include "game/LastGameInfo.h"
#include "game/tutorial/TutorialGameBase.h"
#include "goal/GoalFixture.h"
#include "scenes/TutorialGameScene.h"

namespace KorvuTest {

using Game::TutorialPanel;
using Game::Tutorial::TutorialGameBase;
using Game::Tutorial::TutorialGameScene;

constexpr float kPi = 3.14159265358979f;
constexpr float kRadToDeg = 180.0f / kPi;

class TutorialFixture : public GoalFixture {
protected:
    void SetUp() override {
        GoalFixture::SetUp();
        GoalGameScene::Register();
        TutorialGameScene::Register();
        Managers::Settings::Init();
        Managers::Settings::setTopViewActive(false);
        Player::PlayerProgress::Init();
        Engine::Input::Submit(Engine::InputEvent::MouseMove(pointer));
    }

    // Tutorial level `number` (1..4) on the table of `tableSize`, launched as the tutorial
    // launches it, up to its first aim.
    void StartLevel(int number, int tableSize) {
        ui = GoalUI();
        Engine::Input::Reset();
        pointer = kCorner;
        Engine::Input::Submit(Engine::InputEvent::MouseMove(pointer));
        Managers::Settings::setTableSize(tableSize);
        Game::LastGameInfo::InitNewGame(std::make_shared<Game::TutorialGameLaunchData>(number - 1, true));
        ASSERT_NE(Engine::SceneManager::LoadScene(Game::Tutorial::TutorialSceneName(number)), nullptr);
        backend.RunFrames(1);
        ASSERT_TRUE(WaitLabel("Aiming")) << (game() ? game()->stateLabel() : std::string("no game"));
        ASSERT_NE(tutorial(), nullptr);
        // The aim settles where the level's view puts it.
        backend.RunFrames(30);
    }

    TutorialGameBase* tutorial() const { return dynamic_cast<TutorialGameBase*>(Game::GameBase::instance()); }
    const Game::TutorialGameUIView& panels() const { return tutorial()->tutorialUI(); }
    GameCore::Controllers::PlayerController& controller() const { return *game()->playerController(); }
    // Where the aim is going (the controller's orbit), radians.
    float aimPan() const { return controller().AimingState()->targetPan(); }
    float offArrows() const { return tutorial()->directionArrowsPan() - aimPan(); }

    // One frame of input.
    void Frame(const Engine::InputEvent& e) {
        Engine::Input::Submit(e);
        backend.RunFrames(1);
    }
    void MouseBy(glm::vec2 d) {
        pointer += d;
        Frame(Engine::InputEvent::MouseMove(pointer));
    }
    void Press() { Frame(Engine::InputEvent::MouseDown(0)); }
    void Release() {
        Frame(Engine::InputEvent::MouseUp(0));
        pointer = kCorner;
        Frame(Engine::InputEvent::MouseMove(pointer));
    }

    // A camera drag turning the aim by `radians` (3D view: 0.375 degrees a pixel), in steps of at
    // most 12 pixels.
    void DragAim(float radians) {
        Press();
        DragPixels(-radians * kRadToDeg / 0.375f, 12.0f, [this](float px) { MouseBy({px, 0.0f}); });
        Release();
    }
    // The fine-aim wheel held and turned by `radians` (0.009 degrees a pixel), then held still
    // for `holdSeconds`.
    void WheelAim(float radians, float holdSeconds) {
        Press();
        controller().Preciese();
        DragPixels(radians * kRadToDeg / 0.009f, 100.0f, [this](float px) { MouseBy({0.0f, px}); });
        for (int i = 0; i < static_cast<int>(holdSeconds * 60.0f); ++i) MouseBy({0.0f, 0.0f});
        Release();
    }
    // The power bar pressed and pulled down until the cue stands for `power`, held a moment.
    void PullPower(float power) {
        Press();
        core().cue()->OnDown();
        const float distance = 70.0f + power * 430.0f;
        DragPixels((distance - core().cue()->distance()) / -3.0f, 15.0f, [this](float px) { MouseBy({0.0f, px}); });
        MouseBy({0.0f, 0.0f});
    }
    // Lets the pulled cue go: the strike follows.
    void LetGo() { Frame(Engine::InputEvent::MouseUp(0)); }
    // In the tilt or offset mode: a drag of `pixels` in steps of at most 4 pixels per axis.
    void ModeDrag(glm::vec2 pixels) {
        Press();
        const float longest = std::max(std::fabs(pixels.x), std::fabs(pixels.y));
        const int n = std::max(1, static_cast<int>(std::ceil(longest / 4.0f)));
        for (int i = 0; i < n; ++i) MouseBy(pixels / static_cast<float>(n));
        Release();
    }
    void Key(Engine::Key key, bool down) {
        Frame(down ? Engine::InputEvent::KeyDown(key) : Engine::InputEvent::KeyUp(key));
    }

    // What one pixel of a drag does in the tilt mode (radians) and the offset mode (ball radii).
    static constexpr float kModePixel = 0.1f * 6.0f * kPi / 180.0f;

    static constexpr glm::vec2 kCorner{20.0f, 700.0f};  // away from the cue and the balls
    glm::vec2 pointer = kCorner;

private:
    // Calls `move` with pieces of at most `step` pixels adding up to `total`.
    template <class F>
    static void DragPixels(float total, float step, F move) {
        const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(total) / step)));
        for (int i = 0; i < n; ++i) move(total / static_cast<float>(n));
    }
};

}  // namespace KorvuTest
