#pragma once
// What the lobby (or the step to the next level) hands to the game scene it starts.

namespace Korvu::Game {

class LaunchData {
public:
    enum class Rules : int {
        RULES_ANY = 0,
        RULES_PYRAMID_FREE = 1,
        RULES_PYRAMID_DYNAMIC = 2,
        RULES_PYRAMID_CLASSIC71 = 3,
        RULES_PYRAMID_MOCSOW = 4,
        RULES_POOL_8 = 5,
        RULES_POOL_9 = 6,
        RULES_POOL_10 = 7,
        RULES_15RED = 8,
        RULES_6RED = 9,
    };

    LaunchData() = default;
    explicit LaunchData(bool hintsAvailable) : aimingHintsAvailable(hintsAvailable) {}
    virtual ~LaunchData() = default;

    Rules rules = Rules::RULES_ANY;  // no mode consults it
    bool aimingHintsAvailable = false;  // create the aiming hint
};

// A quest level: difficulty 0..3 and the 0-based level index.
class GoalGameLaunchData : public LaunchData {
public:
    GoalGameLaunchData() = default;
    GoalGameLaunchData(int difficulty_, int level_, bool hintsAvailable)
        : LaunchData(hintsAvailable), difficulty(difficulty_), level(level_) {}

    int difficulty = 0;
    int level = 0;
};

// A tutorial level; recorded in the progress like a quest level of difficulty 0.
class TutorialGameLaunchData : public GoalGameLaunchData {
public:
    TutorialGameLaunchData() = default;
    TutorialGameLaunchData(int level_, bool hintsAvailable) : GoalGameLaunchData(0, level_, hintsAvailable) {}
};

class PVEGameLaunchData : public LaunchData {
public:
    using LaunchData::LaunchData;
};

class TrainingGameLaunchData : public LaunchData {
public:
    using LaunchData::LaunchData;
};

}  // namespace Korvu::Game
