#pragma once
// A game core on the 10-foot table with the real templates, headless frames and recorded audio.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/BallsBase.h"
#include "core/Core.h"
#include "core/CorePrefabs.h"
#include "cue/CueBase.h"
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

namespace KorvuTest {

using namespace Korvu;
using GameCore::Core;
using GameCore::Balls::BallBase;
using GameCore::Balls::BallsBase;

class TableFixture : public ::testing::Test {
protected:
    static constexpr float R = 34.0f;

    void SetUp() override {
        Engine::Engine::ResetForTests(7);
        Engine::Debug::SetConsoleEnabled(false);
        Managers::Settings::ResetToDefaults();
        GameCore::Balls::CorePrefabs::Register();
        GameCore::Cue::CuePrefabs::Register();

        cameraObject = Engine::GameObject::Create("Main Camera");
        cameraObject->setTag(Engine::Camera::kMainCameraTag);
        camera = cameraObject->AddComponent<Engine::Camera>();
        cameraObject->transform().setPosition({0.0f, 3.0f, -1.0f});
        cameraObject->transform().LookAt(glm::vec3(0.0f));

        game = Engine::GameObject::Create("Game");
        core = game->AddComponent<Core>();
        Prepare(core->environment());
        std::string error;
        ASSERT_TRUE(core->Init(Game::GameType::PYRAMID, nullptr, nullptr, &error)) << error;
        core->OnPhysicStoppedAction.Add([this] { ++stops; });
    }
    void TearDown() override { Engine::Engine::ResetForTests(); }

    virtual void Prepare(GameCore::CoreEnvironment&) {}

    BallsBase& balls() { return *core->balls(); }
    BallBase& ball(int i) { return balls().ball(i); }
    GameCore::Cue::CueBase& cue() { return *core->cue(); }
    const GameCore::Table::TableBase& table() { return *core->table(); }

    // Only the listed balls stay on the table, at (x, z); every other ball leaves it.
    void Layout(const std::vector<std::pair<int, glm::vec2>>& spots) {
        for (int i = 0; i < balls().count(); ++i) {
            bool keep = false;
            for (auto& s : spots) keep = keep || s.first == i;
            if (!keep && ball(i).state() == BallBase::ON_TABLE) balls().RemoveBall(i);
        }
        for (auto& s : spots) balls().PutonBall(s.first, glm::vec3(s.second.x, R, s.second.y));
    }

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
