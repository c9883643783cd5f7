#pragma once
// The physics world: advances the moving balls by one fixed step, resolves contacts with impulses
// in two passes (impacts, then resting contacts), raises one event per contact and reports rest.
#include <vector>

#include "engine/Event.h"

#include "physics/Body.h"
#include "physics/Collisions.h"

namespace Korvu::GameCore {
class Core;
}
namespace Korvu::GameCore::Table {
class TableBase;
}

namespace Korvu::GameCore::Physics {

class KorvuPhysics {
public:
    static constexpr float TINY = 0.000001f;
    static constexpr float COLLISION_TOLERANCE = 0.03f;  // mm
    static constexpr float MIN_VELOCITY = 0.001f;        // mm/s
    static constexpr float ALLOWED_PENETRATION = 0.01f;  // mm
    static constexpr float ABOVE_TABLE = 6.0f;           // mm above radius: over the cushions
    static constexpr float GRAVITY = -9800.0f;           // mm/s^2
    // Balls that all stay below the rest thresholds for this long (touching balls that wake each
    // other in turn with a trace of speed) are put to rest together.
    static constexpr float CREEP_SECONDS = 1.0f;
    // A shot, or a settle, still moving after this much simulated time is ended: its balls are put
    // to rest where they are, with a warning in the log. A full break rests within 20 s.
    static constexpr float MAX_MOTION_SECONDS = 120.0f;

    // `bodies` is the live list of ball bodies taking part (balls on the table and in pockets, in
    // ball-index order); it must outlive the world. The world never reads `core` (it may be null).
    KorvuPhysics(Core* core, Table::TableBase* table, std::vector<Bodies::BallBody*>* bodies, float timeStep);

    Engine::Event<> PhysicsStopped;
    Engine::Event<const Events::CollisionEventData&> OnCollision;

    // One step; false exactly when it has just reported the stop.
    bool Step();
    // Runs the simulation to rest at once, without events or trail points (at most
    // MAX_MOTION_SECONDS of simulated time).
    void Skip();
    // The step proper; false when no ball was active.
    bool Integrate();

    void DetectCollisions();
    void PreprocessCollision(Collisions::KorvuCollision& collision, float dt);
    // The contact response, stage by stage (ContactResponse.cpp).
    void ProcessCollisionNormal(Collisions::KorvuCollision& collision, float dt, bool contactPhase);
    void UpdateBallLabels(Bodies::BallBody& ball);

    float timeStep() const { return _timeStep; }
    const Collisions::CollisionPool& collisions() const { return _collisions; }
    // Ball bodies the world iterates.
    std::vector<Bodies::BallBody*>& bodies() { return *_balls; }

private:
    Table::TableBase* _table;
    std::vector<Bodies::BallBody*>* _balls;
    float _timeStep;
    // Puts every moving ball to rest where it is.
    void RestAll();
    int MaxMotionSteps() const;

    bool _skip = false;
    bool _once = false;
    int _motionSteps = 0;     // steps with motion since the last stop
    float _creepTime = 0.0f;  // seconds all moving balls have been below the rest thresholds
    std::vector<Bodies::BallBody*> _activeBalls;
    std::vector<Bodies::Body*> _bodiesToCheck;
    Collisions::CollisionPool _collisions;
};

}  // namespace Korvu::GameCore::Physics
