#pragma once
// Records every shot of a game core as it is played: the balls' whole state and the strike record
// at the strike, the steps of each frame, the paths and contacts while the balls run, and the
// layout at rest (before the rules move any ball). A shot abandoned before it rests (a time-back
// while the balls still roll) keeps its paths so far but never becomes the last shot.
#include <functional>
#include <string>

#include "engine/Object.h"
#include "replay/ShotPaths.h"
#include "replay/ShotRecord.h"

namespace Korvu::GameCore {
class Core;
}
namespace Korvu::GameCore::Physics::Events {
struct CollisionEventData;
}

namespace Korvu::Replay {

class ShotRecorder {
public:
    // Listens to `core` (which must be built) until destroyed or Detach().
    ShotRecorder(GameCore::Core& core, std::string mode);
    ~ShotRecorder();
    ShotRecorder(const ShotRecorder&) = delete;
    ShotRecorder& operator=(const ShotRecorder&) = delete;

    void Detach();

    // Called at rest with the finished shot (the last shot from then on).
    std::function<void(const ShotRecord&, const ShotPaths&)> onShotRested;

    bool underWay() const { return _underWay; }
    // The last shot that came to rest (its end filled in); null before the first.
    const ShotRecord* lastShot() const { return _hasLast ? &_last : nullptr; }
    const ShotPaths& lastPaths() const { return _lastPaths; }
    // The attempt being played or, between shots, the last one played (rested or not).
    const ShotRecord& attempt() const { return _attempt; }
    const ShotPaths& attemptPaths() const { return _attemptPaths; }
    bool hasAttempt() const { return _hasAttempt; }

private:
    void OnStrike(const GameCore::Cue::HitDesc& hit);
    void OnFrameStepped(int steps);
    void OnShotRested();
    void OnCollision(const GameCore::Physics::Events::CollisionEventData& e);
    void SampleAll();
    int BallOf(const GameCore::Physics::Bodies::Body* body) const;

    Engine::ObjectRef<GameCore::Core> _core;
    std::string _mode;
    int _tableSize = 0;
    bool _underWay = false;
    int _stepsBefore = 0;  // steps of the finished frames of the shot under way
    ShotRecord _attempt, _last;
    ShotPaths _attemptPaths, _lastPaths;
    bool _hasAttempt = false;
    bool _hasLast = false;
};

}  // namespace Korvu::Replay
