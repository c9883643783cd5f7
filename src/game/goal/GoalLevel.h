#pragma once
// A quest level as its file describes it: a short name, a one-line goal and, for each table size,
// the ball layout (ball 0, the cue ball, first), optionally the view's start yaw and the first-shot
// guide, an arrow from the cue ball to a point on the intended line. Positions are mm in the
// table's x-z frame (x across, z along, the field's centre at the origin).
//
//   {
//     "name": "Straight in",
//     "goal": "Pot the ball into the far corner.",
//     "tables": {
//       "12": {"balls": [[0, -900], [600, 1300]], "cue": {"yaw": 20}, "guide": {"to": [560, 1250]}},
//       "10": {"balls": [[0, -720], [480, 1040]]}
//     }
//   }
//
// "cue" and "guide" are optional; fields the reader does not know are left alone.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace Korvu::Game::GoalGames {

struct GoalLevelTable {
    std::vector<glm::vec2> balls;       // (x, z), mm
    std::optional<float> cueYaw;        // degrees about the vertical; 0 looks from the near end along +z
    std::optional<glm::vec2> guideTo;   // the guide arrow runs from ball 0 to here
};

struct GoalLevel {
    static constexpr int TABLE_10 = 0;  // the settings' table sizes
    static constexpr int TABLE_12 = 1;
    static constexpr int MAX_BALLS = 16;

    int number = 0;  // 1-based, from the file name
    std::string fileName;
    std::string name;
    std::string goal;
    std::array<GoalLevelTable, 2> tables;  // by table size
};

// The playing field a layout must lie on: ball centres within these half sizes less one radius.
struct GoalLevelField {
    float halfWidth = 0.0f;
    float halfLength = 0.0f;
    float radius = 34.0f;
};

struct GoalLevelResult {
    std::optional<GoalLevel> level;
    std::string error;  // "<file>: <field>: <what is wrong>" when level is empty
};

// "GoalGameLevel_07.json" for level 7: the file under "Levels/" of the scene "GoalGameLevel_07".
std::string GoalLevelFileName(int number);

// Reads one level file. Every ball must lie on the field of its table and overlap no other; both
// tables hold the same number of balls, 2 to 16.
GoalLevelResult ReadGoalLevel(const std::string& text, const std::string& fileName, int number,
                              const std::array<GoalLevelField, 2>& fields);

}  // namespace Korvu::Game::GoalGames
