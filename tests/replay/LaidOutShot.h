#pragma once
// Shots laid out by hand for the replay table: balls resting where they are put, and a level
// stroke of the cue ball at a point, as a player's cue makes it.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "physics/StrikeMath.h"
#include "replay/PocketMouths.h"
#include "replay/ShotRecord.h"
#include "replay/ShotTable.h"

namespace KorvuTest {

struct LaidOutShot {
    int tableSize = 1;
    std::vector<glm::vec2> balls;  // ball 0 is struck
    glm::vec2 aimAt{0.0f};         // where the cue ball is sent (its centre's line)
    float power = 0.4f;            // as chosen, before the soft-stroke curve
    glm::vec2 offset{0.0f};        // tip offset, ball radii

    Korvu::Replay::ShotRecord Record() const {
        namespace P = Korvu::GameCore::Physics;
        Korvu::Replay::ShotRecord shot;
        shot.tableSize = tableSize;
        for (size_t i = 0; i < balls.size(); ++i) {
            Korvu::Replay::ShotBall b;
            b.index = static_cast<int>(i);
            b.current.position = glm::vec3(balls[i].x, Korvu::Replay::ShotTable::BALL_RADIUS, balls[i].y);
            b.old = b.stored = b.current;
            b.cueball = i == 0;
            shot.balls.push_back(b);
            shot.world.push_back(static_cast<int>(i));
        }
        const glm::vec2 aim = glm::normalize(aimAt - balls[0]);
        const float pan = std::atan2(-aim.y, -aim.x);
        const glm::vec3 u = P::CueForward(pan, 0.0f);
        const float r = Korvu::Replay::ShotTable::BALL_RADIUS;
        const glm::vec2 off = P::ClampTipOffset(offset) * r;
        const glm::vec3 p(balls[0].x, r, balls[0].y);
        const glm::vec3 tip = p - u * r + P::CueRight(u) * off.x + P::CueUp(u) * off.y;
        auto& c = shot.hit.cueState;
        c.pan = pan;
        c.offsetX = offset.x;
        c.offsetY = offset.y;
        c.cuePositionX = tip.x;
        c.cuePositionY = tip.y;
        c.cuePositionZ = tip.z;
        c.cueDirectionX = u.x;
        c.cueDirectionY = u.y;
        c.cueDirectionZ = u.z;
        shot.hit.power = P::SoftStrokePower(power);
        return shot;
    }

    // Played to rest on a table of its own.
    std::unique_ptr<Korvu::Replay::ShotTable> Play() const {
        std::string error;
        auto table = Korvu::Replay::ShotTable::Create(Record(), error);
        EXPECT_NE(table, nullptr) << error;
        if (!table) return nullptr;
        table->Strike();
        EXPECT_TRUE(table->RunToRest());
        return table;
    }
};

// Where the cue ball must be sent for the object ball at `object` to leave towards `target`.
inline glm::vec2 GhostBall(glm::vec2 object, glm::vec2 target) {
    return object - glm::normalize(target - object) * (2.0f * Korvu::Replay::ShotTable::BALL_RADIUS);
}

// Ball 1 sent `wide` mm to the side of pocket `pocket`'s mouth centre, by the cue ball coming in
// `cut` degrees off the ball's line (0: straight behind it).
inline LaidOutShot Towards(const Korvu::Replay::PocketMouths& mouths, int pocket, glm::vec2 object, float wide, float cut) {
    const Korvu::Replay::PocketMouth& m = mouths[static_cast<size_t>(pocket)];
    const glm::vec2 w = glm::normalize(m.centre - object);
    const glm::vec2 target = m.centre + glm::vec2(-w.y, w.x) * wide;
    const glm::vec2 dir = glm::normalize(target - object);
    const float a = glm::radians(cut);
    const glm::vec2 back(dir.x * std::cos(a) - dir.y * std::sin(a), dir.x * std::sin(a) + dir.y * std::cos(a));
    const glm::vec2 ghost = GhostBall(object, target);
    LaidOutShot shot;
    shot.balls = {ghost - back * 350.0f, object};
    shot.aimAt = ghost;
    shot.power = 0.35f;
    return shot;
}

}  // namespace KorvuTest
