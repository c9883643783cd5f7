#pragma once
// One whole match of korvu-sim match: the match scene on the headless backend, the computer at a
// difficulty, and on the human side a second brain that always plays to pot. Counts what the
// computer declared and what the table made of it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Korvu::Sim {

struct MatchSetup {
    int table = 12;       // feet
    int difficulty = 3;   // 0..3
    uint64_t seed = 0;    // engine random source; also picks the breaker (even: the human)
    int maxShots = 400;   // then the match ends as a draw
    // Real time one step of the computer's bounce sweep is taken to cost, seconds. 0: the
    // headless clock (a frame takes no real time, so the sweep never waits for a frame).
    // Above 0: a model clock of 1/60 s per frame plus this per step, as on a device.
    double sweepStepSeconds = 0.0;
};

// One strike, as the judge saw it.
struct ShotRecord {
    int shooter = 0;  // 0 the human, 1 the computer
    bool isBreak = false;
    bool foul = false;
    int firstHitBall = -1;                         // the first ball the cue ball touched
    std::vector<std::pair<int, int>> pocketed;     // (ball, brain pocket 0..5)
    std::vector<int> out;                          // balls that left the table
    // The computer's shots only.
    bool tryPot = false;        // the match asked the brain for a pot
    std::string kind;           // "straight", "bounce", "safety"
    float weight = 0.0f;
    int cueball = -1, declaredBall = -1, declaredPocket = -1;
    float pan = 0.0f, power = 0.0f;
    bool declaredPotted = false;  // the declared ball into the declared pocket
    float cueX = 0, cueZ = 0, targetX = 0, targetZ = 0;  // before the shot, mm
    float pocketX = 0, pocketZ = 0;                       // the declared pocket's aiming point
    float declaredEndX = 0, declaredEndZ = 0;             // where the declared ball stopped
    int declaredEndPocket = -1;                           // brain pocket it fell into, -1 none
};

struct Ratio {
    int count = 0;
    int potted = 0;
};

struct ComputerCounts {
    Ratio declared;       // tried to pot, a ball declared (the break and safeties excluded)
    Ratio straight;       // of those, straight shots
    Ratio straightHeavy;  // straight shots of weight >= 3
    Ratio bounce;
    int safeties = 0;
    Ratio misses;           // asked to miss; potted: the shot pocketed a ball
    int missesDeclared = 0; // ... the declared ball into the declared pocket
    int decisions = 0;
    int64_t decisionFrames = 0;  // from "WAITING FOR DECISION" to the decision, inclusive
    int decisionFramesMax = 0;
    int64_t sweepSteps = 0;  // steps of the bounce sweep (readings of its slicing clock)
    int sweepStepsMax = 0;   // in one decision
};

struct MatchRecord {
    uint64_t seed = 0;
    int breaker = 0;
    // "8 points", "shot limit" (a draw), "stalled" (the game stopped moving on; a draw).
    std::string end;
    std::string stalledIn;  // the state label when stalled
    int winner = -1;        // 0 human, 1 computer, -1 draw
    int score[2] = {0, 0};
    int shots[2] = {0, 0};
    int fouls[2] = {0, 0};
    ComputerCounts computer;
    int64_t frames = 0;
    double wallSeconds = 0.0;
    std::vector<ShotRecord> shotList;
};

// Plays one match to its end. False with `error` when the scene cannot be played at all (a
// missing asset); a match that ends by a limit is still a result.
bool PlayMatch(const MatchSetup& setup, MatchRecord& record, std::string& error);

}  // namespace Korvu::Sim
