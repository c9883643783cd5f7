/*
 * Finds the computer's next shot in two passes and picks one. PrepareDecision stores the ball
 * lists and empties the per-decision data; the target-to-pocket legs are weighed next, and the
 * cue-to-target legs build on them, so the order matters. The two legs' sum ranks a straight shot,
 * while a bounce is found by sweeping the contact point and predicting where the struck ball runs
 * afterwards. The steps hand results on through shared candidate slots and decision members, where
 * weight 0 marks a leg or bounce that cannot be played. The outcome leaves through an event once
 * the last step is done.
 */
#include "ai/AIBrain.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "core/BallBase.h"
#include "core/BallsBase.h"
#include "core/Core.h"
#include "engine/Backend.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "physics/TableBase.h"
#include "utils/BounceAngles.h"

namespace Korvu::Game::AI {

namespace {

using GameCore::Core;
using GameCore::Hints::BounceAngles;

constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};
constexpr float RAD2DEG = 57.29578f;
constexpr float DEG2RAD = 0.017453292f;
// Millimetres times SCALE give scene units. CheckObstacles takes its distance in scene units but
// its positions in millimetres, so callers multiply a length by SCALE and the method divides it
// out again.
constexpr float SCALE = Core::KORVU_WORLD_SCALE;
constexpr float DIAGONAL = 0.70710677f;
constexpr float MAX_CUT = 60.0f;            // straight: a cut at or beyond it is no shot
constexpr float MAX_AIM_CORRECTION_CUT = 28.0f;
constexpr float MAX_BOUNCE_APPROACH = 80.0f;  // angle between the approach and the target-to-pocket line
constexpr float MAX_BOUNCE_DEFLECTION = 40.0f;
// Shares of two ball radii by which the struck ball's path passes the target's centre: with a
// radius of 34 mm, 0.25 is 17 mm and 0.95 is 64.6 mm. The larger the share, the thinner the hit.
constexpr float SWEEP_START = 0.25f, SWEEP_END = 0.95f, SWEEP_STEP = 0.005f, SWEEP_RESTART = 0.5f;
constexpr float SWEEP_DISTANCE = 10.0f;  // scene units
constexpr float MAX_BOUNCE_ERROR = 5.0f;  // degrees off the aim point and mm beside it
constexpr float TOUCH_TOLERANCE = 0.01f;  // mm: a sphere this close to a ray's start holds it back

// Gives the zero vector for input of almost no length instead of dividing by it, so no NaN spreads
// into the directions. CheckObstacles tests for exactly that zero result.
glm::vec3 Normalised(const glm::vec3& v) {
    const float m = glm::length(v);
    return m > 0.00001f ? v / m : glm::vec3(0.0f);
}

// Unsigned angle in degrees, 0 for a zero vector.
float Angle(const glm::vec3& a, const glm::vec3& b) {
    const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN; the
    // clamp prevents that.
    return std::acos(std::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f)) * RAD2DEG;
}

// Turns about the vertical axis by `degrees`.
glm::vec3 Yaw(const glm::vec3& v, float degrees) {
    // A positive angle turns +x towards -z: 90 degrees take (1, 0, 0) to (0, 0, -1). The signs
    // chosen in AimStraight and the bounce sweep depend on this sense.
    const float a = degrees * DEG2RAD;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c + v.z * s, v.y, v.z * c - v.x * s};
}

// Turns about the z axis by `degrees`.
glm::vec3 Roll(const glm::vec3& v, float degrees) {
    const float a = degrees * DEG2RAD;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Angle in degrees between a line and the pocket's axis, 0..90.
float EntryAngle(const glm::vec3& unit, const glm::vec3& axis) {
    // The absolute value drops the sense of travel. The pocket axes point into the table while a
    // ball runs out of it, so a ball heading straight in has a dot product of -1 and still gets 0
    // degrees.
    return std::acos(std::clamp(std::fabs(glm::dot(unit, axis)), 0.0f, 1.0f)) * RAD2DEG;
}

// Whether the ray from `origin` along unit `dir` enters the sphere within `maxDistance`. A sphere
// that holds or touches the origin does not stop the ray.
bool RayEntersSphere(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, const glm::vec3& centre,
                     float radius) {
    const glm::vec3 m = origin - centre;
    const float mm = glm::dot(m, m);
    const float reach = radius + TOUCH_TOLERANCE;
    // Lets CheckObstacles list the moving ball among the obstacles: its rays start on that ball's
    // own rim, at distance `radius` from its centre, and would otherwise be at the mercy of
    // rounding.
    if (mm <= reach * reach) return false;
    const float b = glm::dot(m, dir);
    // The centre lies behind the origin or level with it, so the ray only moves away from the
    // sphere.
    if (b >= 0.0f) return false;
    const float disc = b * b - (mm - radius * radius);
    if (disc < 0.0f) return false;
    // The smaller root is the entry point. For a radius of 34 and a centre 100 straight ahead, b
    // is -100 and disc is 1156, so the ray enters after 100 - 34 = 66.
    return -b - std::sqrt(disc) <= maxDistance;
}

// Text of the pieces joined without spaces, numbers in their shortest form.
template <typename... Args>
std::string Cat(const Args&... pieces) {
    std::string s;
    ((s += Utils::LogArg(pieces).text()), ...);
    return s;
}

}  // namespace

AIBrain::AIBrain(Engine::Behaviour* game, GameCore::Core* core) : _game(game), _core(core) {
    if (_core) {
        _balls = _core->balls();
        _table = _core->table();
    }
    // Without balls the member's default radius of 34 stays in use.
    if (_balls) _radius = _balls->radius();
    const float W = _table ? _table->halfWidth() : 0.0f;
    const float L = _table ? _table->halfLength() : 0.0f;
    const float r = _radius;
    const float o = _pocketOffsetForAimingPoint;
    // The order fixes the pocket indices: 2 and 5 are the side pockets, as IsSidePocket expects,
    // and _maxPocketAngles below follows the same order. Corner aim points move in by the offset
    // on both axes, about 47.2 mm from the pocket with 33.35; side ones move by a third of it,
    // about 11.1 mm, on x alone. Heights are the ball radius, so aim lines run level through ball
    // centres.
    _pocketInfo = {{
        {{W - o, r, o - L}, {W, r, -L}, {-DIAGONAL, 0.0f, DIAGONAL}},
        {{o - W, r, o - L}, {-W, r, -L}, {DIAGONAL, 0.0f, DIAGONAL}},
        {{o / 3.0f - W, r, 0.0f}, {-W, r, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {{o - W, r, L - o}, {-W, r, L}, {DIAGONAL, 0.0f, -DIAGONAL}},
        {{W - o, r, L - o}, {W, r, L}, {-DIAGONAL, 0.0f, -DIAGONAL}},
        {{W - o / 3.0f, r, 0.0f}, {W, r, 0.0f}, {-1.0f, 0.0f, 0.0f}},
    }};
    _maxPocketAngles = {_cornerMaxAngle, _cornerMaxAngle, _centerMaxAngle,
                        _cornerMaxAngle, _cornerMaxAngle, _centerMaxAngle};
}

// An empty clock brings back the default time source, since Now tests it on each call. The sweep
// copies the budget when it starts, so a new budget counts from the next sweep on.
void AIBrain::SetSliceClock(Clock clock, float budgetSeconds) {
    _sliceClock = std::move(clock);
    _sliceBudget = budgetSeconds;
}

double AIBrain::Now() const {
    if (_sliceClock) return _sliceClock();
    if (const Engine::Backend* backend = Engine::Engine::backend()) return backend->RealTimeSeconds();
    return Engine::Time::realtimeAsDouble();
}

// Two limits apply: BALLS guards the fixed candidate grids, the list size guards the per-decision
// vectors. A ball with index 16 is passed over even if the list is longer.
bool AIBrain::ValidBall(int i) const {
    return _balls && i >= 0 && i < BALLS && i < static_cast<int>(_balls->list().size());
}

// An invalid index gives the origin, which looks like a real spot on the table, so callers check
// ValidBall first where it matters.
glm::vec3 AIBrain::BallPosition(int index) const {
    return ValidBall(index) ? _balls->ball(index).body().position() : glm::vec3(0.0f);
}

void AIBrain::CreateCandidates() {
    const size_t n = _balls ? _balls->list().size() : 0;
    // Clearing before resizing is what drops the old candidates; resizing alone would keep those
    // of the previous decision in their slots.
    _strightBallsCandidates.clear();
    _strightBallsCandidates.resize(n);
    _bounceBallCandidates.clear();
    _bounceBallCandidates.resize(n);
}

void AIBrain::PrepareDecision(std::vector<int> cueBallsList, std::vector<int> targetBallsList,
                              bool shotResultShouldBe) {
    _cueballsList = std::move(cueBallsList);
    _targetBallsList = std::move(targetBallsList);
    _shotResultShouldBe = shotResultShouldBe;
    // Fresh decisions keep an earlier run's weight, aim or safety flag from leaking into this one,
    // as ResolveDecision compares the weights even when the bounce search was skipped.
    _bestStrightBallDecision = AIDecision{};
    _bestBounceBallDecision = AIDecision{};
    CreateCandidates();
}

bool AIBrain::CheckObstacles(const glm::vec3& position, const glm::vec3& direction, int targetBallID, float distance,
                             bool /*debugDraw*/) const {
    if (!_balls) return false;
    const glm::vec3 dir = Normalised(direction);
    if (dir == glm::vec3(0.0f)) return false;  // a ray without a direction meets nothing
    const glm::vec3 side = Normalised(glm::cross(direction, UP));
    // From here on everything is in millimetres, like the ball positions.
    const float length = distance / SCALE;
    const glm::vec3 left = position + _radius * side;
    const glm::vec3 right = position - _radius * side;
    for (int i : _balls->ballsOnTable()) {
        // The caller excludes the ball it means to hit, which would otherwise block its own shot
        // at the end of the path.
        if (targetBallID != -1 && i == targetBallID) continue;
        const glm::vec3 centre = BallPosition(i);
        if (RayEntersSphere(left, dir, length, centre, _radius) || RayEntersSphere(right, dir, length, centre, _radius))
            return true;
    }
    return false;
}

// Solves for the moment when the two centres are 2r apart. With r = 34 and the target 200 mm
// straight ahead, c is 35376 and disc is 4624, so the travel is 200 - 68 = 132 mm. The result 0
// covers touching balls, a target behind, a path that passes by and a contact beyond
// `maxDistance`.
float AIBrain::SweepToBall(const glm::vec3& from, const glm::vec3& dir, const glm::vec3& target,
                           float maxDistance) const {
    // A sphere of radius r against one of radius r: the centre's ray against a sphere of 2r. A ball
    // already in contact at the start gives no contact.
    const float reach = 2.0f * _radius;
    const glm::vec3 m = from - target;
    const float c = glm::dot(m, m) - reach * reach;
    if (c <= 0.0f) return 0.0f;
    const float b = glm::dot(m, dir);
    if (b >= 0.0f) return 0.0f;
    const float disc = b * b - c;
    if (disc < 0.0f) return 0.0f;
    const float travel = -b - std::sqrt(disc);
    return travel <= maxDistance ? travel : 0.0f;
}

glm::vec3 AIBrain::DisplaceForMiss(const glm::vec3& point, const glm::vec3& target, bool sidePocket,
                                   bool bounce) const {
    const glm::vec3 X = point - target;
    // Maps a draw of 0 or 1 to -1 or +1, the side on which the shot misses.
    const float sign = static_cast<float>(2 * Engine::Random::Range(0, 2) - 1);
    float distance;
    if (sidePocket)
        distance = static_cast<float>(bounce ? Engine::Random::Range(15, 30) : Engine::Random::Range(15, 20));
    else
        distance = CORNER_MISS_MARGIN +
                   (bounce ? Engine::Random::Range(7.0f, 20.0f) : Engine::Random::Range(7.0f, 15.0f));
    // Level and square to the line from target to pocket, so the whole distance goes into the
    // sideways miss. A corner draw of 10 mm plus the margin of 8 moves the point 18 mm. If the
    // point coincides with the target, the side vector is zero and the point stays where it is.
    const glm::vec3 side = Normalised(glm::cross(Normalised(X), UP));
    return point + sign * distance * side;
}

// The lists are taken by value because a routine outlives the call that starts it; references to a
// caller's temporaries would dangle after the first wait.
Engine::Routine AIBrain::ResolveDecision(std::vector<int> cueBallsList, std::vector<int> targetBallsList,
                                         bool shotResultShouldBe) {
    PrepareDecision(std::move(cueBallsList), std::move(targetBallsList), shotResultShouldBe);
    Trace("-----------------------");
    Trace("ищем варианты прямых шаров");
    co_await AnalizeTargetBallsToPockets();
    co_await DecideBestStrightBall();
    // A corner shot peaks at 1 + 2 + 1 = 4 and a side pocket shot at 3 * 1.2 + 1 = 4.6, so the
    // long bounce sweep is saved only for a near-perfect side pocket shot or a flawless corner
    // one.
    if (_bestStrightBallDecision.weight < SKIP_BOUNCE_WEIGHT) {
        Trace("-----------------------");
        Trace("ищем варианты свояков");
        co_await AnalizeForBounceBall();
        co_await DecideBestBounceBall();
    } else {
        Trace("Охеренный прямой, нахрен свояки!");
    }
    Trace("-----------------------");
    Trace("сравниваем лучшие");

    const AIDecision& straight = _bestStrightBallDecision;
    const AIDecision& bounce = _bestBounceBallDecision;
    // The exact comparison works because the marker value is passed on from ForEachStraightShot
    // without any arithmetic. It means that shots were listed but each had a blocked or worthless
    // leg.
    if (straight.weight == NO_STRAIGHT_WEIGHT && bounce.weight == 0.0f) {
        Engine::Debug::LogError("-------------Нечего бить, отыгрываемся!");
        // `straight` refers to this same member, so the decision sent out carries the aim of the
        // marked shot along with the safety flag.
        _bestStrightBallDecision.safety = true;
        DecisionDone.Invoke(_bestStrightBallDecision);
        co_return;
    }
    // A tie goes to the straight shot.
    if (straight.weight >= bounce.weight) {
        Engine::Debug::LogWarning(
            Cat("Прямой удар победил: ", straight.weight, " против ", bounce.weight, " power=", straight.power));
        DecisionDone.Invoke(straight);
    } else {
        Engine::Debug::LogWarning(
            Cat("Свояк победил: ", bounce.weight, " против ", straight.weight, " power=", bounce.power));
        DecisionDone.Invoke(bounce);
    }
}

// Reuses the straight-shot weighing but picks the lightest shot instead of the heaviest. It fills
// its own decision member and leaves the two best-shot decisions as they were.
Engine::Routine AIBrain::ResolveTakeBallDecision(std::vector<int> cueBallsList, std::vector<int> targetBallsList) {
    _cueballsList = std::move(cueBallsList);
    _targetBallsList = std::move(targetBallsList);
    _ballToTakeDecision = AIDecision{};
    CreateCandidates();
    co_await AnalizeTargetBallsToPockets();
    co_await DecideBallToTake();
    TakeBallDecisionDone.Invoke(_ballToTakeDecision.declaredBall);
}

// Needs candidate slots sized by CreateCandidates, since the slot write below is unchecked. The
// first loop must finish before the second, which reads the ghost positions, directions and
// weights it stores.
Engine::Routine AIBrain::AnalizeTargetBallsToPockets() {
    const float r = _radius;
    const float halfLength = _table ? _table->halfLength() : 0.0f;

    // The target-to-pocket leg of every target ball.
    for (size_t ti = 0; ti < _targetBallsList.size(); ++ti) {
        const int t = _targetBallsList[ti];
        if (!ValidBall(t)) continue;
        const glm::vec3 T = BallPosition(t);
        auto candidate = std::make_unique<TargetBallCandidate>(t);
        for (int k = 0; k < POCKETS; ++k) {
            const PocketInfo& pocket = _pocketInfo[static_cast<size_t>(k)];
            const bool side = IsSidePocket(k);
            // A corner aim point lies about 47.2 mm from the pocket centre, so the corner limit of
            // 57.2 mm sits some 10 mm behind it. Closer in, the line to the aim point would be
            // very short or even lead away from the pocket, so the pocket centre is used.
            const float closeup = side ? _closeupDistanceToSidePocket : _closeupDistanceToCornerPocket;
            glm::vec3 point =
                glm::distance(T, pocket.insidePosition) > closeup ? pocket.aimingPosition : pocket.insidePosition;
            // Moved before anything is derived from it, so the direction, ghost position and entry
            // angle all belong to the intended miss.
            if (!_shotResultShouldBe) point = DisplaceForMiss(point, T, side, false);

            const glm::vec3 X = point - T;
            const float d = glm::length(X);
            const glm::vec3 u = Normalised(X);
            const float phi = EntryAngle(u, pocket.direction);
            const float maxAngle = _maxPocketAngles[static_cast<size_t>(k)];
            const float dl = d / halfLength;
            const float distanceWeight = std::clamp(1.0f - dl * dl, 0.0f, 1.0f);
            const float pa = phi / maxAngle;
            const float angleWeight = std::clamp(1.0f - (pa * pa) * (pa * pa), 0.0f, 1.0f);
            // A corner ball half of halfLength away, entering at 12 of 24 degrees, gets 1 - 0.25 =
            // 0.75 for distance and 1 - 0.0625 = 0.9375 for angle, together 0.75 + 1.875 = 2.625.
            // The fourth power keeps the angle share high until close to the limit; past the limit
            // only the distance share is left.
            float weight = distanceWeight + 2.0f * angleWeight;
            // No ball needs excluding here: the rays start on the target's own rim, which never
            // stops them.
            if (weight > 0.0f && CheckObstacles(T, u, -1, d * SCALE)) weight = 0.0f;
            if (side) weight *= _middlePriority;

            // Where the cue ball's centre must be at contact to send the target along u: two radii
            // behind it, 68 mm for a radius of 34.
            candidate->ghostBallPosition[static_cast<size_t>(k)] = T - 2.0f * r * u;
            candidate->targetBallToPocketDirection[static_cast<size_t>(k)] = u;
            candidate->ballToPocketWeight[static_cast<size_t>(k)] = weight;
            candidate->ballToPocketAtackAngle[static_cast<size_t>(k)] = phi;
            // Trace drops its lines by itself when tracing is off, but its arguments would still
            // be built; this check saves that work.
            if (_traceLogs)
                Trace(Cat(t, " to ", k), Cat("weight=", weight), Cat("angle= ", phi), Cat("distance=", d),
                      Cat("distanceWeight=", distanceWeight), Cat("totalWeight=", weight));
        }
        _strightBallsCandidates[static_cast<size_t>(t)] = std::move(candidate);
    }
    Trace("---------------------------------------");

    // The cue-to-ghost leg of every cue ball and target.
    for (size_t ci = 0; ci < _cueballsList.size(); ++ci) {
        const int c = _cueballsList[ci];
        if (!ValidBall(c)) continue;
        const glm::vec3 C = BallPosition(c);
        for (size_t ti = 0; ti < _targetBallsList.size(); ++ti) {
            const int t = _targetBallsList[ti];
            TargetBallCandidate* candidate = strightCandidate(t);
            // One ball can stand in both lists, but it cannot be struck into itself.
            if (!candidate || candidate->targetBallIndex == c) continue;
            for (int k = 0; k < POCKETS; ++k) {
                const size_t kk = static_cast<size_t>(k);
                const float b = candidate->ballToPocketWeight[kk];
                // A dead pocket leg rules the shot out, so the cue leg keeps its initial 0 and the
                // obstacle test is saved.
                if (b == 0.0f) continue;
                const glm::vec3 u = candidate->targetBallToPocketDirection[kk];
                const glm::vec3 Q = candidate->ghostBallPosition[kk] - C;
                const float cut = Angle(Q, u);
                const float q = cut / MAX_CUT;
                // A 30 degree cut gives 1 - 0.25 = 0.75; from 60 degrees on the leg is worth
                // nothing.
                float w = 1.0f - q * q;
                if (w <= 0.0f) {
                    w = 0.0f;
                } else {
                    w = std::min(w, 1.0f);
                    if (CheckObstacles(C, Q, t, glm::length(Q) * SCALE)) w = 0.0f;
                }
                candidate->cueballToBallWeight[static_cast<size_t>(c)][kk] = w;
                // The sign tells to which side the target leaves the cue ball's line. AimStraight
                // turns the aim by it, so the two must change together.
                candidate->cueballToBallAtackAngle[static_cast<size_t>(c)][kk] = Q.x * u.z - Q.z * u.x > 0.0f ? cut : -cut;
                if (_traceLogs && w > 0.0f)
                    Trace(Cat("FOUND ", c, " to ", t), Cat("pocket=", k), Cat("ballToPocketWeight=", b),
                          Cat("cueballToBallWeight=", w), Cat("totalWeight=", b + w));
            }
        }
    }
    co_await Engine::NextFrame{};
}

void AIBrain::AimStraight(AIDecision& decision, int c, const TargetBallCandidate& t, int k) const {
    const size_t kk = static_cast<size_t>(k);
    const glm::vec3 C = BallPosition(c);
    const glm::vec3 T = BallPosition(t.targetBallIndex);
    // Points from the ghost position back to the cue ball, against the shot. Pan, in radians,
    // follows this vector: a shot along +x without correction gives a pan of pi.
    glm::vec3 v = Normalised(C - t.ghostBallPosition[kk]);
    // A small turn towards the cut, at most about 1.57 degrees.
    const float signedCut = t.cueballToBallAtackAngle[static_cast<size_t>(c)][kk];
    const float q = std::clamp(signedCut, -MAX_AIM_CORRECTION_CUT, MAX_AIM_CORRECTION_CUT);
    const float theta = std::atan(std::fabs(q) * 2.2f / glm::length(C - T));
    v = Yaw(v, signedCut < 0.0f ? -theta : theta);
    decision.pan = std::atan2(v.z, v.x);

    const float maxAngle = _maxPocketAngles[kk];
    const float m = 1.3f * maxAngle;
    const float g = std::clamp(t.ballToPocketAtackAngle[kk], 0.0f, m);
    // Side pockets are played softer as the angle grows: with a limit of 40, m is 52, so power is
    // 0.5 up to 26 degrees and falls to 0.25 at 39. Corners go the other way: with a limit of 24,
    // m is 31.2, so power is 0.5 up to 15.6 degrees and reaches 0.8 just short of 25.
    decision.power = IsSidePocket(k) ? std::clamp(1.0f - g / m, 0.25f, 0.5f) : std::clamp(g / m, 0.5f, 0.8f);
}

void AIBrain::ForEachStraightShot(float blocked, const std::function<void(int, int, int, float)>& visit) const {
    for (size_t ci = 0; ci < _cueballsList.size(); ++ci) {
        const int c = _cueballsList[ci];
        if (!ValidBall(c)) continue;
        for (size_t ti = 0; ti < _targetBallsList.size(); ++ti) {
            const int t = _targetBallsList[ti];
            const TargetBallCandidate* candidate = strightCandidate(t);
            if (t == c || !candidate) continue;
            for (int k = 0; k < POCKETS; ++k) {
                const float a = candidate->cueballToBallWeight[static_cast<size_t>(c)][static_cast<size_t>(k)];
                const float b = candidate->ballToPocketWeight[static_cast<size_t>(k)];
                // Adding the legs alone would let a shot with one dead leg outrank a playable one,
                // so a single zero replaces the whole sum. The caller picks the replacement to
                // suit its search.
                visit(c, t, k, a == 0.0f || b == 0.0f ? blocked : a + b);
            }
        }
    }
}

void AIBrain::SetStraightDecision(AIDecision& decision, int c, int t, int k, float weight,
                                  const char* traceLabel) const {
    // Dereferenced unchecked: `c` and `t` must come from ForEachStraightShot, which visits only
    // targets that have a candidate.
    const TargetBallCandidate& candidate = *strightCandidate(t);
    decision.cueballID = c;
    decision.weight = weight;
    decision.declaredBall = t;
    decision.declaredPocket = k;
    // The table's own aim point, even when the shot is aimed at a displaced point or at the pocket
    // centre.
    decision.pocktPosition = _pocketInfo[static_cast<size_t>(k)].aimingPosition;
    AimStraight(decision, c, candidate, k);
    if (_traceLogs) {
        const size_t kk = static_cast<size_t>(k);
        Trace(Cat(traceLabel, c, " to ", t), Cat("BEST POCKET=", k),
              Cat("ballToPocketWeight=", candidate.ballToPocketWeight[kk]),
              Cat("cueballToBallWeight", candidate.cueballToBallWeight[static_cast<size_t>(c)][kk]),
              Cat("total= ", weight));
    }
}

Engine::Routine AIBrain::DecideBestStrightBall() {
    // The heaviest shot; of equal ones the last in list order.
    float best = 0.0f;
    int bestC = -1, bestT = -1, bestK = -1;
    ForEachStraightShot(NO_STRAIGHT_WEIGHT, [&](int c, int t, int k, float value) {
        // The blocked value is above the starting 0, so any visited shot sets bestC, if only a
        // blocked one. That gives ResolveDecision a shot to send out with the safety flag.
        if (best <= value) {
            best = value;
            bestC = c;
            bestT = t;
            bestK = k;
        }
    });
    if (bestC >= 0) {
        SetStraightDecision(_bestStrightBallDecision, bestC, bestT, bestK, best, "BEST STRIGHT BALL=");
        if (_traceLogs) Trace("power", _bestStrightBallDecision.power);
    }
    co_await Engine::NextFrame{};
}

bool AIBrain::BounceStep(int c, const std::shared_ptr<BounceBallCandidate>& candidate, const glm::vec3& C, int t,
                         const glm::vec3& T, const glm::vec3& d, int k, const glm::vec3& A, int sideIndex,
                         float angleSign, float& lastMissDistance, float& overlapShift) {
    const float r = _radius;
    const float f = overlapShift;
    const size_t kk = static_cast<size_t>(k);
    const size_t tt = static_cast<size_t>(t);
    const size_t ss = static_cast<size_t>(sideIndex);
    const PocketInfo& pocket = _pocketInfo[kk];
    const float maxAngle = _maxPocketAngles[kk];
    const bool side = IsSidePocket(k);

    // The moving ball's path passes the target's centre 2r*f to the side.
    const float alpha = std::asin(2.0f * r * f / glm::length(d));
    const glm::vec3 u = Normalised(Yaw(d, angleSign * alpha * RAD2DEG));
    const float h = SweepToBall(C, u, T, SWEEP_DISTANCE / SCALE);
    // No contact (the balls already touch): nothing to glance off at any overlap.
    if (h <= 0.0f) return false;
    const glm::vec3 H = u * h;
    // The struck ball's centre at the moment of contact. It is stored as the ghost position and
    // later gives the pan.
    const glm::vec3 contact = C + H;
    const glm::vec3 hn = Normalised(H);

    const float shift = BounceAngles::GetShift(f);
    const float beta = BounceAngles::GetSoftBounceAngle(f);
    const glm::vec3 B = Yaw(Roll(H, static_cast<float>(sideIndex)), angleSign * beta);
    // Start of the run after contact, moved back along the approach by the shift for this overlap.
    // The line wanted (W) and the obstacle test both begin here rather than at the contact point.
    const glm::vec3 S = contact - hn * shift;
    const glm::vec3 W = A - S;
    const float travel = glm::length(W);
    const float gamma = EntryAngle(Normalised(W), pocket.direction);

    const float ga = gamma / maxAngle;
    float m = 1.0f - ga * ga * ga;
    // An entry angle at or past the pocket's limit ends the sweep for this pocket, not just this
    // step.
    if (m <= 0.0f) return false;
    m = std::min(m, 1.0f);
    const float tl = travel / _table->length();
    float weight = std::clamp(1.0f - tl * tl, 0.0f, 1.0f) + 2.6f * m;
    if (side) weight *= _middlePriority;

    // Compares the predicted run B with the wanted line W; `miss` is how far beside the aim point
    // B would pass.
    const float omega = Angle(B, W);
    const float miss = std::fabs(travel * std::tan(omega * DEG2RAD));
    // Each half of the sweep is followed only while the miss shrinks. After 12, 9, 7 and 8 mm the
    // last step is worse, so a sweep still below 0.5 jumps there and starts over; from 0.5 on, a
    // worse step ends it. The jump can happen only once, so the sweep is sure to finish.
    if (lastMissDistance > miss) {
        lastMissDistance = miss;
    } else {
        if (overlapShift >= SWEEP_RESTART) return false;
        overlapShift = SWEEP_RESTART;
        lastMissDistance = MAX_FLOAT;
    }

    float value = 0.0f;
    // Both limits are needed. A run pointing directly away from the pocket has a miss near 0 mm,
    // which only the angle rejects; at a distance the millimetres are stricter: 1 degree over 300
    // mm is 5.2 mm and fails, over 200 mm it is 3.5 mm and passes.
    if (omega <= MAX_BOUNCE_ERROR && miss <= MAX_BOUNCE_ERROR && !CheckObstacles(S, W, t, travel * SCALE) &&
        !CheckObstacles(C, H, t, glm::length(contact - C) * SCALE)) {
        value = weight;
        if (_traceLogs)
            Trace(Cat("FOUND overlap", overlapShift, "ballID", c, " to", t), Cat("atacktAngle= ", gamma),
                  Cat("max angle=", maxAngle));
    }
    if (side && gamma < maxAngle) value *= _middlePriority;

    // Of equal values the later overlap wins. Zeros are also written while nothing better is
    // stored, which does no harm because DecideBestBounceBall takes only weights above 0.
    if (value >= candidate->bounceBallToPocketWeight[tt][kk][ss]) {
        candidate->bounceBallToPocketWeight[tt][kk][ss] = value;
        candidate->ghostBallPosition[tt][kk][ss] = contact;
        candidate->atackAngle[tt][kk][ss] = gamma;
        // The candidate gets its slot at the first write, so a cue ball whose sweeps never got
        // this far keeps an empty slot and is skipped later.
        if (bounceCandidate(c) != candidate.get()) setBounceCandidate(c, candidate);
    }
    return true;
}

// Time is checked before each overlap step, and after a wait the same step goes on, so slicing
// leaves out no overlap. A budget of 0 waits a frame before every step.
Engine::Routine AIBrain::AnalizeForBounceBall() {
    const float r = _radius;
    double timeStamp = Now();
    double deltaTime = 0.0;
    const double dt = _sliceBudget;

    for (size_t ci = 0; ci < _cueballsList.size(); ++ci) {
        const int cueBallIndex = _cueballsList[ci];
        // BounceStep reads the table length unchecked, so a brain without a table must stop here.
        if (!ValidBall(cueBallIndex) || !_table) continue;
        const auto bounceBallCandidate = std::make_shared<BounceBallCandidate>();
        const glm::vec3 cueBallPosition = BallPosition(cueBallIndex);
        for (size_t ti = 0; ti < _targetBallsList.size(); ++ti) {
            const int targetBallIndex = _targetBallsList[ti];
            if (targetBallIndex == cueBallIndex || !ValidBall(targetBallIndex)) continue;
            const glm::vec3 targetBallPosition = BallPosition(targetBallIndex);
            const glm::vec3 cueballToTargetBallDir = targetBallPosition - cueBallPosition;
            for (int pocketIndex = 0; pocketIndex < POCKETS; ++pocketIndex) {
                glm::vec3 pocketAimingPosition = _pocketInfo[static_cast<size_t>(pocketIndex)].aimingPosition;
                if (!_shotResultShouldBe)
                    pocketAimingPosition =
                        DisplaceForMiss(pocketAimingPosition, targetBallPosition, IsSidePocket(pocketIndex), true);
                const glm::vec3 V = pocketAimingPosition - targetBallPosition;
                // This test and the one on the deflection are cheap and drop hopeless pockets
                // before a sweep of up to about 140 steps.
                if (Angle(V, cueballToTargetBallDir) > MAX_BOUNCE_APPROACH) continue;
                // Tells on which side of the approach the pocket lies. With the approach along +x
                // and the pocket towards -z, s is positive and a positive Yaw turns +x towards -z,
                // so the ball passes the target on the pocket's side and glances off that way.
                const float s = V.x * cueballToTargetBallDir.z - V.z * cueballToTargetBallDir.x;
                const int sideIndex = s > 0.0f ? 0 : 1;
                const float angleSign = s > 0.0f ? 1.0f : -1.0f;
                // Two radii beside the target, square to its line to the pocket.
                const glm::vec3 n = Normalised(glm::cross(cueballToTargetBallDir, V));
                // Estimates where the struck ball would touch the target to leave parallel to the
                // target's line to the pocket. If cue ball, target and pocket are in line, n is
                // zero and P is the target's own centre.
                const glm::vec3 P = targetBallPosition + 2.0f * r * glm::cross(n, Normalised(V));
                if (Angle(pocketAimingPosition - P, P - cueBallPosition) > MAX_BOUNCE_DEFLECTION) continue;

                float lastMissDistance = MAX_FLOAT;
                for (float overlapShift = SWEEP_START; overlapShift < SWEEP_END; overlapShift += SWEEP_STEP) {
                    if (deltaTime >= dt) {
                        deltaTime = 0.0;
                        timeStamp = Now();
                        co_await Engine::NextFrame{};
                    } else {
                        const double now = Now();
                        deltaTime += now - timeStamp;
                        timeStamp = now;
                    }
                    if (!BounceStep(cueBallIndex, bounceBallCandidate, cueBallPosition, targetBallIndex,
                                    targetBallPosition, cueballToTargetBallDir, pocketIndex, pocketAimingPosition,
                                    sideIndex, angleSign, lastMissDistance, overlapShift))
                        break;
                }
            }
        }
    }
    Trace("поиск завершен");
}

Engine::Routine AIBrain::DecideBestBounceBall() {
    float best = 0.0f;
    int bestC = -1, bestT = -1, bestK = -1, bestSide = -1;
    for (size_t ci = 0; ci < _cueballsList.size(); ++ci) {
        const int c = _cueballsList[ci];
        const BounceBallCandidate* candidate = bounceCandidate(c);
        if (!candidate) continue;
        for (size_t ti = 0; ti < _targetBallsList.size(); ++ti) {
            const int t = _targetBallsList[ti];
            if (t == c || !ValidBall(t)) continue;
            for (int k = 0; k < POCKETS; ++k) {
                for (int side = 0; side < 2; ++side) {
                    const float value = candidate->bounceBallToPocketWeight[static_cast<size_t>(t)]
                                                                           [static_cast<size_t>(k)]
                                                                           [static_cast<size_t>(side)];
                    // Strictly greater, so unplayable zeros never count and the first of equal
                    // bounces wins, unlike the straight search, where the last one does.
                    if (value > best) {
                        best = value;
                        bestC = c;
                        bestT = t;
                        bestK = k;
                        bestSide = side;
                    }
                }
            }
        }
    }
    if (bestC < 0) {
        // The bounce decision stays as PrepareDecision reset it, and the comparison falls to the
        // straight shot.
        Engine::Debug::LogError("NO BOUNCE FOUND");
    } else {
        const BounceBallCandidate& candidate = *bounceCandidate(bestC);
        const size_t tt = static_cast<size_t>(bestT), kk = static_cast<size_t>(bestK),
                     ss = static_cast<size_t>(bestSide);
        AIDecision& decision = _bestBounceBallDecision;
        decision.cueballID = bestC;
        // In a bounce the struck ball is the one that drops, so it is declared itself, not the
        // target it glances off.
        decision.declaredBall = bestC;
        decision.declaredPocket = bestK;
        decision.pocktPosition = _pocketInfo[kk].aimingPosition;
        decision.weight = best;
        // Points from the contact position back to the cue ball, the same convention as in
        // AimStraight.
        const glm::vec3 v = Normalised(BallPosition(bestC) - candidate.ghostBallPosition[tt][kk][ss]);
        decision.pan = std::atan2(v.z, v.x);
        decision.power = BOUNCE_POWER;
        decision.offset = glm::vec2(0.0f, 14.0f);
        if (_traceLogs)
            Trace(Cat("BEST BOUNCE BALL=", bestC), Cat("BEST POCKET=", bestK, "ATACK ANGLE="),
                  candidate.atackAngle[tt][kk][ss], Cat("WEIGHT=", best));
    }
    co_await Engine::NextFrame{};
}

Engine::Routine AIBrain::DecideBallToTake() {
    // The lightest shot, a blocked one weighing 0; of equal ones the first in list order.
    float best = MAX_FLOAT;
    int bestC = -1, bestT = -1, bestK = -1;
    // With blocked shots at 0, the first blocked shot in list order beats every playable one; only
    // if none is blocked do the real sums decide.
    ForEachStraightShot(0.0f, [&](int c, int t, int k, float value) {
        if (value < best) {
            best = value;
            bestC = c;
            bestT = t;
            bestK = k;
        }
    });
    if (bestC >= 0) SetStraightDecision(_ballToTakeDecision, bestC, bestT, bestK, best, "BEST BALL TO TAKE=");
    co_await Engine::NextFrame{};
}

}  // namespace Korvu::Game::AI
