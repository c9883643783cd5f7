/*
 * Rebuilds a recorded shot on a table, bodies and physics world of its own, and steps it until the
 * balls rest. Create loads the table and restores the balls, Strike applies the recorded hit once,
 * and Step advances the physics and closes a frame whenever the recorded number of steps has run.
 * _bodies and _places are indexed by ball index, while _world holds plain pointers into _bodies in
 * the recorded stepping order. Frame boundaries matter to the result, because balls are declared
 * pocketed or out only there.
 */
#include "replay/ShotTable.h"

#include <algorithm>
#include <cmath>

#include "core/Core.h"
#include "physics/StrikeMath.h"
#include "utils/Util.h"

namespace Korvu::Replay {

using GameCore::Physics::KorvuPhysics;
using GameCore::Physics::Bodies::BallBody;
using GameCore::Physics::Bodies::Body;

namespace {

// The core's step, computed as the core computes it.
float TimeStep() {
    using GameCore::Core;
    // A replay matches bit for bit only if this is the very same float the core uses, so the
    // cut-off is part of the value.
    return Utils::Util::CutOffFloat(1.0f / static_cast<float>(Core::BASE_FRAMERATE * Core::PHYSICS_SUB_STEPS));
}

}  // namespace

void ApplyHitDesc(const GameCore::Cue::HitDesc& hit, BallBody& body, float radius) {
    const auto& cs = hit.cueState;
    GameCore::Physics::StrikeInput in;
    in.ballPosition = body.position();
    in.radius = radius;
    in.tipPosition = glm::vec3(cs.cuePositionX, cs.cuePositionY, cs.cuePositionZ);
    in.cueDirection = glm::vec3(cs.cueDirectionX, cs.cueDirectionY, cs.cueDirectionZ);
    in.tilt = cs.tilt;
    in.power = hit.power;
    const GameCore::Physics::Strike strike = GameCore::Physics::ComputeStrike(in);
    // Only ever sets the flag; a value restored from the record is not cleared by a strike without
    // it.
    if (strike.justHit) body.justHit = true;
    body.hitRestitutionCoef = strike.hitRestitutionCoef;
    // Forgets the cushion RestoreBall brought back, so the stroke starts with none.
    body.lastCorrectedBounceTargetID = -1;
    body.Hit(strike.impulse, strike.delta, GameCore::Physics::HIT_SPIN, GameCore::Physics::HIT_STIFFNESS,
             strike.masseMode);
}

std::unique_ptr<ShotTable> ShotTable::Create(const ShotRecord& shot, std::string& error) {
    std::unique_ptr<ShotTable> t(new ShotTable());
    t->_shot = shot;
    GameCore::Table::TableOptions options;
    options.goalGame = shot.questTable;
    t->_table = GameCore::Physics::PyramidTable::Load(nullptr, shot.tableSize, options, error);
    if (!t->_table) return nullptr;
    if (!GameCore::Physics::BallDescription::Load(GameCore::Physics::BallDescription::PYRAMID, t->_desc, error))
        return nullptr;
    t->_desc.ApplyClassSettings();

    // Sized by the highest index, not by the number of balls: indices 0, 2 and 5 give six slots,
    // with 1, 3 and 4 left empty and CLEAR.
    int count = 0;
    for (const ShotBall& b : shot.balls) count = std::max(count, b.index + 1);
    t->_bodies.resize(static_cast<size_t>(count));
    t->_places.assign(static_cast<size_t>(count), BallPlace::CLEAR);
    // Bodies in ball order, as the ball set makes them: a pair of moving balls is resolved from
    // the lower body id.
    for (const ShotBall& b : shot.balls) {
        t->_places[static_cast<size_t>(b.index)] = b.state;
        // A ball outside the world keeps its place but gets no body, which is why users of _bodies
        // test for null.
        if (!InWorld(b.state)) continue;
        auto body = std::make_unique<BallBody>(nullptr, BALL_RADIUS, t->_desc.settings.mass);
        body->name = "ball" + std::to_string(b.index);
        body->friction = t->_desc.settings.friction;
        body->restitution = t->_desc.settings.restitution;
        RestoreBall(b, *body, *t->_table);
        t->_bodies[static_cast<size_t>(b.index)] = std::move(body);
    }
    for (int index : shot.world) t->_world.push_back(t->_bodies[static_cast<size_t>(index)].get());
    t->_physics = std::make_unique<KorvuPhysics>(nullptr, t->_table.get(), &t->_world, TimeStep());
    // The listener keeps a plain pointer; it stays valid when the unique_ptr is handed to the
    // caller, since the object itself does not move.
    ShotTable* self = t.get();
    t->_physics->OnCollision.Add([self](const GameCore::Physics::Events::CollisionEventData& e) {
        self->_paths.OnCollision(e, static_cast<int>(self->_steps), [self](const Body* b) { return self->IndexOf(b); });
    });
    t->_paths.Begin(count, shot.hit.cueball);
    // Puts the start layout into the paths at step 0.
    t->SampleAll();
    return t;
}

ShotTable::~ShotTable() {
    // The world holds a pointer to the body list.
    _physics.reset();
}

void ShotTable::Strike() {
    // Step strikes by itself if nobody has, so the guard keeps the impulse from being applied
    // twice.
    if (_struck) return;
    _struck = true;
    if (BallBody* cue = _bodies[static_cast<size_t>(_shot.hit.cueball)].get()) ApplyHitDesc(_shot.hit, *cue, BALL_RADIUS);
}

int ShotTable::FrameLength(int frame) const {
    // With frameSteps {5, 4}, frame 0 has 5 steps, frame 1 has 4 and frame 2 falls back to
    // STEPS_PER_FRAME.
    return frame < static_cast<int>(_shot.frameSteps.size()) ? _shot.frameSteps[static_cast<size_t>(frame)]
                                                             : ShotRecord::STEPS_PER_FRAME;
}

bool ShotTable::Step() {
    if (_rested) return false;
    if (!_struck) Strike();
    // Counted before the physics runs, so contacts raised inside this step carry its number, as
    // they do in the recorder.
    ++_steps;
    ++_stepsInFrame;
    if (!_physics->Step()) {
        // The core ends the shot inside this frame, before its bookkeeping.
        _rested = true;
        ++_frame;
        SampleAll();
        return false;
    }
    // Closing a frame at another step would take a ball out of the world earlier or later and
    // could change the collisions that follow.
    if (_stepsInFrame >= FrameLength(_frame)) EndFrame();
    return true;
}

// True when the balls came to rest, false when MAX_STEPS ran out first.
bool ShotTable::RunToRest() {
    while (_steps < MAX_STEPS)
        if (!Step()) return true;
    return false;
}

void ShotTable::EndFrame() {
    // The ball set after a frame: a ball below the cloth fell into a pocket inside the rails, or
    // off the table outside them (then it leaves the world).
    for (size_t i = 0; i < _bodies.size(); ++i) {
        BallBody* b = _bodies[i].get();
        // Only balls still ON_TABLE are judged, so one already in a pocket is not classified
        // again.
        if (!b || _places[i] != BallPlace::ON_TABLE || !(b->y() < 0.0f)) continue;
        if (std::fabs(b->x()) <= _table->boardHalfWidth() && std::fabs(b->z()) <= _table->boardHalfLength()) {
            _places[i] = BallPlace::POCKET;
        } else {
            _places[i] = BallPlace::OUT;
            b->Stop();
            // Removes just the pointer from the stepping list. The body stays in _bodies, so
            // Layout can still report where it left; a pocketed ball remains in the world.
            std::erase(_world, b);
        }
    }
    SampleAll();
    ++_frame;
    _stepsInFrame = 0;
}

void ShotTable::SampleAll() {
    for (size_t i = 0; i < _bodies.size(); ++i)
        if (const BallBody* b = _bodies[i].get()) {
            const glm::vec3& p = b->position();
            _paths.Sample(static_cast<int>(i), static_cast<int>(_steps), {p.x, p.z});
        }
}

int ShotTable::IndexOf(const Body* body) const {
    for (size_t i = 0; i < _bodies.size(); ++i)
        if (_bodies[i].get() == body) return static_cast<int>(i);
    return -1;
}

std::vector<EndBall> ShotTable::Layout() const {
    std::vector<EndBall> out;
    for (const ShotBall& b : _shot.balls) {
        const BallBody* body = _bodies[static_cast<size_t>(b.index)].get();
        // A ball that never had a body is reported where the record had it before the strike.
        const glm::vec3 p = body ? body->position() : b.current.position;
        out.push_back({b.index, _places[static_cast<size_t>(b.index)], p.x, p.z});
    }
    return out;
}

const BallBody* ShotTable::body(int index) const {
    return index >= 0 && index < static_cast<int>(_bodies.size()) ? _bodies[static_cast<size_t>(index)].get() : nullptr;
}

BallPlace ShotTable::place(int index) const {
    // An index outside the shot reads as CLEAR, which InWorld treats as not in play.
    return index >= 0 && index < static_cast<int>(_places.size()) ? _places[static_cast<size_t>(index)] : BallPlace::CLEAR;
}

}  // namespace Korvu::Replay
