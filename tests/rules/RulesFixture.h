#pragma once
// A game core on the 10-foot table (real templates, headless frames) whose ball set the rules
// judge, and a rules object whose match state a test can arrange.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/TableFixture.h"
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
#include "game/rules/FreePyramidRules.h"
#include "physics/TableBase.h"
#include "shell/Settings.h"
#include "support/BallLayout.h"

namespace KorvuRulesTest {

using namespace Korvu;
using GameCore::Core;
using GameCore::Balls::BallBase;
using GameCore::Balls::BallsBase;
using Game::Rules::FreePyramidRules;

// The match state before a shot.
struct Before {
    bool breakShot = false;
    int turn = 0;
    std::array<int, 2> scores{0, 0};
    std::array<int, 2> inRow{0, 0};
};

// An exact error line, or an info line that Log::Push wrote: `text` is what follows its time
// stamp, the arguments joined by ", ".
inline bool Logged(Engine::LogLevel level, const std::string& text) {
    for (const Engine::LogLine& l : Engine::Debug::CapturedLines()) {
        if (l.level != level) continue;
        if (level == Engine::LogLevel::Error) {
            if (l.text == text) return true;
        } else if (const size_t stamp = l.text.find(":, "); stamp != std::string::npos) {
            if (l.text.compare(stamp + 3, std::string::npos, text) == 0) return true;
        }
    }
    return false;
}

class ArrangedRules : public FreePyramidRules {
public:
    using FreePyramidRules::FreePyramidRules;
    void Arrange(const Before& b) {
        _firstHit = b.breakShot;
        _turnCounter = b.turn;
        for (size_t i = 0; i < b.scores.size(); ++i) {
            if (b.scores[i] > 0) _scores[i]->IncreaseScore(b.scores[i]);
            _ballsInRowCounter[i] = b.inRow[i];
        }
    }
};

class RulesFixture : public ::testing::Test {
protected:
    static constexpr float R = 34.0f;

    void SetUp() override {
        KorvuTest::HeadlessTable t = KorvuTest::StartHeadlessTable(7);
        core = t.core;
        ASSERT_TRUE(core) << t.error;
        Engine::Debug::ClearCaptured();
    }
    void TearDown() override {
        Engine::Engine::ResetForTests();
    }

    BallsBase& balls() { return *core->balls(); }
    BallBase& ball(int i) { return balls().ball(i); }
    const GameCore::Table::TableBase& table() { return *core->table(); }

    // Only the listed balls stay on the table, at (x, z); every other ball is cleared away (in no
    // list, so the rules do not see it as pocketed or off the table).
    void Layout(const std::vector<std::pair<int, glm::vec2>>& spots) {
        KorvuTest::LayOutBalls(balls(), spots, KorvuTest::Unlisted::Cleared);
    }

    // Strikes the cue ball at `power` towards (x, z) and runs frames until every ball rests.
    void Shoot(glm::vec2 target, float power) {
        const glm::vec3 p = balls().cueballPositionInKorvuUnits();
        GameCore::Cue::CueBase& cue = *core->cue();
        cue.PlacePivotInKorvuUnits(p);
        cue.setPan(std::atan2(-(target.y - p.z), -(target.x - p.x)));
        core->Hit(power);
        for (int f = 0; f < 60 * 60 && core->action(); ++f) backend.RunFrames(1);
        ASSERT_FALSE(core->action()) << "the shot never stopped";
    }

    Engine::HeadlessBackend backend;
    Engine::HeadlessAudio audio;
    Core* core = nullptr;
};

}  // namespace KorvuRulesTest
