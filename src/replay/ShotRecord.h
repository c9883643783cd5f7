#pragma once
// One shot, complete enough to play it again bit for bit: the table, every ball as it stood before
// the strike (its whole physics state, not only where it was), the strike record, the physics
// steps each rendered frame ran, and the layout the balls came to rest in.
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/HitDesc.h"

namespace Korvu::GameCore::Physics::Bodies {
class BallBody;
}
namespace Korvu::GameCore::Table {
class TableBase;
}

namespace Korvu::Replay {

// Where a ball is, as the ball set keeps it (the values of BallBase::State).
enum class BallPlace : int { CLEAR = 0, ON_TABLE = 1, POCKET = 2, OUT = 3, RACK = 4 };

const char* PlaceName(BallPlace place);
// False for a name that is none of CLEAR, ON_TABLE, POCKET, OUT, RACK.
bool PlaceFromName(const std::string& name, BallPlace& place);
// The ball takes part in the physics (on the table or lying in a pocket).
inline bool InWorld(BallPlace place) { return place == BallPlace::ON_TABLE || place == BallPlace::POCKET; }

// One of a body's three kinematic states (the orientation matrix only matters for boxes).
struct BallMotion {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 linVelocity{0.0f};
    glm::vec3 rotVelocity{0.0f};
    bool operator==(const BallMotion&) const = default;
};

// A ball before the strike: its place and every field of its body that a step reads or carries.
struct ShotBall {
    static constexpr int ZONE_FROM_POSITION = -1;

    int index = 0;
    BallPlace state = BallPlace::ON_TABLE;
    BallMotion current, old, stored;
    int classID = 6;  // Body::BALL
    int zone = ZONE_FROM_POSITION;
    unsigned label = 0;
    bool active = false;
    bool movable = true;
    float inactiveTime = 0.2f;
    int impulseDenominatorCounter = 1;
    bool cueball = false;
    bool masseMode = false;
    bool justHit = false;
    float hitRestitutionCoef = 0.0f;
    // The cushion whose bounce was last corrected, as its place among the table's bodies; -1: none.
    int lastCushion = -1;
};

// Where a ball ended.
struct EndBall {
    int index = 0;
    BallPlace state = BallPlace::ON_TABLE;
    float x = 0.0f;
    float z = 0.0f;
    bool operator==(const EndBall&) const = default;
};

struct ShotRecord {
    static constexpr int STEPS_PER_FRAME = 5;  // a frame of 1/60 s

    int tableSize = 1;        // 0: 10 ft, 1: 12 ft
    bool questTable = false;  // the quest levels' smaller jaws
    std::string mode;         // the game it was played in: "training", "match", "quest" (informational)
    std::vector<ShotBall> balls;  // by index
    std::vector<int> world;       // the balls in play, in the order the physics world steps them
    GameCore::Cue::HitDesc hit;
    // Steps of each frame from the strike to rest; frames past the list run STEPS_PER_FRAME.
    std::vector<int> frameSteps;
    std::optional<std::vector<EndBall>> end;

    const ShotBall* ball(int index) const;
};

// The body's state as a shot record holds it; `table` names the last corrected cushion.
ShotBall CaptureBall(int index, BallPlace state, const GameCore::Physics::Bodies::BallBody& body,
                     const GameCore::Table::TableBase& table);
// Puts the recorded state onto `body` (a zone of ZONE_FROM_POSITION is found from the position).
void RestoreBall(const ShotBall& ball, GameCore::Physics::Bodies::BallBody& body,
                 const GameCore::Table::TableBase& table);

// Indices of the balls whose end differs (in place or in a coordinate, bit for bit), or that one
// list has and the other lacks.
std::vector<int> EndDifferences(const std::vector<EndBall>& a, const std::vector<EndBall>& b);

}  // namespace Korvu::Replay
