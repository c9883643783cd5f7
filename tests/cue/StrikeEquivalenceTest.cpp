// The game's strike (the core's Hit: the cue's GenerateHit applied by the ball set) and the
// headless table's strike of the same pose leave the cue ball with the same velocity, spin and
// strike flags: the simulator and the calibration tests play the game's shots.
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "core/TableFixture.h"
#include "physics/TableSimulation.h"

namespace KorvuTest {
namespace {

using GameCore::Physics::CueStroke;
using GameCore::Physics::TableSimulation;
using GameCore::Physics::Bodies::BallBody;

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = kPi / 180.0f;

// Whether two vectors agree to a ten-thousandth of the larger one (or of `floor`, near zero).
::testing::AssertionResult Close(const glm::vec3& game, const glm::vec3& table, float floor) {
    const float tolerance = 1e-4f * std::max({glm::length(game), glm::length(table), floor});
    if (glm::length(game - table) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "game (" << game.x << ", " << game.y << ", " << game.z << ") table ("
                                         << table.x << ", " << table.y << ", " << table.z << ")";
}

class StrikeEquivalenceTest : public TableFixture {};

TEST_F(StrikeEquivalenceTest, GameCueAndHeadlessTableGiveTheSameStrike) {
    struct Case {
        const char* what;
        float pan, tiltDeg;
        glm::vec2 offset;
        float power;
    };
    const Case cases[] = {
        {"level centre, full power", -kPi / 2.0f, 0.0f, {0.0f, 0.0f}, 1.0f},
        {"soft stroke", 0.4f, 0.0f, {0.0f, 0.0f}, 0.1f},
        {"right side", -kPi / 2.0f, 0.0f, {0.5f, 0.0f}, 0.8f},
        {"left side", 2.0f, 0.0f, {-0.5f, 0.0f}, 0.8f},
        {"draw", kPi / 2.0f, 0.0f, {0.0f, -0.6f}, 0.7f},
        {"follow with side", -1.0f, 0.0f, {0.3f, 0.6f}, 0.5f},
        {"flattened elevation", 1.2f, 10.0f, {0.3f, -0.2f}, 0.6f},
        {"raised cue, side: masse", -2.5f, 25.0f, {0.4f, 0.0f}, 0.9f},
        {"steep cue: jump", 0.7f, 60.0f, {0.0f, 0.1f}, 1.0f},
        {"offset past the edge", -kPi / 2.0f, 5.0f, {1.0f, 0.0f}, 0.4f},
        {"offset past the edge, diagonal", 3.0f, 30.0f, {-0.6f, 0.8f}, 0.3f},
    };
    Layout({{0, {100.0f, -200.0f}}});
    BallBody& body = ball(0).body();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        body.FullStop();
        body.justHit = false;
        const glm::vec3 spot = body.position();
        // Posed as a player poses it, the tip brought to the ball as the strike animation does.
        cue().PlacePivotInKorvuUnits(spot);
        cue().setPan(c.pan);
        cue().setTilt(c.tiltDeg * kDeg);
        cue().Offset(c.offset);
        cue().setDistance(cue().instance().shootDistance());
        const float tilt = cue().tilt();  // after the clearance raise over the cushion
        core->Hit(c.power);

        std::string error;
        auto table = TableSimulation::Create(0, error);
        ASSERT_TRUE(table) << error;
        table->AddBall(spot);
        table->Hit(0, CueStroke{c.power, c.pan, tilt, c.offset.x, c.offset.y});
        const BallBody& headless = table->ball(0);

        EXPECT_TRUE(Close(body.currentState.linVelocity, headless.currentState.linVelocity, 1.0f)) << "velocity";
        EXPECT_TRUE(Close(body.currentState.rotVelocity, headless.currentState.rotVelocity, 1.0f)) << "spin";
        EXPECT_EQ(body.masseMode, headless.masseMode);
        EXPECT_EQ(body.justHit, headless.justHit);
        EXPECT_FLOAT_EQ(body.hitRestitutionCoef, headless.hitRestitutionCoef);
    }
}

}  // namespace
}  // namespace KorvuTest
