#pragma once
// Training played headless as in the game (its scene, cameras and interface stand-in) with a data
// folder of the test's own, and the shot files the game writes there.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "gamebase/TrainingFixture.h"
#include "replay/InstantReplay.h"
#include "replay/ShotArchive.h"
#include "replay/ShotFile.h"
#include "support/TempFolder.h"

namespace KorvuTest {

class ReplayFixture : public TrainingFixture {
protected:
    // Also run again by tests that loop over cases, each with a fresh folder.
    void SetUp() override {
        TrainingFixture::SetUp();
        RemoveDataDir();
        dataDir = MakeTempFolder("replay-test");
        ASSERT_FALSE(dataDir.empty());
        Engine::Application::InitDataPath(dataDir.string());
    }
    void TearDown() override {
        TrainingFixture::TearDown();
        RemoveDataDir();
    }
    void RemoveDataDir() {
        RemoveTempFolder(dataDir);
        dataDir.clear();
    }

    // Training on the table of `tableSize` up to the aim behind the placed cue ball.
    void StartAt(int tableSize) {
        Managers::Settings::setTableSize(tableSize);
        StartTraining();
        ConfirmBreakPlacement();
        replay = game()->gameObject()->GetComponent<Replay::InstantReplay>();
        ASSERT_NE(replay, nullptr);
        restedLayout.clear();
        core().OnShotRested.Add([this] {
            restedLayout.clear();
            for (int i = 0; i < balls().count(); ++i) {
                const auto& b = balls().ball(i);
                restedLayout.push_back({i, static_cast<Replay::BallPlace>(b.state()), b.body().position().x,
                                        b.body().position().z});
            }
        });
    }

    // The cue posed as a player leaves it at the strike, then the game's own strike.
    void Strike(float pan, float power, glm::vec2 offset, float tilt) {
        GameCore::Cue::CueBase& cue = *core().cue();
        cue.PlacePivotInKorvuUnits(balls().cueballPositionInKorvuUnits());
        cue.setPan(pan);
        cue.setTilt(tilt);
        cue.Offset(offset);
        cue.setDistance(cue.instance().shootDistance());
        const int before = stops;
        game()->Hit(power);
        ASSERT_TRUE(backend.RunUntil([&] { return stops > before && game()->stateLabel() == "Aiming"; }, 60 * 120))
            << game()->stateLabel();
    }

    // Only balls 0.. at these places on the table, ball 0 to strike.
    void LayOut(const std::vector<glm::vec2>& places) {
        for (int i = 0; i < balls().count(); ++i) balls().ClearBall(balls().ball(i));
        for (size_t i = 0; i < places.size(); ++i)
            balls().PutonBall(static_cast<int>(i), glm::vec3(places[i].x, balls().radius(), places[i].y));
        balls().ChangeCueball(0);
    }

    // The pan that sends the cue ball's centre towards `point`.
    float PanTowards(glm::vec2 point) const {
        const glm::vec3 c = balls().cueballPositionInKorvuUnits();
        const glm::vec2 aim = glm::normalize(point - glm::vec2(c.x, c.z));
        return std::atan2(-aim.y, -aim.x);
    }

    // The shot the game wrote last.
    Replay::ShotRecord LastShotFile() {
        Replay::ShotRecord shot;
        std::string error;
        EXPECT_TRUE(Replay::ReadShotFile(Replay::ShotArchive().lastPath(), shot, error)) << error;
        return shot;
    }

    std::filesystem::path dataDir;
    Replay::InstantReplay* replay = nullptr;
    std::vector<Replay::EndBall> restedLayout;  // the game's balls the moment they rested
};

}  // namespace KorvuTest
