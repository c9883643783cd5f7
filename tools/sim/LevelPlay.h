#pragma once
// One quest level of korvu-sim level: the level's scene on the headless backend with the real
// quest game judging every shot, and on the player's side the quest shot search. The player
// confirms ball 0 where it stands whenever the game asks for it to be placed, and strikes every
// shot the search chooses through the game's own cue.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "game/goal/GoalLevel.h"

namespace Korvu::Sim {

struct LevelSetup {
    const Game::GoalGames::GoalLevel* level = nullptr;
    int table = 12;     // feet
    uint64_t seed = 0;  // engine random source
    int maxShots = 30;  // then the run stops as lost
    bool paths = false; // keep every ball's path of every shot (for the picture)
};

struct LevelShotRecord {
    std::string kind;  // what the search played (see SearchChoice)
    int target = -1, pocket = -1;
    float pan = 0.0f, tilt = 0.0f, power = 0.0f;
    glm::vec2 offset{0.0f};
    int potted = 0;            // object balls the game counted
    bool cueballLost = false;  // ball 0 went in or off
    bool asPredicted = false;  // the table copy showed this very outcome, ball for ball
    int simulations = 0;
    std::vector<std::vector<glm::vec2>> paths;  // per ball index, when asked for
};

struct LevelRecord {
    bool won = false;
    std::string end;  // "won", "lost", "shot limit", "stalled"
    int shots = 0;
    int livesLeft = 0;
    int stars = 0;
    int simulations = 0;
    int balls = 0;  // the layout's balls, ball 0 included
    std::vector<glm::vec2> layout;
    std::vector<LevelShotRecord> shotList;
    double wallSeconds = 0.0;
};

// Plays the level to its end. False with `error` when the scene cannot be played at all.
bool PlayLevel(const LevelSetup& setup, LevelRecord& record, std::string& error);

}  // namespace Korvu::Sim
