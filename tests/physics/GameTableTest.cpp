// The game's tables: pockets accept what they should, no ball leaves through a cushion or a jaw,
// and the break scatters the rack and repeats bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "PhysicsTestUtil.h"

namespace Korvu::Tests {
namespace {

using Bodies::BallBody;
using Bodies::Body;
using GameCore::Table::Zones;
constexpr float R = TableSimulation::BALL_RADIUS;
constexpr float PI = 3.14159265358979f;

// The spin that makes the ball's lowest point stand still on the cloth, so it rolls without
// sliding from the first step. For v = (0, 0, 1000) it is (1000 / R, 0, 0), a turn about x, and
// the contact point's velocity cancels to zero.
glm::vec3 RollingSpin(const glm::vec3& v) { return glm::vec3(v.z, 0.0f, -v.x) / R; }

// Pan of the cue for a horizontal aim direction (the aim is (-cos pan, -sin pan)).
float PanFor(const glm::vec2& aim) { return std::atan2(-aim.y, -aim.x); }

// The 2D vectors here and in the helpers below hold world x in x and world z in y, so mouth.y is a
// place along the length of the table.
struct Pocket {
    int number;  // index in Zones::POCKET
    bool corner;
    glm::vec2 mouth;  // midpoint of the two jaw centres (x, z)
    glm::vec2 axis;   // unit direction into the pocket
    std::vector<glm::vec2> jaws;
};

// Works the pockets out from the jaw spheres in the table's end borders. A pocket without exactly
// two jaws fails the test and is left out, so the result can be shorter than six and a place in it
// need not equal Pocket::number.
std::vector<Pocket> Pockets(const TableBase& table) {
    std::vector<Pocket> out;
    for (int i = 0; i < 6; ++i) {
        const int zone = Zones::POCKET[static_cast<size_t>(i)];
        Pocket p{i, zone != Zones::ZLB && zone != Zones::ZRB, {0, 0}, {0, 0}, {}};
        for (Body* b : table.endBorders()[static_cast<size_t>(zone)])
            if (b->classID == Body::POCKET_SPHERE) p.jaws.push_back({b->position().x, b->position().z});
        EXPECT_EQ(p.jaws.size(), 2u) << "pocket " << i;
        // The mouth below reads jaws[0] and jaws[1], so a pocket with fewer must not get that far.
        if (p.jaws.size() != 2) continue;
        p.mouth = (p.jaws[0] + p.jaws[1]) * 0.5f;
        // The signs of the mouth's position tell which side and end the pocket is on. A corner at
        // +x, -z gets the axis (0.707, -0.707); a middle pocket's axis runs along x alone.
        const float sx = p.mouth.x > 0 ? 1.0f : -1.0f;
        const float sz = p.mouth.y > 0 ? 1.0f : -1.0f;
        p.axis = p.corner ? glm::normalize(glm::vec2(sx, sz)) : glm::vec2(sx, 0.0f);
        out.push_back(p);
    }
    return out;
}

// Turns v from x towards z for a positive angle: (1, 0) by 90 degrees gives (0, 1). The length is
// kept, so a unit axis stays a unit direction.
glm::vec2 Rotate(const glm::vec2& v, float a) {
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

// Whether a ball centre at p lies clear of the cushions (inside the field by more than a radius).
bool Clear(const TableBase& t, const glm::vec2& p) {
    // The extra 1 mm keeps a ball placed here from touching a cushion before it has moved.
    return std::fabs(p.x) < t.halfWidth() - R - 1.0f && std::fabs(p.y) < t.halfLength() - R - 1.0f;
}

// Rolls a ball at `speed` towards the mouth of `pocket` from `offAxis` radians off its axis.
// Returns the place it ends in: its pocket number, -1 on the table, -2 off the table, -3 no start.
int RollIntoPocket(int tableSize, const Pocket& pocket, float offAxis, float speed) {
    // Each roll gets its own simulation, so its ball has index 0 and nothing carries over from an
    // earlier roll.
    auto sim = GameTableSim(tableSize);
    if (!sim) return -3;
    const glm::vec2 dir = Rotate(pocket.axis, offAxis);
    float distance = 400.0f;
    glm::vec2 start = pocket.mouth - dir * distance;
    // Backs the start away along the line of the shot, 10 mm at a time up to 1200 mm, until it is
    // clear of the cushions. Backing off does not always help: at 45 degrees off a corner's axis
    // the line runs parallel to a cushion, and the distance to that cushion stays the same.
    while (!Clear(sim->table(), start) && distance < 1200.0f) {
        distance += 10.0f;
        start = pocket.mouth - dir * distance;
    }
    if (!Clear(sim->table(), start)) return -3;
    const glm::vec3 v(dir.x * speed, 0.0f, dir.y * speed);
    sim->AddBall({start.x, R, start.y}, v, RollingSpin(v));
    // A ball that has not come to rest within 12000 steps gives -4. Like the other negative
    // results it equals no pocket number, so callers that compare with the number count it as a
    // miss.
    if (sim->StepUntilRest(300 * 40) < 0) return -4;
    switch (sim->place(0)) {
        case TableSimulation::BallPlace::POCKET: return sim->pocketOf(0);
        case TableSimulation::BallPlace::OUT: return -2;
        default: return -1;
    }
}

// The parameter is the table size handed to GameTableSim: 0 for the 10-foot table, 1 for the
// 12-foot one.
class GameTable : public ::testing::TestWithParam<int> {};

TEST_P(GameTable, LoadsWithSixPocketsOfTwoJaws) {
    auto sim = GameTableSim(GetParam());
    ASSERT_TRUE(sim);
    EXPECT_EQ(Pockets(sim->table()).size(), 6u);
}

TEST_P(GameTable, BallRolledAlongEachPocketAxisDrops) {
    auto sim = GameTableSim(GetParam());
    ASSERT_TRUE(sim);
    // The outer simulation only supplies the pocket geometry; RollIntoPocket builds a new one for
    // each shot.
    for (const Pocket& p : Pockets(sim->table())) {
        const int result = RollIntoPocket(GetParam(), p, 0.0f, 1000.0f);
        EXPECT_EQ(result, p.number) << "pocket " << p.number << " (-1 stayed on the table, -2 off it)";
    }
}

TEST_P(GameTable, FullPowerStraightIntoACornerDrops) {
    auto sim = GameTableSim(GetParam());
    ASSERT_TRUE(sim);
    for (const Pocket& p : Pockets(sim->table())) {
        if (!p.corner) continue;
        auto s = GameTableSim(GetParam());
        // 600 mm back along the diagonal is about 424 mm in from the mouth in both x and z.
        const glm::vec2 start = p.mouth - p.axis * 600.0f;
        s->AddBall({start.x, R, start.y});
        s->Hit(0, CueStroke{1.0f, PanFor(p.axis), 0.0f, 0.0f, 0.0f});
        ASSERT_GT(s->StepUntilRest(300 * 40), 0);
        EXPECT_EQ(s->place(0), TableSimulation::BallPlace::POCKET) << "corner " << p.number;
        EXPECT_EQ(s->pocketOf(0), p.number);
        EXPECT_EQ(s->ball(0).classID, Body::BALL_IN_POCKET) << "corner " << p.number;
        EXPECT_FALSE(s->ball(0).movable) << "a pocketed ball rests for good in the net";
        // The class alone would not show that the ball fell, so its height is checked too: the
        // centre must end more than 10 mm below y = 0.
        EXPECT_LT(s->ball(0).currentState.position.y, -10.0f);
    }
}

// A ball rolled softly along a cushion, a hair off it, drops into the corner at its end: the far
// jaw turns it into the pocket instead of throwing it back out. Printed as a table.
TEST_P(GameTable, BallRolledAlongACushionDropsIntoTheCorner) {
    // Only measured, never played on: the shots below run in simulations of their own.
    auto probe = GameTableSim(GetParam());
    ASSERT_TRUE(probe);
    const float hw = probe->table().halfWidth(), hl = probe->table().halfLength();
    struct Rail {
        const char* name;
        bool side;  // along the long cushion (x fixed) or the end cushion (z fixed)
    };
    const Rail rails[] = {{"long", true}, {"end", false}};
    const float speeds[] = {500.0f, 1000.0f, 2000.0f};
    const float hairs[] = {0.05f, 0.5f};
    std::printf("%d-foot table: rail shots into the corners (x dropped, . stayed, ! off table)\n",
                GetParam() ? 12 : 10);
    for (const Pocket& p : Pockets(probe->table())) {
        if (!p.corner) continue;
        // The signs mirror one set of start and velocity formulas into all four corners.
        const float sx = p.mouth.x > 0 ? 1.0f : -1.0f, sz = p.mouth.y > 0 ? 1.0f : -1.0f;
        for (const Rail& rail : rails) {
            std::printf("  corner %d %-4s cushion ", p.number, rail.name);
            for (float hair : hairs) {
                for (float speed : speeds) {
                    // 600 mm from the corner, centre R + hair off the cushion, rolling towards it.
                    const glm::vec2 start = rail.side ? glm::vec2(sx * (hw - R - hair), sz * (hl - 600.0f))
                                                      : glm::vec2(sx * (hw - 600.0f), sz * (hl - R - hair));
                    // The velocity has no part towards or away from the cushion, so the small gap
                    // chosen by hair is not changed by the aim itself.
                    const glm::vec3 v = rail.side ? glm::vec3(0.0f, 0.0f, sz * speed)
                                                  : glm::vec3(sx * speed, 0.0f, 0.0f);
                    auto sim = GameTableSim(GetParam());
                    sim->AddBall({start.x, R, start.y}, v, RollingSpin(v));
                    ASSERT_GT(sim->StepUntilRest(300 * 40), 0);
                    const TableSimulation::BallPlace place = sim->place(0);
                    const bool dropped = place == TableSimulation::BallPlace::POCKET;
                    std::printf(" %c", dropped ? 'x' : place == TableSimulation::BallPlace::OUT ? '!' : '.');
                    EXPECT_TRUE(dropped) << "corner " << p.number << " along the " << rail.name
                                         << " cushion, " << hair << " mm off it, at " << speed << " mm/s";
                    // The pocket number is compared only for a ball that dropped, so a miss is
                    // reported once and not a second time as a wrong pocket.
                    if (dropped) {
                        EXPECT_EQ(sim->pocketOf(0), p.number);
                    }
                }
            }
            std::printf("   (0.5, 1, 2 m/s, %.2f and %.2f mm off)\n", hairs[0], hairs[1]);
        }
    }
}

// Entry-angle sweep: printed as a table; straight entries are taken at every speed, wide ones not.
TEST_P(GameTable, PocketAcceptanceByEntryAngleAndSpeed) {
    auto sim = GameTableSim(GetParam());
    ASSERT_TRUE(sim);
    const std::vector<Pocket> pockets = Pockets(sim->table());
    const float speeds[] = {500.0f, 2000.0f, 5000.0f};
    std::printf("%d-foot table: entry angle sweep (x accepted, . rejected, - no start, ! off table)\n",
                GetParam() ? 12 : 10);
    for (int kind = 0; kind < 2; ++kind) {
        const Pocket* p = nullptr;
        // There is no break, so the last pocket of the wanted kind is the one swept. The pointer
        // refers into the pockets vector, which has to stay alive and unchanged through the sweep.
        for (const Pocket& q : pockets)
            if (q.corner == (kind == 0)) p = &q;
        ASSERT_TRUE(p);
        std::printf("  %s pocket %d\n  speed   ", kind == 0 ? "corner" : "middle", p->number);
        for (int a = 0; a <= 45; a += 3) std::printf("%3d", a);
        std::printf("\n");
        for (float speed : speeds) {
            std::printf("  %4.1f m/s ", speed / 1000.0f);
            // The widest angle of the unbroken run of accepted entries that starts at 0. If 0 to
            // 24 drop, 27 is refused and 30 drops again, the limit stays 24. It stays -1 when even
            // the straight entry is refused.
            int limit = -1;
            bool contiguous = true;
            for (int a = 0; a <= 45; a += 3) {
                const float off = static_cast<float>(a) * PI / 180.0f;
                const int r = RollIntoPocket(GetParam(), *p, off, speed);
                // The dot covers every other outcome: a ball left on the table, one still moving
                // at the step limit, or one that dropped into a different pocket.
                const char c = r == p->number ? 'x' : r == -3 ? '-' : r == -2 ? '!' : '.';
                std::printf("  %c", c);
                EXPECT_NE(r, -2) << "ball left the table at " << a << " deg, " << speed << " mm/s";
                if (a == 0) {
                    EXPECT_EQ(r, p->number) << "straight entry refused at " << speed << " mm/s";
                }
                if (r == p->number && contiguous) limit = a;
                if (r != p->number) contiguous = false;
            }
            std::printf("   (accepted up to %d deg)\n", limit);
            // The exact comparison works because speed is a copy of the same literal in the array.
            // The other speeds are only printed and checked for straight entry and for balls off
            // the table.
            if (speed == 2000.0f) {
                // Medium speed: corners take about 24 degrees, middles more; neither takes all.
                const int low = p->corner ? 12 : 18, high = p->corner ? 33 : 42;
                // The sweep moves in steps of 3 degrees, so the limit is a multiple of 3 and both
                // bounds can be reached: a corner passes with anything from 12 to 33.
                EXPECT_GE(limit, low)
                    << (p->corner ? "corner" : "middle") << " accepts up to " << limit << " deg";
                EXPECT_LE(limit, high)
                    << (p->corner ? "corner" : "middle") << " accepts up to " << limit << " deg";
            }
        }
    }
}

TEST_P(GameTable, CushionAt45DegreesMirrorsWithSeventyToEightyFivePercent) {
    auto sim = GameTableSim(GetParam());
    ASSERT_TRUE(sim);
    const float v0 = 1500.0f;
    const float hw = sim->table().halfWidth();
    // Halfway between the centre line and the end, so the ball meets the long cushion well away
    // from the middle and corner pockets.
    const float z0 = -sim->table().halfLength() / 2;
    // Equal parts along x and z, about 1061 mm/s each, make a total of 1500 mm/s at 45 degrees to
    // the cushion.
    const glm::vec3 v(v0 * std::sqrt(0.5f), 0.0f, v0 * std::sqrt(0.5f));
    sim->AddBall({hw - R - 60.0f, R, z0}, v);
    float before = 0.0f;
    glm::vec3 after(0.0f);
    for (int i = 0; i < 300; ++i) {
        // Taken anew before each step, so at the bounce it holds the speed just ahead of the step
        // that turned the ball. What the cloth took on the way to the cushion is therefore not
        // counted as a loss of the bounce.
        before = std::sqrt(sim->ball(0).currentState.linVelocity.x * sim->ball(0).currentState.linVelocity.x +
                           sim->ball(0).currentState.linVelocity.z * sim->ball(0).currentState.linVelocity.z);
        sim->Step();
        after = sim->ball(0).currentState.linVelocity;
        // The ball starts towards +x, so a negative x velocity means the cushion has sent it back.
        if (after.x < 0.0f) break;
    }
    ASSERT_LT(after.x, 0.0f) << "no bounce";
    // Measured from the cushion's normal: a velocity of (-750, 0, 750) gives 45. A larger angle
    // means the ball left closer to the line of the cushion.
    const float angleOut = std::atan2(after.z, -after.x) * 180.0f / PI;
    const float kept = std::sqrt(after.x * after.x + after.z * after.z) / before;
    std::printf("%d-foot cushion at 45 deg: out %.1f deg, keeps %.1f%%\n", GetParam() ? 12 : 10, angleOut,
                kept * 100);
    EXPECT_NEAR(angleOut, 45.0f, 5.0f) << "left at " << angleOut << " deg (cushion friction too high?)";
    EXPECT_GE(kept, 0.70f) << "kept " << kept * 100 << "%";
    EXPECT_LE(kept, 0.85f) << "kept " << kept * 100 << "%";
}

// Whether a ball ended where it may: in a pocket, or on the table inside the cushion lines.
std::string Misplaced(TableSimulation& sim, int i) {
    const glm::vec3 p = sim.ball(i).currentState.position;
    char buf[160];
    // An empty string means the ball is well placed; otherwise the text says where it went, so
    // that comparing with "" prints the reason on failure.
    switch (sim.place(i)) {
        case TableSimulation::BallPlace::POCKET: return "";
        case TableSimulation::BallPlace::OUT:
            std::snprintf(buf, sizeof buf, "ball %d left the table at (%.0f, %.0f, %.0f)", i, p.x, p.y, p.z);
            return buf;
        default:
            // The centre is compared with the cushion line itself, without taking off the radius,
            // so a ball resting against a cushion passes.
            if (std::fabs(p.x) <= sim.table().halfWidth() && std::fabs(p.z) <= sim.table().halfLength())
                return "";
            std::snprintf(buf, sizeof buf, "ball %d rests outside the field at (%.0f, %.0f, %.0f)", i, p.x,
                          p.y, p.z);
            return buf;
    }
}

// Full-power strikes at every cushion and every jaw at 0, 30 and 60 degrees from square.
TEST_P(GameTable, NoBallPassesThroughACushionOrAJaw) {
    auto probe = GameTableSim(GetParam());
    ASSERT_TRUE(probe);
    const TableBase& table = probe->table();
    struct Target {
        std::string what;
        glm::vec2 point;   // where the ball meets the body
        glm::vec2 inward;  // unit normal back into the field
    };
    std::vector<Target> targets;
    for (const auto& body : table.allBodies()) {
        if (body->classID != Body::BORDER) continue;
        const glm::vec3 c = body->position();
        // A cushion whose centre lies beyond the half width is one along the side; the others
        // close the ends. The centre is then moved onto the field's edge to get the point to aim
        // at.
        const bool side = std::fabs(c.x) > table.halfWidth();
        const glm::vec2 face = side ? glm::vec2(c.x > 0 ? table.halfWidth() : -table.halfWidth(), c.z)
                                    : glm::vec2(c.x, c.z > 0 ? table.halfLength() : -table.halfLength());
        const glm::vec2 inward =
            side ? glm::vec2(c.x > 0 ? -1.0f : 1.0f, 0.0f) : glm::vec2(0.0f, c.z > 0 ? -1.0f : 1.0f);
        targets.push_back({"cushion " + std::to_string(body->label), face, inward});
    }
    // A jaw is aimed at through its centre, with the reversed pocket axis standing in for a normal
    // into the field.
    for (const Pocket& p : Pockets(table))
        for (const glm::vec2& j : p.jaws)
            targets.push_back({"jaw of pocket " + std::to_string(p.number), j, -p.axis});
    // Six cushions and two jaws for each of six pockets. Without this count a body missing from
    // the list would go untested unnoticed.
    ASSERT_EQ(targets.size(), 6u + 12u);

    int shots = 0;
    for (const Target& t : targets) {
        for (float deg : {0.0f, 30.0f, -30.0f, 60.0f, -60.0f}) {
            // The ball travels against the inward normal, so 0 degrees is a square hit and the
            // signs cover both sides.
            const glm::vec2 dir = Rotate(-t.inward, deg * PI / 180.0f);
            glm::vec2 start = t.point - dir * 500.0f;
            // Falls back to a shorter run-up. At 60 degrees to a cushion, 500 mm back leaves the
            // ball 250 mm from its face, and 250 mm back leaves it 125 mm.
            if (!Clear(table, start)) start = t.point - dir * 250.0f;
            if (!Clear(table, start)) continue;  // no room on this side
            auto sim = GameTableSim(GetParam());
            sim->AddBall({start.x, R, start.y});
            sim->Hit(0, CueStroke{1.0f, PanFor(dir), 0.0f, 0.0f, 0.0f});
            ASSERT_GT(sim->StepUntilRest(300 * 40), 0) << t.what << " at " << deg;
            EXPECT_EQ(Misplaced(*sim, 0), "") << t.what << " at " << deg << " deg";
            ++shots;
        }
    }
    std::printf("%d full-power shots at cushions and jaws\n", shots);
    // Up to 90 shots are possible. Requiring 54 keeps skipped starts from hollowing out the test.
    EXPECT_GE(shots, 18 * 3);
}

// Racks the balls, lets them settle, then strikes ball 0 at full power along +z. The order
// matters, since the stroke must meet a rack at rest. No time is stepped after the stroke; the
// caller does that on the returned reference.
TableSimulation& Break(TableSimulation& sim) {
    sim.AddRack();
    sim.Skip();
    sim.Hit(0, CueStroke{1.0f, PanFor({0.0f, 1.0f}), 0.0f, 0.0f, 0.0f});
    return sim;
}

TEST_P(GameTable, FullPowerBreakScattersTheRackAndRestsWithinTwentyFiveSeconds) {
    auto sim = GameTableSim(GetParam());
    ASSERT_TRUE(sim);
    Break(*sim);
    std::vector<glm::vec3> rack;
    // Recorded before StepUntilRest runs, so the distances below are measured from the racked
    // positions.
    for (int i = 0; i < sim->ballCount(); ++i) rack.push_back(sim->ball(i).currentState.position);
    const int steps = sim->StepUntilRest(static_cast<int>(25.0f / TableSimulation::TIME_STEP));
    ASSERT_GT(steps, 0) << "balls still moving after 25 s";
    int moved = 0, pocketed = 0;
    for (int i = 1; i < sim->ballCount(); ++i) {
        // The comparison adds 1 or 0. The distance includes height, so a ball's drop into a pocket
        // counts as movement too.
        moved += glm::length(sim->ball(i).currentState.position - rack[static_cast<size_t>(i)]) > 100.0f;
        pocketed += sim->place(i) == TableSimulation::BallPlace::POCKET;
        EXPECT_EQ(Misplaced(*sim, i), "");
    }
    EXPECT_EQ(Misplaced(*sim, 0), "");
    std::printf("%d-foot break: rest after %.2f s, %d of 15 moved over 100 mm, %d pocketed\n",
                GetParam() ? 12 : 10, steps * TableSimulation::TIME_STEP, moved, pocketed);
    EXPECT_GE(moved, 10) << "the rack was not scattered";
}

TEST_P(GameTable, SameBreakTwiceGivesTheSameBits) {
    auto a = GameTableSim(GetParam());
    auto b = GameTableSim(GetParam());
    ASSERT_TRUE(a && b);
    // Break returns the simulation it was given, so this steps *a itself and not a copy.
    Break(*a).StepUntilRest();
    Break(*b).StepUntilRest();
    std::printf("break hash %016llx\n", static_cast<unsigned long long>(a->StateHash()));
    EXPECT_EQ(a->StateHash(), b->StateHash());
    EXPECT_EQ(a->steps(), b->steps());
    // The break's end state, pinned: any change of a physics result shows here, not only a
    // difference between two runs. Re-pin only for a change meant to alter play.
    const uint64_t pinned = GetParam() ? 0xce4512de60aca587ull : 0x23f9a58050330f19ull;
    // std::hex also applies to the hash streamed after it, so a failure shows the value in the
    // same base as the pinned literals.
    EXPECT_EQ(a->StateHash(), pinned) << std::hex << "break hash " << a->StateHash();
}

INSTANTIATE_TEST_SUITE_P(Tables, GameTable, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters, digits or underscores.
                             return i.param ? "Table12" : "Table10";
                         });

}  // namespace
}  // namespace Korvu::Tests
