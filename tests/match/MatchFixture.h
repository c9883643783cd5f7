#pragma once
// The match scene loaded headless, an interface that records what the game shows (or the real
// one), and a human player who taps balls and strikes with a brain of its own.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ai/AIBrain.h"
#include "controller/PlayerController.h"
#include "core/BallBase.h"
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
#include "game/match/MatchUIView.h"
#include "game/match/PVEGame.h"
#include "scenes/PVEGameScene.h"
#include "shell/AnalyticsAdapters.h"
#include "shell/AnalyticsManager.h"
#include "shell/Settings.h"
#include "support/BallLayout.h"
#include "support/HeadlessGameStart.h"
#include "gameui/PVEGameUIManager.h"

namespace KorvuTest {

using namespace Korvu;
using Game::GameBase;
using Game::PVEGame;
using Game::AI::AIBrain;
using Game::AI::AIDecision;
using GameCore::Balls::BallBase;
using GameCore::Balls::BallsBase;

struct MatchUI : Game::GameUIView, Game::MatchUIView {
    std::vector<std::string> calls;
    int stars = -1;
    int playerScore = -1;
    int opponentScore = -1;
    void Foul() override { calls.push_back("Foul"); }
    void TakeBall() override { calls.push_back("TakeBall"); }
    void Win(int s) override {
        calls.push_back("Win");
        stars = s;
    }
    void Lose() override { calls.push_back("Lose"); }
    void SetScore(int p, int c) override {
        playerScore = p;
        opponentScore = c;
    }
};

class MatchFixture : public ::testing::Test {
protected:
    static constexpr float R = 34.0f;

    void SetUp() override {
        ResetForHeadlessGame(seed);
        Analytics::AnalyticsManager::ResetAdapters();
        Game::PVEGameScene::Register();
        Game::PVEGameScene::SetInterface(&ui);
        // As the lobby's match window launches it.
        Game::LastGameInfo::InitNewGame(std::make_shared<Game::PVEGameLaunchData>(true));
    }

    void TearDown() override {
        humanBrain.reset();
        Game::PVEGameScene::SetInterface(nullptr);
        Engine::SceneManager::Reset();
        Engine::Engine::ResetForTests();
        Engine::SceneRegistry::Clear();
        Engine::Input::Reset();
    }

    // Loads the match with `breaker` to break and runs until the game has started.
    void StartMatch(int breaker, int difficulty = 0) {
        Managers::Settings::setPVEBreakerID(breaker);
        Managers::Settings::setPVEDifficulty(difficulty);
        ASSERT_NE(Engine::SceneManager::LoadScene(Game::PVEGameScene::kName), nullptr);
        ASSERT_TRUE(backend.RunUntil([this] { return game() && game()->started(); }, 60));
        core().OnPhysicStoppedAction.Add([this] { ++stops; });
        humanBrain = std::make_unique<AIBrain>(game(), &core());
        humanBrain->DecisionDone.Add([this](AIDecision d) {
            humanDecision = d;
            ++humanDecisions;
        });
    }

    // The scene builds its own interface instead of the recording one (call before StartMatch).
    void UseRealInterface() { Game::PVEGameScene::SetInterface(nullptr); }
    Game::UI::PVEGameUIManager* manager() const {
        return game() ? dynamic_cast<Game::UI::PVEGameUIManager*>(game()->gameUIManageer()) : nullptr;
    }

    PVEGame* game() const { return dynamic_cast<PVEGame*>(GameBase::instance()); }
    GameCore::Core& core() const { return *game()->core(); }
    BallsBase& balls() const { return *core().balls(); }
    const std::string& label() const { return game()->stateLabel(); }

    bool WaitLabel(const std::string& wanted, int frames = 600) {
        return backend.RunUntil([&] { return game() && game()->stateLabel() == wanted; }, frames);
    }

    // Waits for one of the labels where play waits on the human, or the end.
    bool WaitHumanOrEnd(int frames = 60 * 120) {
        return backend.RunUntil(
            [&] {
                const std::string& l = label();
                return l == "Aiming" || l == "Drag" || l == "Take Bueball" || l == "Win" || l == "Lose";
            },
            frames);
    }

    void Frame(const Engine::InputEvent& e) {
        Engine::Input::Submit(e);
        backend.RunFrames(1);
    }

    // Presses and lifts the mouse over ball `index` as the main camera shows it.
    void TapBall(int index) {
        Engine::Camera* camera = Engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const glm::vec3 world = balls().ball(index).body().position() * GameCore::Core::KORVU_WORLD_SCALE;
        const glm::vec2 pointer = glm::vec2(camera->WorldToScreenPoint(world));
        Frame(Engine::InputEvent::MouseMove(pointer));
        Frame(Engine::InputEvent::MouseDown(0));
        Frame(Engine::InputEvent::MouseUp(0));
    }

    // Only the listed balls stay on the table, at (x, z); the others go to the rack as if potted
    // earlier (a removed ball would count as one that left the table).
    void Layout(const BallSpots& spots) { LayOutBalls(balls(), spots, Unlisted::Racked); }

    // The human's strike as the match takes it: the brain's aim for `pot`, the cue posed behind
    // the chosen ball, the game's Hit. Waits until the balls rest.
    void HumanShot(std::vector<int> cues, bool pot, float power = -1.0f) {
        humanDecisions = 0;
        game()->StartRoutine(humanBrain->ResolveDecision(std::move(cues), balls().ballsOnTable(), pot));
        ASSERT_TRUE(backend.RunUntil([this] { return humanDecisions > 0; }, 600)) << "no decision";
        balls().ChangeCueball(humanDecision.cueballID);
        auto& cue = *core().cue();
        cue.PlacePivotInKorvuUnits(balls().cueballPositionInKorvuUnits());
        cue.setPan(humanDecision.pan);
        cue.setDistance(cue.instance().shootDistance());
        const int before = stops;
        game()->Hit(power >= 0.0f ? power : humanDecision.power);
        ASSERT_TRUE(backend.RunUntil([&] { return stops > before; }, 60 * 60)) << "the balls never stopped";
    }

    // The integer parameter `name` of the last queued back-end event `event`; nullopt when none.
    static std::optional<int> EventParameter(const std::string& event, const std::string& name) {
        const auto& queue = Analytics::FirebaseAnalyticsController::instance().eventsQueue();
        for (auto it = queue.rbegin(); it != queue.rend(); ++it) {
            if (it->eventName != event || !it->parameters) continue;
            for (const auto& p : *it->parameters)
                if (p.name == name && std::holds_alternative<int>(p.value)) return std::get<int>(p.value);
            return std::nullopt;
        }
        return std::nullopt;
    }

    int score(int id) const { return game()->rules()->GetScore(id); }

    unsigned seed = 7;
    Engine::HeadlessBackend backend;
    Engine::HeadlessAudio audio;
    MatchUI ui;
    int stops = 0;
    std::unique_ptr<AIBrain> humanBrain;
    AIDecision humanDecision;
    int humanDecisions = 0;
};

}  // namespace KorvuTest
