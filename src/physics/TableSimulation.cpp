/*
 * Runs a table with its balls and no game core, and keeps a record of what happens to each ball.
 * AddBall creates the balls, Hit turns a cue stroke into an impulse, and Step or StepUntilRest
 * advances the world. The world reports contacts through OnCollision, which counts them per ball,
 * while UpdatePlaces notes which balls have dropped or left the table. _balls owns the balls for
 * good; _bodies is the list shared with the world and can lose entries.
 */
#include "physics/TableSimulation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "utils/Assert.h"

namespace Korvu::GameCore::Physics {

using Bodies::BallBody;
using Bodies::Body;

std::unique_ptr<TableSimulation> TableSimulation::Create(int tableSize, std::string& error,
                                                         const Table::TableOptions& options) {
    auto table = PyramidTable::Load(nullptr, tableSize, options, error);
    if (!table) return nullptr;
    BallDescription balls;
    if (!BallDescription::Load(BallDescription::PYRAMID, balls, error)) return nullptr;
    return Create(std::move(table), balls);
}

std::unique_ptr<TableSimulation> TableSimulation::Create(std::unique_ptr<Table::TableBase> table,
                                                         const BallDescription& balls) {
    return std::unique_ptr<TableSimulation>(new TableSimulation(std::move(table), balls));
}

TableSimulation::TableSimulation(std::unique_ptr<Table::TableBase> table, const BallDescription& balls)
    : _table(std::move(table)), _desc(balls) {
    // Works on the simulation's own copy and must come before the first AddBall, which reads mass,
    // friction and restitution from it.
    _desc.ApplyClassSettings();
    _bodies.reserve(32);
    // The world receives the address of _bodies while it is still empty, and AddBall fills it
    // later. That address and the `this` captured below must stay valid, so the object must not
    // move; Create puts it on the heap.
    _world = std::make_unique<KorvuPhysics>(nullptr, _table.get(), &_bodies, TIME_STEP);
    _world->OnCollision.Add([this](const Events::CollisionEventData& e) { OnCollision(e); });
}

// The index returned is the ball's place in _balls and in all the per-ball vectors, so each of
// them must grow by one entry here.
int TableSimulation::AddBall(const glm::vec3& position, const glm::vec3& linVelocity,
                             const glm::vec3& rotVelocity) {
    const int index = ballCount();
    auto body = std::make_unique<BallBody>(nullptr, BALL_RADIUS, _desc.settings.mass);
    body->name = "ball" + std::to_string(index);
    body->friction = _desc.settings.friction;
    body->restitution = _desc.settings.restitution;
    body->classID = Body::BALL;
    body->_gravityForce = glm::vec3(0.0f, KorvuPhysics::GRAVITY * body->mass, 0.0f);
    body->isCueball = index == _cueball;
    body->MoveTo(position);
    body->currentState.linVelocity = linVelocity;
    body->currentState.rotVelocity = rotVelocity;
    // Done after position and velocities are set, so that the old state equals the start state.
    body->CopyCurrentStateToOld();
    body->StoreState();
    body->isActive = true;
    _table->Zone(*body);
    // Has to precede the move into _balls, which empties `body`.
    _bodies.push_back(body.get());
    _balls.push_back(std::move(body));
    _places.push_back(BallPlace::ON_TABLE);
    _pockets.push_back(-1);
    _ballContacts.push_back(0);
    _cushionContacts.push_back(0);
    _jawContacts.push_back(0);
    return index;
}

void TableSimulation::AddRack() {
    for (size_t i = 0; i < _desc.initialPositions.size(); ++i) {
        glm::vec2 p = _desc.StartPosition(i, _table->halfLength());
        // The start position is 2D, so its y becomes the world z. The centre lies one radius above
        // y = 0.
        AddBall(glm::vec3(p.x, BALL_RADIUS, p.y));
    }
}

// The index is remembered even if no such ball exists yet: SetCueball(0) before AddRack makes the
// first ball of the rack the cue ball.
void TableSimulation::SetCueball(int index) {
    for (size_t i = 0; i < _balls.size(); ++i) _balls[i]->isCueball = static_cast<int>(i) == index;
    _cueball = index;
}

Strike TableSimulation::ComputeStrike(const glm::vec3& p, float radius, const CueStroke& stroke) {
    // The cue's strike: soft strokes eased, low elevations flattened, and the tip one radius from
    // the centre on the offset cue axis, as the strike animation leaves it.
    const float t = FlattenStrikeTilt(stroke.tilt);
    const glm::vec3 u = CueForward(stroke.pan, t);
    // The offset is clamped in ball radii and only then scaled. With a radius of 34, an offset of
    // (1, 0) is cut to 0.785 and becomes about 26.7 units.
    const glm::vec2 off = ClampTipOffset(glm::vec2(stroke.offsetX, stroke.offsetY)) * radius;

    StrikeInput in;
    in.ballPosition = p;
    in.radius = radius;
    in.tipPosition = p - u * radius + CueRight(u) * off.x + CueUp(u) * off.y;
    in.cueDirection = u;
    in.tilt = t;
    in.power = SoftStrokePower(stroke.power);
    return Physics::ComputeStrike(in);
}

void TableSimulation::Hit(int index, const CueStroke& stroke) {
    BallBody& b = ball(index);
    const Strike s = ComputeStrike(b.currentState.position, b.radius, stroke);
    if (s.justHit) b.justHit = true;
    b.hitRestitutionCoef = s.hitRestitutionCoef;
    b.lastCorrectedBounceTargetID = -1;
    b.Hit(s.impulse, s.delta, HIT_SPIN, HIT_STIFFNESS, s.masseMode);
}

bool TableSimulation::Step() {
    ++_steps;
    return _world->Step();
}

// Returns the number of steps taken, counting the one that reported the end, or -1 if maxSteps ran
// out first. With maxSteps = 7 the frames have 5 and 2 steps.
int TableSimulation::StepUntilRest(int maxSteps) {
    int taken = 0;
    while (taken < maxSteps) {
        // One rendered frame: up to five steps, then the ball set's bookkeeping.
        bool running = true;
        for (int i = 0; i < 5 && taken < maxSteps; ++i) {
            ++taken;
            if (!Step()) {
                running = false;
                break;
            }
        }
        UpdatePlaces();
        if (!running) return taken;
    }
    return -1;
}

void TableSimulation::UpdatePlaces() {
    for (size_t i = 0; i < _balls.size(); ++i) {
        // A place other than ON_TABLE is final, so a ball is judged once, the first time it is
        // seen below y = 0.
        if (_places[i] != BallPlace::ON_TABLE) continue;
        BallBody& b = *_balls[i];
        const glm::vec3& p = b.currentState.position;
        if (!(p.y < 0.0f)) continue;
        if (std::fabs(p.x) <= _table->boardHalfWidth() && std::fabs(p.z) <= _table->boardHalfLength()) {
            _places[i] = BallPlace::POCKET;
            _pockets[i] = Table::Zones::PocketNumber(b.currentZone);
        } else {
            _places[i] = BallPlace::OUT;
            b.Stop();
            // Takes the ball out of the world's list only. It stays in _balls, so indices,
            // counters and StateHash still cover it.
            std::erase(_bodies, &b);
        }
    }
}

void TableSimulation::OnCollision(const Events::CollisionEventData& e) {
    auto indexOf = [this](const Body* body) {
        for (size_t i = 0; i < _balls.size(); ++i)
            if (_balls[i].get() == body) return static_cast<int>(i);
        return -1;
    };
    // The world raises contacts of the copy's own balls only.
    const int i = indexOf(e.ball);
    // Guards the casts below: -1 as size_t would be a huge index.
    KORVU_ASSERT(i >= 0);
    switch (e.other->classID) {
        case Body::BALL:
        case Body::BALL_IN_POCKET:
        case Body::BALL_ABOVE_POCKET:
            // A contact between two own balls counts for both. Any other body with a ball class is
            // counted as a jaw contact.
            if (e.other->type == Body::SPHERE && indexOf(e.other) >= 0) {
                ++_ballContacts[static_cast<size_t>(i)];
                ++_ballContacts[static_cast<size_t>(indexOf(e.other))];
            } else {
                ++_jawContacts[static_cast<size_t>(i)];
            }
            break;
        case Body::BORDER:
        case Body::BORDER_END: ++_cushionContacts[static_cast<size_t>(i)]; break;
        case Body::POCKET_SPHERE: ++_jawContacts[static_cast<size_t>(i)]; break;
        default: break;
    }
}

// Mixes the raw bytes of each ball's state in index order, so runs compare equal only if they
// match bit for bit; even 0.0 and -0.0 differ. Places and contact counts are not included.
uint64_t TableSimulation::StateHash() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            h ^= bytes[i];
            h *= 1099511628211ull;
        }
    };
    for (const auto& b : _balls) {
        const Bodies::State& s = b->currentState;
        mix(&s.position, sizeof s.position);
        mix(&s.linVelocity, sizeof s.linVelocity);
        mix(&s.rotVelocity, sizeof s.rotVelocity);
        mix(&s.rotation, sizeof s.rotation);
    }
    return h;
}

}  // namespace Korvu::GameCore::Physics
