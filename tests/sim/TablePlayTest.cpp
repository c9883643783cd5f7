// Balls played on the real tables: rolled into every pocket they drop into its net and rest there;
// rolled into every cushion they come back with a hard cushion's share of their speed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/Log.h"
#include "physics/TableSimulation.h"
#include "physics/Zones.h"

namespace {

using Korvu::GameCore::Physics::TableSimulation;
using Korvu::GameCore::Table::Zones;

constexpr float R = 34.0f;

std::unique_ptr<TableSimulation> Table(int size, bool goalGame = false) {
    Korvu::Engine::Debug::SetConsoleEnabled(false);
    std::string error;
    Korvu::GameCore::Table::TableOptions options;
    options.goalGame = goalGame;
    auto sim = TableSimulation::Create(size, error, options);
    EXPECT_TRUE(sim) << error;
    return sim;
}

// A ball rolling (natural roll) with horizontal velocity v.
int Roll(TableSimulation& sim, glm::vec2 xz, glm::vec2 v) {
    return sim.AddBall(glm::vec3(xz.x, R, xz.y), glm::vec3(v.x, 0.0f, v.y), glm::vec3(v.y, 0.0f, -v.x) / R);
}

TEST(TablePlay, BallsRolledAlongEachPocketAxisDropIntoThatPocket) {
    // Both tables, with full jaws and with the quest levels' smaller ones.
    for (int variant = 0; variant < 4; ++variant) {
        const int size = variant % 2;
        const bool goalGame = variant >= 2;
        for (int pocket = 0; pocket < 6; ++pocket) {
            for (float speed : {800.0f, 2500.0f, 6000.0f}) {
                SCOPED_TRACE("table " + std::to_string(size) + (goalGame ? " goal game" : "") + " pocket " +
                             std::to_string(pocket) + " speed " + std::to_string(speed));
                auto sim = Table(size, goalGame);
                ASSERT_TRUE(sim);
                const float W = sim->table().halfWidth(), L = sim->table().halfLength();
                // The pocket mouth's centre on the cushion lines and the axis out of the table.
                const int zone = Zones::POCKET[static_cast<size_t>(pocket)];
                glm::vec2 mouth, out;
                switch (zone) {
                    case Zones::NRC: mouth = {W, -L}, out = {1, -1}; break;
                    case Zones::NLC: mouth = {-W, -L}, out = {-1, -1}; break;
                    case Zones::ZLB: mouth = {-W, 0}, out = {-1, 0}; break;
                    case Zones::PLC: mouth = {-W, L}, out = {-1, 1}; break;
                    case Zones::PRC: mouth = {W, L}, out = {1, 1}; break;
                    default: mouth = {W, 0}, out = {1, 0}; break;
                }
                out = glm::normalize(out);
                const int b = Roll(*sim, mouth - out * 700.0f, out * speed);
                ASSERT_GE(sim->StepUntilRest(300 * 30), 0);
                EXPECT_EQ(sim->place(b), TableSimulation::BallPlace::POCKET);
                EXPECT_EQ(sim->pocketOf(b), pocket);
                // At rest in the net, inside the board.
                const glm::vec3 p = sim->ball(b).currentState.position;
                EXPECT_LT(p.y, -100.0f);
                EXPECT_LT(std::fabs(p.x), sim->table().boardHalfWidth());
                EXPECT_LT(std::fabs(p.z), sim->table().boardHalfLength());
                EXPECT_FALSE(sim->ball(b).movable);
            }
        }
    }
}

TEST(TablePlay, CushionsReturnAboutThreeQuartersOfTheSpeed) {
    for (int size : {0, 1}) {
        auto probe = Table(size);
        ASSERT_TRUE(probe);
        const float W = probe->table().halfWidth(), L = probe->table().halfLength();
        struct Cushion {
            const char* name;
            glm::vec2 at, normal;  // a point on the cushion line and the normal into the table
        };
        const Cushion cushions[] = {
            {"right near", {W, -L / 2}, {-1, 0}}, {"right far", {W, L / 2}, {-1, 0}},
            {"left near", {-W, -L / 2}, {1, 0}},  {"left far", {-W, L / 2}, {1, 0}},
            {"near end", {0, -L}, {0, 1}},        {"far end", {0, L}, {0, -1}},
        };
        for (const Cushion& c : cushions) {
            SCOPED_TRACE(std::string(c.name) + " table " + std::to_string(size));
            auto sim = Table(size);
            const float speed = 1500.0f;
            const int b = Roll(*sim, c.at + c.normal * 300.0f, -c.normal * speed);
            // Step until the ball moves away from the cushion, then compare speeds.
            float before = 0.0f, after = 0.0f;
            for (int i = 0; i < 600; ++i) {
                const glm::vec3 v = sim->ball(b).currentState.linVelocity;
                const float vn = v.x * c.normal.x + v.z * c.normal.y;
                if (vn > 0.0f) {
                    after = glm::length(glm::vec2(v.x, v.z));
                    break;
                }
                before = glm::length(glm::vec2(v.x, v.z));
                sim->Step();
            }
            ASSERT_GT(after, 0.0f) << "no rebound";
            EXPECT_GT(after / before, 0.65f);
            EXPECT_LT(after / before, 0.85f);
            // It stays on the cloth, straight back along its line.
            ASSERT_GE(sim->StepUntilRest(), 0);
            EXPECT_EQ(sim->place(b), TableSimulation::BallPlace::ON_TABLE);
            const glm::vec3 p = sim->ball(b).currentState.position;
            EXPECT_NEAR(p.y, R, 0.5f);
            const glm::vec2 along(-c.normal.y, c.normal.x);
            EXPECT_NEAR(glm::dot(glm::vec2(p.x, p.z) - c.at, along), 0.0f, 1.0f);
        }
    }
}

}  // namespace
