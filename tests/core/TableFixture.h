#pragma once
// A game core on the 10-foot table with the real templates, headless frames and recorded audio.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/BallsBase.h"
#include "core/Core.h"
#include "core/CorePrefabs.h"
#include "cue/CueBase.h"
#include "cue/CueFactory.h"
#include "cue/CuePrefabs.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/headless/HeadlessBackend.h"
#include "physics/KorvuPhysics.h"
#include "physics/TableBase.h"
#include "shell/Settings.h"
#include "support/BallLayout.h"

namespace KorvuTest {

using namespace Korvu;
using GameCore::Core;
using GameCore::Balls::BallBase;
using GameCore::Balls::BallsBase;

// The common start of every table test: a fresh engine seeded with `seed`, default settings, the
// real templates, a main camera over the table and a core on the 10-foot table. `prepare` fills
// the core's environment before Init (the camera and game objects already exist). `core` is
// null (and `error` set) when Init fails.
struct HeadlessTable {
    Engine::GameObject* cameraObject = nullptr;
    Engine::Camera* camera = nullptr;
    Engine::GameObject* game = nullptr;
    Core* core = nullptr;
    std::string error;
};

using PrepareCore = std::function<void(const HeadlessTable&, GameCore::CoreEnvironment&)>;

inline HeadlessTable StartHeadlessTable(unsigned seed, const PrepareCore& prepare = {}) {
    HeadlessTable t;
    Engine::Engine::ResetForTests(seed);
    Engine::Debug::SetConsoleEnabled(false);
    Managers::Settings::ResetToDefaults();
    GameCore::Balls::CorePrefabs::Register();
    GameCore::Cue::CuePrefabs::Register();

    t.cameraObject = Engine::GameObject::Create("Main Camera");
    t.cameraObject->setTag(Engine::Camera::kMainCameraTag);
    t.camera = t.cameraObject->AddComponent<Engine::Camera>();
    t.cameraObject->transform().setPosition({0.0f, 3.0f, -1.0f});
    t.cameraObject->transform().LookAt(glm::vec3(0.0f));

    t.game = Engine::GameObject::Create("Game");
    Core* core = t.game->AddComponent<Core>();
    GameCore::Cue::InstallCue(core->environment());
    if (prepare) prepare(t, core->environment());
    if (core->Init(Game::GameType::PYRAMID, nullptr, nullptr, &t.error)) t.core = core;
    return t;
}

class TableFixture : public ::testing::Test {
protected:
    static constexpr float R = 34.0f;

    void SetUp() override {
        HeadlessTable t = StartHeadlessTable(7, [this](const HeadlessTable& made, GameCore::CoreEnvironment& env) {
            cameraObject = made.cameraObject;
            camera = made.camera;
            game = made.game;
            Prepare(env);
        });
        core = t.core;
        ASSERT_TRUE(core) << t.error;
        core->OnPhysicStoppedAction.Add([this] { ++stops; });
    }
    void TearDown() override { Engine::Engine::ResetForTests(); }

    virtual void Prepare(GameCore::CoreEnvironment&) {}

    BallsBase& balls() { return *core->balls(); }
    BallBase& ball(int i) { return balls().ball(i); }
    GameCore::Cue::CueBase& cue() { return *core->cue(); }
    const GameCore::Table::TableBase& table() { return *core->table(); }

    // Only the listed balls stay on the table, at (x, z); every other ball leaves it.
    void Layout(const BallSpots& spots) { LayOutBalls(balls(), spots, Unlisted::Removed); }

    // Cue on the cue ball, aimed at the point (x, z).
    void Aim(glm::vec2 target) {
        const glm::vec3 p = balls().cueballPositionInKorvuUnits();
        cue().PlacePivotInKorvuUnits(p);
        cue().setPan(std::atan2(-(target.y - p.z), -(target.x - p.x)));
    }

    // Strikes and runs frames until the shot stops; returns the frames run, -1 on timeout.
    int Shoot(float power, int maxFrames = 60 * 60) {
        core->Hit(power);
        for (int f = 0; f < maxFrames; ++f) {
            if (!core->action()) return f;
            backend.RunFrames(1);
        }
        return core->action() ? -1 : maxFrames;
    }

    // Moves the pointer to the screen position of the scene point `world`.
    void PointerAt(const glm::vec3& world) {
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        Engine::Input::Submit(Engine::InputEvent::MouseMove(glm::vec2(screen)));
        Engine::Input::Update();
    }

    Engine::HeadlessBackend backend;
    Engine::HeadlessAudio audio;
    Engine::GameObject* cameraObject = nullptr;
    Engine::Camera* camera = nullptr;
    Engine::GameObject* game = nullptr;
    Core* core = nullptr;
    int stops = 0;
};

}  // namespace KorvuTest
