#pragma once
// A shot played again on a table of its own: the table of the record's size, one body for each
// ball in play with its recorded state put back bit for bit, in the world's recorded order, the
// strike of the record's HitDesc applied as the ball set applies it, and the world stepped as the
// game core stepped it: the ball set's pocket and off-table bookkeeping after each recorded frame.
// The game's balls and objects are never touched, so a replay changes nothing in a game.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "physics/BallDescription.h"
#include "physics/Body.h"
#include "physics/KorvuPhysics.h"
#include "physics/TableBase.h"
#include "replay/ShotPaths.h"
#include "replay/ShotRecord.h"

namespace Korvu::Replay {

class ShotTable {
public:
    static constexpr float BALL_RADIUS = 34.0f;
    // Twenty simulated minutes: a shot still rolling then never stops.
    static constexpr int64_t MAX_STEPS = 300 * 60 * 20;

    // Null with `error` when the table or the ball description cannot be read.
    static std::unique_ptr<ShotTable> Create(const ShotRecord& shot, std::string& error);
    ~ShotTable();
    ShotTable(const ShotTable&) = delete;
    ShotTable& operator=(const ShotTable&) = delete;

    // The recorded strike on the cue ball; once, before the first step.
    void Strike();
    // One world step, then the bookkeeping when a recorded frame ends there. False once the world
    // has reported that every ball rests.
    bool Step();
    // Steps until rest; false when the balls still move after MAX_STEPS.
    bool RunToRest();

    bool rested() const { return _rested; }
    int64_t steps() const { return _steps; }
    int frames() const { return _frame; }
    // Every ball of the record: where it is now (rest: where it ended).
    std::vector<EndBall> Layout() const;
    const ShotPaths& paths() const { return _paths; }
    const ShotRecord& shot() const { return _shot; }
    const GameCore::Table::TableBase& table() const { return *_table; }
    // The body of ball `index`; null when the record has no such ball or it was not in play.
    const GameCore::Physics::Bodies::BallBody* body(int index) const;
    BallPlace place(int index) const;

private:
    ShotTable() = default;
    int FrameLength(int frame) const;
    void EndFrame();
    void SampleAll();
    int IndexOf(const GameCore::Physics::Bodies::Body* body) const;

    ShotRecord _shot;
    std::unique_ptr<GameCore::Table::TableBase> _table;
    GameCore::Physics::BallDescription _desc;
    std::vector<std::unique_ptr<GameCore::Physics::Bodies::BallBody>> _bodies;  // by ball index; null: not in play
    std::vector<BallPlace> _places;                                            // by ball index
    std::vector<GameCore::Physics::Bodies::BallBody*> _world;
    std::unique_ptr<GameCore::Physics::KorvuPhysics> _physics;
    ShotPaths _paths;
    int64_t _steps = 0;
    int _frame = 0;
    int _stepsInFrame = 0;
    bool _struck = false;
    bool _rested = false;
};

// The strike a HitDesc makes on a ball body, as the ball set makes it.
void ApplyHitDesc(const GameCore::Cue::HitDesc& hit, GameCore::Physics::Bodies::BallBody& body, float radius);

}  // namespace Korvu::Replay
