#pragma once
// The computer opponent's shot search. Straight shots (a chosen cue ball sends a target ball into
// a pocket) and bounce shots (the struck ball glances off a target and itself runs into a pocket)
// are weighed over every candidate cue ball, target and pocket; the best of each kind is compared
// and handed to the game through DecisionDone. The work runs as routines over several frames: the
// bounce sweep is sliced by real time, about one frame's worth per frame.
//
// Positions are physics millimetres, angles degrees unless a name says otherwise. Ball indices
// must stay below BALLS.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "ai/AIDecision.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "utils/Log.h"

namespace Korvu::Engine {
class Behaviour;
}
namespace Korvu::GameCore {
class Core;
}
namespace Korvu::GameCore::Balls {
class BallsBase;
}
namespace Korvu::GameCore::Table {
class TableBase;
}

namespace Korvu::Game::AI {

class AIBrain {
public:
    static constexpr int BALLS = 16;  // the pyramid set; the candidate grids are this wide
    static constexpr int POCKETS = 6;
    static constexpr float NO_STRAIGHT_WEIGHT = 0.001f;
    static constexpr float SKIP_BOUNCE_WEIGHT = 4.0f;
    static constexpr float SLICE_SECONDS = 0.016666668f;  // real time the bounce sweep spends per frame
    static constexpr float BOUNCE_POWER = 0.22f;
    static constexpr float MAX_FLOAT = 3.4028235e38f;
    // Extra sideways move at a corner pocket for a shot that is to miss: our corner jaws still
    // swallow a ball sent 7..9 mm beside the aim point, so the bare 7..15 / 7..20 mm range potted
    // about a third of the intended misses.
    static constexpr float CORNER_MISS_MARGIN = 8.0f;

    struct PocketInfo {
        glm::vec3 aimingPosition{0.0f};  // in front of the mouth: where a ball is aimed
        glm::vec3 insidePosition{0.0f};  // the pocket's centre on the cushion line
        glm::vec3 direction{0.0f};       // unit axis of the mouth, into the table
    };

    // One target ball's straight-shot legs, per pocket and per cue ball.
    class TargetBallCandidate {
    public:
        explicit TargetBallCandidate(int index) : targetBallIndex(index) {}
        int targetBallIndex;
        std::array<glm::vec3, POCKETS> ghostBallPosition{};
        std::array<glm::vec3, POCKETS> targetBallToPocketDirection{};
        std::array<float, POCKETS> ballToPocketWeight{};
        std::array<float, POCKETS> ballToPocketAtackAngle{};
        std::array<std::array<float, POCKETS>, BALLS> cueballToBallWeight{};
        std::array<std::array<float, POCKETS>, BALLS> cueballToBallAtackAngle{};
    };

    // One cue ball's best bounce per target, pocket and side (0 or 1).
    class BounceBallCandidate {
    public:
        template <typename T>
        using Grid = std::array<std::array<std::array<T, 2>, POCKETS>, BALLS>;
        Grid<glm::vec3> ghostBallPosition{};
        Grid<float> bounceBallToPocketWeight{};
        Grid<float> atackAngle{};
    };

    // Real-time source of the bounce sweep's slicing, seconds.
    using Clock = std::function<double()>;

    Engine::Event<AIDecision> DecisionDone;
    Engine::Event<int> TakeBallDecisionDone;

    // `game` is the owning match (routines run on it); the pocket table is built from the core's
    // table and ball radius as they are now.
    AIBrain(Engine::Behaviour* game, GameCore::Core* core);

    // Routines that span several frames and end by raising their event once. The lists are the
    // candidate cue balls and the target balls (the balls on the table); the brain keeps its own
    // copies for the run. One decision at a time: the per-decision data below is shared.
    Engine::Routine ResolveDecision(std::vector<int> cueBallsList, std::vector<int> targetBallsList,
                                    bool shotResultShouldBe);
    Engine::Routine ResolveTakeBallDecision(std::vector<int> cueBallsList, std::vector<int> targetBallsList);

    // The search steps, in the order ResolveDecision runs them.
    Engine::Routine AnalizeTargetBallsToPockets();
    Engine::Routine DecideBestStrightBall();
    Engine::Routine AnalizeForBounceBall();
    Engine::Routine DecideBestBounceBall();
    Engine::Routine DecideBallToTake();

    // Fresh per-decision data for the given lists: what ResolveDecision does first. For tools and
    // tests that run the steps one by one.
    void PrepareDecision(std::vector<int> cueBallsList, std::vector<int> targetBallsList, bool shotResultShouldBe);

    // Whether a ball on the table lies in the way of a ball of radius r moving from `position`
    // along `direction` for `distance` scene units: two rays at the ball's rim, one each side.
    // `targetBallID` (-1: none) is not an obstacle; a ball touching a ray's start never blocks it.
    bool CheckObstacles(const glm::vec3& position, const glm::vec3& direction, int targetBallID, float distance,
                        bool debugDraw = false) const;

    // Diagnostic lines to Log::Push while tracing is switched on (it never is in play).
    template <typename... Args>
    void Trace(const Args&... args) const {
        if (_traceLogs) Utils::Log::Push(args...);
    }

    // Slicing of the bounce sweep: the clock (default: the engine backend's real clock) and the
    // real time spent per frame.
    void SetSliceClock(Clock clock, float budgetSeconds = SLICE_SECONDS);

    Engine::Behaviour* game() const { return _game; }
    const std::array<PocketInfo, POCKETS>& pocketInfo() const { return _pocketInfo; }
    const std::array<float, POCKETS>& maxPocketAngles() const { return _maxPocketAngles; }
    static bool IsSidePocket(int k) { return k == 2 || k == 5; }

    // Per-decision data, valid until the next decision starts.
    const std::vector<int>& cueballsList() const { return _cueballsList; }
    const std::vector<int>& targetBallsList() const { return _targetBallsList; }
    bool shotResultShouldBe() const { return _shotResultShouldBe; }
    TargetBallCandidate* strightCandidate(int t) { return Slot(_strightBallsCandidates, t); }
    const TargetBallCandidate* strightCandidate(int t) const { return Slot(_strightBallsCandidates, t); }
    BounceBallCandidate* bounceCandidate(int c) { return Slot(_bounceBallCandidates, c); }
    void setStrightCandidate(int t, std::unique_ptr<TargetBallCandidate> c) { Put(_strightBallsCandidates, t, std::move(c)); }
    void setBounceCandidate(int c, std::shared_ptr<BounceBallCandidate> b) { Put(_bounceBallCandidates, c, std::move(b)); }
    const AIDecision& bestStrightBallDecision() const { return _bestStrightBallDecision; }
    const AIDecision& bestBounceBallDecision() const { return _bestBounceBallDecision; }
    const AIDecision& ballToTakeDecision() const { return _ballToTakeDecision; }

private:
    template <typename V>
    static auto Slot(V& v, int i) -> decltype(v[0].get()) {
        return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)].get() : nullptr;
    }
    template <typename V, typename P>
    static void Put(V& v, int i, P p) {
        if (i >= 0 && i < static_cast<int>(v.size())) v[static_cast<size_t>(i)] = std::move(p);
    }
    // Whether `i` indexes a ball of the set and of the candidate grids.
    bool ValidBall(int i) const;
    void CreateCandidates();
    glm::vec3 BallPosition(int index) const;
    // Sideways move of an aim point for a shot that is to miss.
    glm::vec3 DisplaceForMiss(const glm::vec3& point, const glm::vec3& target, bool sidePocket, bool bounce) const;
    // Pan and power of a straight shot c -> t -> k into `decision`.
    void AimStraight(AIDecision& decision, int c, const TargetBallCandidate& t, int k) const;
    // Every cue ball, target and pocket of the lists in list order, with the straight weight
    // (the two legs' sum, or `blocked` when either leg is 0).
    void ForEachStraightShot(float blocked, const std::function<void(int c, int t, int k, float weight)>& visit) const;
    // The straight shot c -> t -> k of `weight` into `decision`, aimed.
    void SetStraightDecision(AIDecision& decision, int c, int t, int k, float weight, const char* traceLabel) const;
    // One overlap step of the bounce sweep; false when the sweep for this pocket ends.
    bool BounceStep(int c, const std::shared_ptr<BounceBallCandidate>& candidate, const glm::vec3& C, int t, const glm::vec3& T,
                    const glm::vec3& d, int k, const glm::vec3& A, int sideIndex, float angleSign,
                    float& lastMissDistance, float& overlapShift);
    // Travel of a ball of radius r from `from` along unit `dir` to its first contact with the ball
    // at `target` (within `maxDistance`), 0 without contact.
    float SweepToBall(const glm::vec3& from, const glm::vec3& dir, const glm::vec3& target, float maxDistance) const;
    double Now() const;

    Engine::Behaviour* _game = nullptr;
    GameCore::Core* _core = nullptr;
    GameCore::Balls::BallsBase* _balls = nullptr;
    GameCore::Table::TableBase* _table = nullptr;
    float _cornerMaxAngle = 24.0f;
    float _centerMaxAngle = 40.0f;
    float _middlePriority = 1.2f;
    std::array<float, POCKETS> _maxPocketAngles{24.0f, 24.0f, 40.0f, 24.0f, 24.0f, 40.0f};
    std::array<PocketInfo, POCKETS> _pocketInfo{};
    std::vector<std::unique_ptr<TargetBallCandidate>> _strightBallsCandidates;
    // Shared: the sweep holds the candidate it fills across frames.
    std::vector<std::shared_ptr<BounceBallCandidate>> _bounceBallCandidates;
    AIDecision _bestStrightBallDecision;
    AIDecision _bestBounceBallDecision;
    AIDecision _ballToTakeDecision;
    float _pocketOffsetForAimingPoint = 33.35f;
    float _closeupDistanceToCornerPocket = 57.16402f;
    float _closeupDistanceToSidePocket = 33.35f;
    std::vector<int> _cueballsList;
    std::vector<int> _targetBallsList;
    bool _shotResultShouldBe = false;
    bool _traceLogs = false;
    float _radius = 34.0f;
    Clock _sliceClock;
    float _sliceBudget = SLICE_SECONDS;
};

}  // namespace Korvu::Game::AI
