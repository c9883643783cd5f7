/*
 * Advances the balls in fixed time steps and reports when they come to rest. Step runs one
 * Integrate and raises PhysicsStopped once nothing moves, while Skip loops Integrate to rest
 * without raising either event. Integrate moves the balls on trial, labels them by place, collects
 * contacts at the trial positions, rewinds, and solves velocities before the real move. The active
 * list and contact pool serve one step, so labelling must precede detection, and detection the
 * contact passes.
 */
#include "physics/KorvuPhysics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/Log.h"
#include "physics/TableBase.h"

namespace Korvu::GameCore::Physics {

using Bodies::BallBody;
using Bodies::Body;
using Collisions::KorvuCollision;

namespace {

// Overlapping bodies are pushed apart at up to 50 mm/s, so a deep overlap does not fire a ball off.
constexpr float MAX_SEPARATION_SPEED = 50.0f;

std::string FloatText(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}

bool IsSphere(const Body& b) { return b.type == Body::SPHERE; }

}  // namespace

KorvuPhysics::KorvuPhysics(Core* /*core*/, Table::TableBase* table, std::vector<BallBody*>* bodies,
                           float timeStep)
    : _table(table), _balls(bodies), _timeStep(timeStep) {
    Engine::Debug::Log("TIMESTEP=" + FloatText(timeStep));
    // Integrate multiplies this force by invMass, so with invMass equal to 1 / mass a ball falls
    // at GRAVITY whatever its mass.
    for (BallBody* b : *_balls) b->_gravityForce = glm::vec3(0.0f, GRAVITY * b->mass, 0.0f);
    _activeBalls.reserve(32);
    _bodiesToCheck.reserve(64);
}

// The limit is truncated to whole steps: a 0.01 s step allows 12000. A zero or negative time step
// gives 0, so the first step with motion already exceeds it.
int KorvuPhysics::MaxMotionSteps() const {
    return _timeStep > 0.0f ? static_cast<int>(MAX_MOTION_SECONDS / _timeStep) : 0;
}

void KorvuPhysics::RestAll() {
    for (BallBody* b : *_balls)
        if (b->isActive) b->FullStop();
    _creepTime = 0.0f;
}

bool KorvuPhysics::Step() {
    if (Integrate()) {
        _once = true;
        if (++_motionSteps > MaxMotionSteps()) {
            Engine::Debug::LogWarning("Physics: the balls were still moving after " + FloatText(MAX_MOTION_SECONDS) +
                                      " s of simulated play; they are put to rest where they are");
            // PhysicsStopped is not raised here but by a later call, when Integrate finds no
            // active ball.
            RestAll();
        }
        return true;
    }
    _motionSteps = 0;
    // Before the first step with motion, or right after Skip, an idle world returns true and
    // reports no stop.
    if (!_once) return true;
    const auto& list = *_balls;
    for (size_t i = 0; i < list.size(); ++i) {
        const glm::vec3& p = list[i]->currentState.position;
        Engine::Debug::Log(std::to_string(i) + "  " + FloatText(p.x) + ", " + FloatText(p.y) + ", " +
                           FloatText(p.z));
    }
    PhysicsStopped.Invoke();
    return false;
}

void KorvuPhysics::Skip() {
    _skip = true;
    int steps = 0;
    while (Integrate()) {
        if (++steps > MaxMotionSteps()) {
            Engine::Debug::LogWarning("Physics: the balls did not settle within " + FloatText(MAX_MOTION_SECONDS) +
                                      " s of simulated time; they are put to rest where they are");
            RestAll();
        }
    }
    _skip = false;
    _once = false;
    _motionSteps = 0;
    _creepTime = 0.0f;
}

bool KorvuPhysics::Integrate() {
    const float dt = _timeStep;

    // Trial move: where every moving ball would be without contacts.
    for (BallBody* b : *_balls) {
        if (!b->isActive) continue;
        b->StoreState();
        // Gravity is part of the trial so that a ball lying on a surface sinks into it slightly
        // and the contact is found.
        b->currentState.linVelocity.y += dt * (b->_gravityForce.y * b->invMass);
        b->UpdatePosition(dt, true);
        UpdateBallLabels(*b);
        _activeBalls.push_back(b);
    }
    if (_activeBalls.empty()) {
        // At rest the world holds nothing but its bodies: a shot restored onto a fresh world plays
        // as it did.
        _creepTime = 0.0f;
        return false;
    }

    DetectCollisions();

    // Back to the start of the step, or to the touching position a detector chose.
    for (BallBody* b : _activeBalls) b->RestoreState();

    const int count = _collisions.ActiveCount();
    for (int i = 0; i < count; ++i) PreprocessCollision(_collisions[i], dt);
    // Impacts are solved with the speeds from before this step's gravity, so a resting ball does
    // not bounce from the speed gravity adds in one step.
    for (int i = 0; i < count; ++i) ProcessCollisionNormal(_collisions[i], dt, false);
    for (BallBody* b : _activeBalls) b->currentState.linVelocity.y += dt * (b->_gravityForce.y * b->invMass);
    // Zero restitution keeps the contact pass from returning the speed gravity has just added as a
    // bounce.
    for (int i = 0; i < count; ++i) _collisions[i].restitution = 0.0f;
    for (int i = 0; i < count; ++i) ProcessCollisionNormal(_collisions[i], dt, true);

    const float floor = -_table->height();
    bool awake = false;
    for (BallBody* b : _activeBalls) {
        b->Freeze(dt);
        b->UpdatePosition(dt, false);
        // A ball that fell off the table (or out of a pocket) comes to rest on the room's floor.
        if (b->currentState.position.y < floor + b->radius) {
            b->currentState.position.y = floor + b->radius;
            b->FullStop();
        }
        b->CopyCurrentStateToOld();
        awake = awake || (b->isActive && b->GetShouldBeActive());
    }
    // A single ball still above the rest thresholds resets the time for the whole set.
    _creepTime = awake ? 0.0f : _creepTime + dt;
    if (_creepTime > CREEP_SECONDS) RestAll();
    _activeBalls.clear();
    return true;
}

// A ball enters the pocket class below -10 but leaves it only at 0 or higher, as long as it stays
// within the board: at -5 a pocketed ball stays pocketed, while any other ball is judged by x and
// z alone.
void KorvuPhysics::UpdateBallLabels(BallBody& ball) {
    const glm::vec3& p = ball.currentState.position;
    // A ball in a pocket stays in it while below the cloth: bouncing off a ball that already lies
    // in the net does not lift it out of the net's reach (and out through the pocket's back).
    const bool inPocket = p.y < -10.0f || (ball.classID == Body::BALL_IN_POCKET && p.y < 0.0f);
    if (inPocket && std::fabs(p.x) < _table->boardHalfWidth() && std::fabs(p.z) < _table->boardHalfLength()) {
        ball.classID = Body::BALL_IN_POCKET;
    } else if (std::fabs(p.x) > _table->halfWidth() || std::fabs(p.z) > _table->halfLength()) {
        ball.classID = Body::BALL_ABOVE_POCKET;
    } else {
        ball.classID = Body::BALL;
    }
    _table->Zone(ball);
}

void KorvuPhysics::DetectCollisions() {
    _collisions.ClearActive();
    for (BallBody* s1 : _activeBalls) {
        _bodiesToCheck.clear();
        const int Z = s1->currentZone;
        for (BallBody* s2 : *_balls) {
            if (s2 != s1 && Collisions::SphereSphere::PreprocessDetect(*s1, *s2))
                _bodiesToCheck.push_back(s2);
        }
        auto addAll = [this](const Table::BodyList& list) {
            _bodiesToCheck.insert(_bodiesToCheck.end(), list.begin(), list.end());
        };
        switch (s1->classID) {
            case Body::BALL:
                addAll(_table->planes()[Z]);
                if (s1->label == Body::BALL_LABEL_AT_POCKET_ZONE)
                    addAll(_table->endBorders()[Z]);
                else
                    addAll(_table->borders()[Z]);
                break;
            case Body::BALL_IN_POCKET: addAll(_table->pocketRigs()[Z]); break;
            case Body::BALL_ABOVE_POCKET:
                addAll(_table->planes()[Z]);
                addAll(_table->pocketBorders()[Z]);
                // Past the table's half width or length, cushions are tested only once the ball's
                // centre is at 5 or higher.
                if (s1->currentState.position.y >= 5.0f) {
                    addAll(_table->borders()[Z]);
                    addAll(_table->endBorders()[Z]);
                }
                break;
            default: break;
        }
        s1->impulseDenominatorCounter = 1;

        for (Body* b : _bodiesToCheck) {
            if (b == s1) continue;
            // With balls 3 and 7 both moving, only 3 tests the pair; if 3 rests, 7 tests it.
            // Without this check a moving pair would be tested twice in one step.
            if (b->isActive && b->id < s1->id) continue;  // a moving pair is handled from the lower id
            if (s1->currentState.position.y > s1->radius && b->classID == Body::POCKET_SPHERE) continue;
            Collisions::DetectionInfo info{s1, b, {}};
            if (IsSphere(*b))
                Collisions::SphereSphere::Detect(info, _collisions);
            else
                Collisions::SphereBox::Detect(info, _collisions);
            const auto& e = info.collisionEventData;
            // Detect is handed the pool directly, so Skip still resolves contacts and leaves out
            // only the event and the trail point.
            if (e.other == nullptr || _skip) continue;
            OnCollision.Invoke(e);
            switch (e.other->classID) {
                case Body::BORDER:
                case Body::POCKET_SPHERE:
                case Body::BORDER_END:
                case Body::BALL:
                    if (s1->ball != nullptr) s1->ball->AddTrailPoint();
                    break;
                default: break;
            }
        }
    }
}

// Must run before both normal passes. Two movable bodies of inverse mass 1 give a denominator of
// 2, and one against an immovable body gives 1; TINY keeps it above zero when neither can move.
void KorvuPhysics::PreprocessCollision(KorvuCollision& collision, float dt) {
    Body& A = *collision.info.ball;
    Body& O = *collision.info.other;
    float den = (A.movable ? A.invMass : 0.0f) + (O.movable ? O.invMass : 0.0f);
    collision.point.denominator = std::max(TINY, den);
    // With dt 0.01, a penetration of 0.03 gives (0.03 - 0.01) / 0.01 = 2 mm/s, while 1.0 would
    // give 99 and is held at 50.
    float pen = collision.point.penetration;
    collision.point.separation =
        pen > ALLOWED_PENETRATION ? std::min(MAX_SEPARATION_SPEED, (pen - ALLOWED_PENETRATION) / dt) : 0.0f;
}

}  // namespace Korvu::GameCore::Physics
