#pragma once
// Arranges a ball set for a test: only the listed balls on the table, each at its (x, z).
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "core/BallBase.h"
#include "core/BallsBase.h"

namespace KorvuTest {

using BallSpots = std::vector<std::pair<int, glm::vec2>>;

// Where the balls that are not listed go.
enum class Unlisted {
    Removed,  // off the table, as a ball that left it
    Racked,   // to the rack, as if potted earlier
    Cleared,  // in no list at all, so the rules see neither a pocketed nor an escaped ball
};

inline void LayOutBalls(Korvu::GameCore::Balls::BallsBase& balls, const BallSpots& spots, Unlisted unlisted) {
    using Korvu::GameCore::Balls::BallBase;
    for (int i = 0; i < balls.count(); ++i) {
        bool keep = false;
        for (const auto& s : spots) keep = keep || s.first == i;
        if (keep) continue;
        BallBase& ball = balls.ball(i);
        if (unlisted == Unlisted::Cleared)
            balls.ClearBall(ball);
        else if (ball.state() == BallBase::ON_TABLE && unlisted == Unlisted::Removed)
            balls.RemoveBall(i);
        else if (ball.state() == BallBase::ON_TABLE)
            balls.RackBall(i, 0);
    }
    for (const auto& s : spots) balls.PutonBall(s.first, glm::vec3(s.second.x, balls.radius(), s.second.y));
}

}  // namespace KorvuTest
