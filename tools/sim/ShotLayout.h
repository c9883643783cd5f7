#pragma once
// Ball layouts of `korvu-sim shot`: a JSON list of {"index", "x", "z"} (mm) giving the balls that
// are on the table; every ball not listed is off it.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "BallInput.h"

namespace Korvu::Sim {

struct ShotBall {
    int index = 0;
    glm::vec2 xz{0.0f};
};

// Parses and checks a layout for a set of `ballCount` balls: each entry names a distinct index in
// 0..ballCount-1, lies on the field (its centre at least one radius inside the cushion lines), and
// overlaps no other ball. The result is sorted by index. On failure returns false and sets `error`
// to one line naming the entry and the field at fault.
bool ParseShotLayout(const std::string& text, const FieldLimits& field, int ballCount, std::vector<ShotBall>& out,
                     std::string& error);

}  // namespace Korvu::Sim
