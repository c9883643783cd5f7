/*
 * Builds a ShotRecord and its paths from the events of a running core. A strike starts a fresh
 * attempt, each frame adds its step count and a position sample, and rest adds the final frame and
 * the end layout before the attempt is copied to the last shot. The flag _underWay makes events
 * outside a shot count for nothing, and _stepsBefore is the step clock that both samples and
 * contacts are stamped with.
 */
#include "replay/ShotRecorder.h"

#include "core/BallsBase.h"
#include "core/Core.h"
#include "core/HitDesc.h"
#include "physics/KorvuPhysics.h"
#include "physics/TableBase.h"

namespace Korvu::Replay {

using GameCore::Balls::BallBase;
using GameCore::Physics::Bodies::Body;

ShotRecorder::ShotRecorder(GameCore::Core& core, std::string mode) : _core(&core), _mode(std::move(mode)) {
    _tableSize = core.environment().tableSize != 0 ? 1 : 0;
    core.OnStrike.Add(this, &ShotRecorder::OnStrike);
    core.OnFrameStepped.Add(this, &ShotRecorder::OnFrameStepped);
    core.OnShotRested.Add(this, &ShotRecorder::OnShotRested);
    // Without physics the recorder still works but gets no contacts.
    if (core.physics()) core.physics()->OnCollision.Add(this, &ShotRecorder::OnCollision);
}

ShotRecorder::~ShotRecorder() { Detach(); }

void ShotRecorder::Detach() {
    GameCore::Core* core = _core.get();
    // Cleared before the listeners are removed, so a second call, such as the destructor's after
    // an explicit Detach, returns at once.
    _core = nullptr;
    if (!core) return;
    core->OnStrike.RemoveAllOf(this);
    core->OnFrameStepped.RemoveAllOf(this);
    core->OnShotRested.RemoveAllOf(this);
    if (core->physics()) core->physics()->OnCollision.RemoveAllOf(this);
}

// Gives the position in the ball list, or -1 for a body that belongs to no ball.
int ShotRecorder::BallOf(const Body* body) const {
    const GameCore::Core* core = _core.get();
    if (!core || !core->balls()) return -1;
    const auto& list = core->balls()->list();
    for (size_t i = 0; i < list.size(); ++i)
        if (&list[i]->body() == body) return static_cast<int>(i);
    return -1;
}

void ShotRecorder::SampleAll() {
    const GameCore::Core* core = _core.get();
    if (!core || !core->balls()) return;
    for (const BallBase* b : core->balls()->list()) {
        // Balls that are cleared, out or in the rack get no path point.
        if (!InWorld(static_cast<BallPlace>(b->state()))) continue;
        const glm::vec3& p = b->body().position();
        _attemptPaths.Sample(b->index(), _stepsBefore, {p.x, p.z});
    }
}

void ShotRecorder::OnStrike(const GameCore::Cue::HitDesc& hit) {
    GameCore::Core* core = _core.get();
    if (!core || !core->balls() || !core->table()) return;
    GameCore::Balls::BallsBase& balls = *core->balls();
    _attempt = ShotRecord{};
    _attempt.tableSize = _tableSize;
    _attempt.questTable = core->environment().goalGame;
    _attempt.mode = _mode;
    _attempt.hit = hit;
    for (const BallBase* b : balls.list())
        _attempt.balls.push_back(CaptureBall(b->index(), static_cast<BallPlace>(b->state()), b->body(), *core->table()));
    // The physics world's order can differ from the ball list's, so it is kept separately, as
    // indices from which ShotTable::Create rebuilds the same order.
    for (const auto* body : balls.bodies()) _attempt.world.push_back(BallOf(body));
    _attemptPaths.Begin(balls.count(), hit.cueball);
    _stepsBefore = 0;
    _underWay = _hasAttempt = true;
    SampleAll();
}

void ShotRecorder::OnFrameStepped(int steps) {
    if (!_underWay) return;
    // A frame shorter than a step runs none; it changes nothing a replay needs.
    if (steps > 0) _attempt.frameSteps.push_back(steps);
    // Added before sampling, so points carry the step count at the frame's end: frames of 5 and 4
    // steps give points at 0, 5 and 9.
    _stepsBefore += steps;
    SampleAll();
}

void ShotRecorder::OnCollision(const GameCore::Physics::Events::CollisionEventData& e) {
    const GameCore::Core* core = _core.get();
    if (!_underWay || !core) return;
    // Inside a step: the frame's steps so far count this one.
    _attemptPaths.OnCollision(e, _stepsBefore + core->lastFrameSteps(), [this](const Body* b) { return BallOf(b); });
}

void ShotRecorder::OnShotRested() {
    GameCore::Core* core = _core.get();
    if (!_underWay || !core || !core->balls()) return;
    // From here OnFrameStepped ignores further calls, so the last frame, added just below, cannot
    // be counted twice.
    _underWay = false;
    const int last = core->lastFrameSteps();
    if (last > 0) _attempt.frameSteps.push_back(last);
    _stepsBefore += last;
    SampleAll();
    auto& end = _attempt.end.emplace();
    for (const BallBase* b : core->balls()->list()) {
        const glm::vec3& p = b->body().position();
        end.push_back({b->index(), static_cast<BallPlace>(b->state()), p.x, p.z});
    }
    // A copy, because the next strike resets _attempt while lastShot() must stay valid.
    _last = _attempt;
    _lastPaths = _attemptPaths;
    _hasLast = true;
    // Called last, when lastShot() already returns this shot.
    if (onShotRested) onShotRested(_last, _lastPaths);
}

}  // namespace Korvu::Replay
