/*
 * Every test gets its own engine, table and controller, steers the controller through plain fields
 * of the scripted views and reads back what it reported to them. Input goes from a helper into the
 * engine's queue and is taken up by the frame the helper then runs, so each Press or MouseTo costs
 * one frame. The mouse and finger 0 share one stored pointer position, from which relative moves
 * are measured. Input, platform flag and screen size are process-wide, so they are set before the
 * table starts.
 */
#pragma once
// A game core on the 10-foot table whose controller factory makes the real player controller,
// with a scripted game and interface, headless frames and input submitted the way a player
// gives it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/TableFixture.h"
#include "controller/PlayerController.h"
#include "core/BallsBase.h"
#include "core/Core.h"
#include "core/CorePrefabs.h"
#include "cue/CueBase.h"
#include "cue/CuePrefabs.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/headless/HeadlessBackend.h"
#include "physics/TableBase.h"
#include "shell/Settings.h"

namespace KorvuTest {

using namespace Korvu;
using GameCore::Controllers::ControllerBaseState;
using GameCore::Controllers::ControllerTutorialView;
using GameCore::Controllers::PlayerController;

constexpr float kPi = 3.14159265358979f;
// Degrees to radians: 23 * kDeg is about 0.401.
constexpr float kDeg = kPi / 180.0f;

struct ScriptedGame : GameCore::Controllers::ControllerGameView {
    bool topView = false;
    Engine::Camera* top = nullptr;
    ControllerTutorialView* tutorialLevel = nullptr;
    std::vector<float> hits;
    bool topViewIsActive() const override { return topView; }
    Engine::Camera* cameraTop() const override { return top; }
    void Hit(float power) override { hits.push_back(power); }
    ControllerTutorialView* tutorial() override { return tutorialLevel; }
};

// The wheel offset adds up over calls, while tilt and power keep the last value given. Their -1
// start lets a test tell "never set" from a real zero.
struct ScriptedInterface : GameCore::Controllers::ControllerInterfaceView {
    bool blocked = false;
    float wheel = 0.0f;
    float tiltDegrees = -1.0f;
    float power = -1.0f;
    bool blockedOverlay() const override { return blocked; }
    void SetPrecieseWheelOffset(float dy) override { wheel += dy; }
    void SetTiltAngle(float degrees) override { tiltDegrees = degrees; }
    void SetPowerValue(float p) override { power = p; }
};

class ControllerFixture : public ::testing::Test {
protected:
    static constexpr float R = 34.0f;

    void SetUp() override {
        Engine::Input::Reset();
        Engine::Application::SetMobilePlatform(false);
        Engine::Screen::SetSize(1280, 720);
        HeadlessTable t =
            StartHeadlessTable(7, [](const HeadlessTable&, GameCore::CoreEnvironment& env) {
                PlayerController::Install(env);
            });
        cameraObject = t.cameraObject;
        camera = t.camera;
        game = t.game;
        core = t.core;
        // A fatal failure here makes gtest skip the test body, so tests may use core and
        // controller without checking them for null.
        ASSERT_TRUE(core) << t.error;
        controller = dynamic_cast<PlayerController*>(core->playerController());
        ASSERT_NE(controller, nullptr);
        controller->SetGameView(&scriptedGame);
        controller->SetInterfaceView(&ui);
        L = core->table()->length();
        // The starting position is submitted and consumed before the first test frame, so the
        // input already agrees with the pointer that MouseBy adds to.
        Engine::Input::Submit(Engine::InputEvent::MouseMove(pointer));
        Engine::Input::Update();
    }

    void TearDown() override {
        Engine::Engine::ResetForTests();
        Engine::Input::Reset();
        Engine::Application::SetMobilePlatform(false);
    }

    GameCore::Cue::CueBase& cue() { return *core->cue(); }

    // stateEntered() stays false while the camera is still travelling, so this is true only on
    // arrival.
    bool Entered(ControllerBaseState* state) const {
        return controller->currentState() == state && state->stateEntered();
    }

    // The overview, arrived.
    void EnterAround() {
        // An ASSERT inside a helper returns from the helper alone; the test that called it carries
        // on after a timeout.
        controller->Around([this] { ++aroundArrivals; });
        ASSERT_TRUE(backend.RunUntil([this] { return Entered(controller->AroundState()); }, 300));
    }

    // Aiming at `ball` with the cue shown.
    void EnterAiming(int ball = 0) {
        // Waits for the label rather than Entered(): the aiming state counts as entered once the
        // camera arrives, while the label still reads "To Aiming" until the cue has slid in.
        controller->MoveToBall(ball, nullptr);
        ASSERT_TRUE(backend.RunUntil([this] { return controller->stateLabel() == "Aiming"; }, 300));
    }

    // Frames enough for the orbit to close every difference.
    void Settle() { backend.RunFrames(90); }

    // One frame of input.
    void Frame(const Engine::InputEvent& e) {
        // Events submitted without this helper join the next frame, which is how a test moves two
        // fingers at once.
        Engine::Input::Submit(e);
        backend.RunFrames(1);
    }
    void MouseTo(glm::vec2 p) {
        pointer = p;
        Frame(Engine::InputEvent::MouseMove(p));
    }
    void MouseBy(glm::vec2 d) { MouseTo(pointer + d); }
    void Press() { Frame(Engine::InputEvent::MouseDown(0)); }
    void Release() { Frame(Engine::InputEvent::MouseUp(0)); }
    void TouchDown(glm::vec2 p) {
        pointer = p;
        Frame(Engine::InputEvent::TouchDown(0, p));
    }
    void TouchBy(glm::vec2 d) {
        pointer += d;
        Frame(Engine::InputEvent::TouchMove(0, pointer));
    }
    void TouchUp() { Frame(Engine::InputEvent::TouchUp(0, pointer)); }

    Engine::HeadlessBackend backend;
    Engine::HeadlessAudio audio;
    Engine::GameObject* cameraObject = nullptr;
    Engine::Camera* camera = nullptr;
    Engine::GameObject* game = nullptr;
    GameCore::Core* core = nullptr;
    PlayerController* controller = nullptr;
    ScriptedGame scriptedGame;
    ScriptedInterface ui;
    float L = 0.0f;  // table length, mm
    int aroundArrivals = 0;
    // Near the screen's corner, away from the cue and the balls.
    glm::vec2 pointer{20.0f, 700.0f};
};

}  // namespace KorvuTest
