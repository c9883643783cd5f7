/*
 * Collects the path points and contacts of one shot from samples and collision events. Begin has
 * to run first: it sizes the path list, and Sample drops balls outside it. OnCollision filters and
 * merges events, then adds its touching points through Sample, so bends between two frames are on
 * the path as well.
 */
#include "replay/ShotPaths.h"

#include "physics/Body.h"

namespace Korvu::Replay {

using GameCore::Physics::Bodies::BallBody;
using GameCore::Physics::Bodies::Body;

namespace {

// path returns a reference, so the empty answer has to outlive the call.
const std::vector<PathPoint> kNoPath;

glm::vec2 Xz(const glm::vec3& v) { return {v.x, v.z}; }

}  // namespace

void ShotPaths::Begin(int ballCount, int cueball) {
    _cueball = cueball;
    _paths.assign(static_cast<size_t>(ballCount > 0 ? ballCount : 0), {});
    _contacts.clear();
    _lastTouch.clear();
}

void ShotPaths::Sample(int ball, int step, glm::vec2 xz) {
    if (ball < 0 || ball >= ballCount()) return;
    auto& path = _paths[static_cast<size_t>(ball)];
    // Only the last point is compared, so a ball that leaves a place and comes back gets a new
    // point.
    if (!path.empty() && path.back().xz == xz) return;
    path.push_back({step, xz});
}

void ShotPaths::OnCollision(const GameCore::Physics::Events::CollisionEventData& e, int step, const BallOf& ballOf) {
    if (!e.ball || !e.other) return;
    // The cloth and the pockets' floors, walls and nets are touched all the time; they tell nothing.
    const Body::ClassID kind = e.other->classID;
    if (kind == Body::PLANE || kind == Body::POCKET_BORDER || kind == Body::POCKET_RIG) return;
    const int ball = ballOf(e.ball);
    if (ball < 0) return;
    ShotContact c;
    c.step = step;
    c.ball = ball;
    c.label = e.other->label;
    c.zone = e.ball->currentZone;
    // The stored position is where the ball touches; the current one is the trial move into it.
    c.at = Xz(e.ball->storedState.position);
    c.velocity = Xz(e.ball->currentState.linVelocity);
    switch (e.other->classID) {
        case Body::BORDER: c.kind = ContactKind::CUSHION; break;
        case Body::BORDER_END: c.kind = ContactKind::NOSE; break;
        case Body::POCKET_SPHERE: c.kind = ContactKind::JAW; break;
        case Body::BALL:
        case Body::BALL_IN_POCKET:
        case Body::BALL_ABOVE_POCKET:
            c.other = ballOf(e.other);
            // Leaves before the contact is noted in _lastTouch.
            if (c.other < 0) return;
            c.kind = ContactKind::BALL;
            c.otherVelocity = Xz(e.other->currentState.linVelocity);
            break;
        default: return;
    }
    // Ball indices count from 0 up, so table bodies go below zero: id 0 becomes -1 and id 5
    // becomes -6.
    const int otherKey = c.kind == ContactKind::BALL ? c.other : -1 - e.other->id;
    auto [it, fresh] = _lastTouch.try_emplace({ball, otherKey}, step);
    // Touches at steps 10, 11 and 13 give two contacts, at 10 and 13. The step is stored before
    // the return below, or a long contact would count as new again at its third step.
    const bool continued = !fresh && it->second >= step - 1;
    it->second = step;
    if (continued) return;
    _contacts.push_back(c);
    Sample(ball, step, c.at);
    if (c.kind == ContactKind::BALL) Sample(c.other, step, Xz(e.other->storedState.position));
}

const std::vector<PathPoint>& ShotPaths::path(int ball) const {
    return ball >= 0 && ball < ballCount() ? _paths[static_cast<size_t>(ball)] : kNoPath;
}

int ShotPaths::FirstObjectBall() const {
    for (const ShotContact& c : _contacts) {
        if (c.kind != ContactKind::BALL) continue;
        // The cue ball may be on either side of the event.
        if (c.ball == _cueball) return c.other;
        if (c.other == _cueball) return c.ball;
    }
    return -1;
}

std::vector<glm::vec2> ShotPaths::Points(int ball) const {
    std::vector<glm::vec2> out;
    for (const PathPoint& p : path(ball)) out.push_back(p.xz);
    return out;
}

}  // namespace Korvu::Replay
