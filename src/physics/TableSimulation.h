#pragma once
// A headless table: a pyramid table, ball bodies and the physics world, with the ball set's
// pocket/out bookkeeping and its strike arithmetic. For the simulator, calibration and tests.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "physics/BallDescription.h"
#include "physics/KorvuPhysics.h"
#include "physics/StrikeMath.h"
#include "physics/TableBase.h"

namespace Korvu::GameCore::Physics {

// A cue pose at the moment of the strike, in the cue's conventions: the cue body lies in direction
// (cos pan, sin pan) from the ball, the aim is (-cos pan, -sin pan); tilt is the elevation in
// radians; offsets are in ball radii (x to the right seen from behind the cue, y up).
struct CueStroke {
    float power = 1.0f;  // 0..1 as chosen (before the soft-stroke curve)
    float pan = 0.0f;
    float tilt = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

class TableSimulation {
public:
    static constexpr float BALL_RADIUS = 34.0f;
    static constexpr float TIME_STEP = 0.0033333f;  // CutOffFloat(1 / 300)

    enum class BallPlace { ON_TABLE, POCKET, OUT };

    // Loads the table of `tableSize` (0: 10 ft, else 12 ft) and the ball description from assets.
    static std::unique_ptr<TableSimulation> Create(int tableSize, std::string& error,
                                                   const Table::TableOptions& options = {});
    // Takes an already built table and a ball description.
    static std::unique_ptr<TableSimulation> Create(std::unique_ptr<Table::TableBase> table,
                                                   const BallDescription& balls);

    // Adds a ball at (x, y, z) with the given velocities; returns its index.
    int AddBall(const glm::vec3& position, const glm::vec3& linVelocity = glm::vec3(0.0f),
                const glm::vec3& rotVelocity = glm::vec3(0.0f));
    // Adds the 16 balls at the described start positions, unshuffled; ball 0 is the cue ball.
    void AddRack();
    void SetCueball(int index);

    // The ball set's strike: impulse and offset from a cue pose, then Body.Hit.
    void Hit(int index, const CueStroke& stroke);
    // The strike of a cue posed as `stroke` describes (soft strokes eased, low elevations flattened).
    static Strike ComputeStrike(const glm::vec3& ballPosition, float radius, const CueStroke& stroke);

    // One world step plus the pocket/out bookkeeping; false when the stop was just reported.
    bool Step();
    // Steps until the world reports rest or maxSteps pass; returns the steps taken, -1 on timeout.
    int StepUntilRest(int maxSteps = 300 * 60);
    void Skip() { _world->Skip(); }

    int ballCount() const { return static_cast<int>(_balls.size()); }
    Bodies::BallBody& ball(int i) { return *_balls[static_cast<size_t>(i)]; }
    const Bodies::BallBody& ball(int i) const { return *_balls[static_cast<size_t>(i)]; }
    BallPlace place(int i) const { return _places[static_cast<size_t>(i)]; }
    int pocketOf(int i) const { return _pockets[static_cast<size_t>(i)]; }  // -1 if none
    // Contact events of a ball (one per step while touching): with balls, cushions, jaws.
    int ballContacts(int i) const { return _ballContacts[static_cast<size_t>(i)]; }
    int cushionContacts(int i) const { return _cushionContacts[static_cast<size_t>(i)]; }
    int jawContacts(int i) const { return _jawContacts[static_cast<size_t>(i)]; }
    int64_t steps() const { return _steps; }

    KorvuPhysics& world() { return *_world; }
    Table::TableBase& table() { return *_table; }
    const BallDescription& description() const { return _desc; }
    // FNV-1a over the raw bits of every ball's position, velocities and rotation.
    uint64_t StateHash() const;

private:
    TableSimulation(std::unique_ptr<Table::TableBase> table, const BallDescription& balls);
    void UpdatePlaces();
    void OnCollision(const Events::CollisionEventData& e);

    std::unique_ptr<Table::TableBase> _table;
    BallDescription _desc;
    std::vector<std::unique_ptr<Bodies::BallBody>> _balls;
    std::vector<Bodies::BallBody*> _bodies;  // the world's list
    std::vector<BallPlace> _places;
    std::vector<int> _pockets;
    std::vector<int> _ballContacts, _cushionContacts, _jawContacts;
    std::unique_ptr<KorvuPhysics> _world;
    int _cueball = 0;
    int64_t _steps = 0;
};

}  // namespace Korvu::GameCore::Physics
