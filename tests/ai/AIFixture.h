#pragma once
// A game core on the 10-foot table (headless frames, the real ball set) with the computer's brain,
// and helpers that lay out balls and run a decision to its event.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/TableFixture.h"
#include "ai/AIBrain.h"
#include "core/BallBase.h"
#include "core/BallsBase.h"
#include "core/Core.h"
#include "core/CorePrefabs.h"
#include "cue/CueBase.h"
#include "cue/CuePrefabs.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/headless/HeadlessBackend.h"
#include "physics/TableBase.h"
#include "shell/Settings.h"
#include "support/BallLayout.h"

namespace KorvuTest {

using namespace Korvu;
using Game::AI::AIBrain;
using Game::AI::AIDecision;
using GameCore::Balls::BallBase;
using GameCore::Balls::BallsBase;

class AIFixture : public ::testing::Test {
protected:
    static constexpr float R = 34.0f;

    void SetUp() override {
        HeadlessTable t = StartHeadlessTable(11);
        game = t.game;
        core = t.core;
        ASSERT_TRUE(core) << t.error;
        brain = std::make_unique<AIBrain>(core, core);
        brain->DecisionDone.Add([this](AIDecision d) {
            decision = d;
            ++decisions;
        });
        brain->TakeBallDecisionDone.Add([this](int i) {
            takenBall = i;
            ++takeDecisions;
        });
    }
    void TearDown() override {
        brain.reset();
        Engine::Engine::ResetForTests();
    }

    BallsBase& balls() { return *core->balls(); }
    BallBase& ball(int i) { return balls().ball(i); }
    float W() const { return core->table()->halfWidth(); }
    float L() const { return core->table()->halfLength(); }

    // Only the listed balls stay on the table, at (x, z).
    void Layout(const BallSpots& spots) { LayOutBalls(balls(), spots, Unlisted::Removed); }

    std::vector<int> OnTable() { return balls().ballsOnTable(); }

    // Runs ResolveDecision on the game object until its event; the frames it spanned.
    int Decide(std::vector<int> cues, std::vector<int> targets, bool shotResultShouldBe = true) {
        decisions = 0;
        const int start = backend.framesRun();
        core->StartRoutine(brain->ResolveDecision(std::move(cues), std::move(targets), shotResultShouldBe));
        EXPECT_TRUE(backend.RunUntil([this] { return decisions > 0; }, 600)) << "no decision";
        return backend.framesRun() - start;
    }

    int DecideTake(std::vector<int> cues, std::vector<int> targets) {
        takeDecisions = 0;
        core->StartRoutine(brain->ResolveTakeBallDecision(std::move(cues), std::move(targets)));
        EXPECT_TRUE(backend.RunUntil([this] { return takeDecisions > 0; }, 600)) << "no take-ball decision";
        return takenBall;
    }

    // Runs one search step by itself to its end.
    void RunStep(Engine::Routine routine) {
        const Engine::RoutineHandle h = core->StartRoutine(std::move(routine));
        ASSERT_TRUE(backend.RunUntil([&] { return h.isDone(); }, 600));
    }

    Engine::HeadlessBackend backend;
    Engine::HeadlessAudio audio;
    Engine::GameObject* game = nullptr;
    GameCore::Core* core = nullptr;
    std::unique_ptr<AIBrain> brain;
    AIDecision decision;
    int decisions = 0;
    int takenBall = -1;
    int takeDecisions = 0;
};

}  // namespace KorvuTest
