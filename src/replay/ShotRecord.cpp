/*
 * Copies a ball's physics state between a live BallBody and the plain ShotBall of a record, turns
 * ball places into text and back, and compares two end layouts. CaptureBall and RestoreBall mirror
 * each other: a field carried by one has to be carried by the other, or a replay starts from a
 * different state. The last corrected cushion travels as a position in table.allBodies() instead
 * of a body id, so a record fits another table whose bodies stand in the same order.
 */
#include "replay/ShotRecord.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "physics/Body.h"
#include "physics/TableBase.h"

namespace Korvu::Replay {

using GameCore::Physics::Bodies::BallBody;
using GameCore::Physics::Bodies::Body;
using GameCore::Physics::Bodies::State;

namespace {

// Indexed by the numeric value of BallPlace, so the order must follow the enum; both lookups below
// also rely on there being five names.
constexpr const char* kPlaceNames[] = {"CLEAR", "ON_TABLE", "POCKET", "OUT", "RACK"};

BallMotion MotionOf(const State& s) { return {s.position, s.rotation, s.linVelocity, s.rotVelocity}; }

void Apply(const BallMotion& m, State& s) {
    s.position = m.position;
    s.rotation = m.rotation;
    s.linVelocity = m.linVelocity;
    s.rotVelocity = m.rotVelocity;
}

// Compares bytes, not values: 0.0f and -0.0f differ here although == calls them equal.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

const char* PlaceName(BallPlace place) {
    const int i = static_cast<int>(place);
    // A number outside the enum, such as 7, reads as CLEAR instead of indexing past the array.
    return i >= 0 && i < 5 ? kPlaceNames[i] : "CLEAR";
}

bool PlaceFromName(const std::string& name, BallPlace& place) {
    for (int i = 0; i < 5; ++i)
        if (name == kPlaceNames[i]) {
            place = static_cast<BallPlace>(i);
            return true;
        }
    // On failure `place` keeps the value the caller gave it.
    return false;
}

const ShotBall* ShotRecord::ball(int index) const {
    for (const ShotBall& b : balls)
        if (b.index == index) return &b;
    return nullptr;
}

ShotBall CaptureBall(int index, BallPlace state, const BallBody& body, const GameCore::Table::TableBase& table) {
    ShotBall b;
    b.index = index;
    b.state = state;
    b.current = MotionOf(body.currentState);
    b.old = MotionOf(body.oldState);
    b.stored = MotionOf(body.storedState);
    b.classID = static_cast<int>(body.classID);
    b.zone = body.currentZone;
    b.label = body.label;
    b.active = body.isActive;
    b.movable = body.movable;
    b.inactiveTime = body.inactiveTime;
    b.impulseDenominatorCounter = body.impulseDenominatorCounter;
    b.cueball = body.isCueball;
    b.masseMode = body.masseMode;
    b.justHit = body.justHit;
    b.hitRestitutionCoef = body.hitRestitutionCoef;
    b.lastCushion = -1;
    const auto& bodies = table.allBodies();
    // An id of -1 means no cushion; that, or an id not in the table's list, leaves lastCushion at
    // -1.
    for (size_t i = 0; i < bodies.size(); ++i)
        if (body.lastCorrectedBounceTargetID != -1 && bodies[i]->id == body.lastCorrectedBounceTargetID)
            b.lastCushion = static_cast<int>(i);
    return b;
}

void RestoreBall(const ShotBall& b, BallBody& body, const GameCore::Table::TableBase& table) {
    Apply(b.current, body.currentState);
    Apply(b.old, body.oldState);
    Apply(b.stored, body.storedState);
    body.classID = static_cast<Body::ClassID>(b.classID);
    body.label = b.label;
    // The position must already be applied above, because the zone is worked out from it.
    if (b.zone == ShotBall::ZONE_FROM_POSITION)
        table.Zone(body);
    else
        body.currentZone = b.zone;
    body.isActive = b.active;
    body.movable = b.movable;
    body.inactiveTime = b.inactiveTime;
    body.impulseDenominatorCounter = b.impulseDenominatorCounter;
    body.isCueball = b.cueball;
    body.masseMode = b.masseMode;
    body.justHit = b.justHit;
    body.hitRestitutionCoef = b.hitRestitutionCoef;
    const auto& bodies = table.allBodies();
    body.lastCorrectedBounceTargetID =
        b.lastCushion >= 0 && static_cast<size_t>(b.lastCushion) < bodies.size() ? bodies[static_cast<size_t>(b.lastCushion)]->id
                                                                                 : -1;
}

std::vector<int> EndDifferences(const std::vector<EndBall>& a, const std::vector<EndBall>& b) {
    // Keyed by ball index, so the order of the two lists does not matter.
    std::map<int, const EndBall*> left, right;
    for (const EndBall& e : a) left[e.index] = &e;
    for (const EndBall& e : b) right[e.index] = &e;
    std::vector<int> out;
    for (const auto& [index, e] : left) {
        const auto it = right.find(index);
        if (it == right.end() || it->second->state != e->state || !SameBits(it->second->x, e->x) ||
            !SameBits(it->second->z, e->z))
            out.push_back(index);
    }
    // Balls missing on the right were reported by the first loop; this adds those missing on the
    // left, so no index comes out twice.
    for (const auto& [index, e] : right)
        if (!left.count(index)) out.push_back(index);
    // The second loop appends after the first: 7 only in `a` and 2 only in `b` arrive as 7, 2 and
    // leave as 2, 7.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace Korvu::Replay
