/*
 * Picks a stroke for ball 0 by playing many candidates on table copies and returning the one with
 * the highest value. Choose resets the per-call state, then runs DirectShots and BrainShots, and
 * after them Banks, Masse, Combinations and Fans, each only while no candidate has potted without
 * losing ball 0. Their strokes go through Try, which plays the stroke, scores it with Value and
 * appends it to _tried. DirectShots has to run before Masse, because it fills the _blocked list
 * that Masse works from. At the end Choose adds Lookahead and a robustness bonus to the leading
 * entries, so the order of _tried changes between those steps.
 */
#include "LevelSearch.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <glm/geometric.hpp>

#include "ai/AIBrain.h"
#include "core/Core.h"

namespace Korvu::Sim {

namespace {

using Game::AI::AIBrain;

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = 180.0f / kPi;
// Thinner cuts than this are not tried as straight shots.
constexpr float kMaxCut = 80.0f;
// What an outcome is worth (see Value).
constexpr float kWin = 1000.0f;
constexpr float kWinWithoutCueball = 700.0f;
// One more potted ball has to outweigh everything that is only positional: kEase gives at most 20,
// Lookahead at most 30 and kRobust at most 10, together 60 against 100. Keep that margin when
// tuning these weights.
constexpr float kPerBall = 100.0f;
// Lower than kNothing, so a safe miss is preferred to losing ball 0 while object balls remain.
constexpr float kLostCueball = -100.0f;
constexpr float kNothing = -50.0f;
constexpr float kEase = 20.0f;
constexpr float kNextPot = 20.0f;
constexpr float kRobust = 10.0f;
// Candidates looked at more closely: the next pot tried out, small errors of aim and strength.
constexpr size_t kLookahead = 5;
constexpr size_t kRobustness = 3;
constexpr size_t kRefine = 3;
// Aiming a straight shot by the table copy: the strength it is aimed at, the first step of the
// pan, the steps at most, the error of the struck ball's line to stop at (radians), and how far
// the pan may move from the ghost-ball line.
constexpr float kAimPower = 0.55f;
constexpr float kAimStep = 0.003f;
constexpr int kAimIterations = 4;
constexpr float kAimTolerance = 0.0003f;
constexpr float kAimRange = 0.05f;
// Together with the first play this bounds AimByPath at six simulations for each call.
constexpr int kPathIterations = 5;

glm::vec2 XZ(const glm::vec3& v) { return {v.x, v.z}; }

float Length(glm::vec2 v) { return std::sqrt(glm::dot(v, v)); }

// Returns a zero vector for a length near zero instead of dividing by it, so Ghost gives back the
// ball's own centre when the ball lies on its aiming point.
glm::vec2 Unit(glm::vec2 v) {
    const float l = Length(v);
    return l > 1e-5f ? v / l : glm::vec2(0.0f);
}

// The clamp keeps rounding from pushing the cosine past 1, where acos gives NaN. A vector of
// almost no length yields 0 degrees, which looks like a perfect full hit, so Ease, Lookahead and
// DirectShots also test the distance to the ghost position.
float AngleDeg(glm::vec2 a, glm::vec2 b) {
    const float la = Length(a), lb = Length(b);
    if (la * lb < 1e-9f) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * kDeg;
}

// The cue's pan that sends ball 0 along `d`.
float PanAlong(glm::vec2 d) { return std::atan2(-d.y, -d.x); }

glm::vec2 Rotate(glm::vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Compares results only, not where the balls stop, so a slightly different leave still counts as
// the same outcome in the robustness check.
bool Same(const Prediction& a, const Prediction& b) {
    return a.potted == b.potted && a.cueballLost == b.cueballLost && a.ballsLeft() == b.ballsLeft();
}

// Needed only for Lookahead, which plays from bare positions. Strokes on the real bodies are
// turned into a strike by the caller's StrikeOf instead.
GameCore::Physics::CueStroke CueStrokeOf(const Stroke& s) {
    GameCore::Physics::CueStroke c;
    c.power = s.power;
    c.pan = s.pan;
    c.tilt = s.tilt;
    c.offsetX = s.offset.x;
    c.offsetY = s.offset.y;
    return c;
}

}  // namespace

LevelShotSearch::LevelShotSearch(ShotPredictor& predictor, const AIBrain& brain)
    : _predictor(predictor), _brain(brain) {}

// An index that is not in the layout gives (0, 0), which cannot be told from a ball lying there,
// so ask only for balls known to be present.
glm::vec2 LevelShotSearch::Position(int index) const {
    for (const auto& [i, xz] : _layout)
        if (i == index) return xz;
    return glm::vec2(0.0f);
}

// Drops balls that are pocketed or off the table and moves ball 0 to the front, keeping the others
// in order. Ease and Lookahead read ball 0 from the front entry and depend on this.
LevelShotSearch::Layout LevelShotSearch::After(const Prediction& p) {
    Layout out;
    for (const PredictedBall& b : p.balls)
        if (b.place == GameCore::Physics::TableSimulation::BallPlace::ON_TABLE) out.emplace_back(b.index, b.xz);
    std::stable_partition(out.begin(), out.end(), [](const auto& b) { return b.first == 0; });
    return out;
}

// The contact position lies two radii behind the ball on the line to the pocket. With a radius of
// 34, a ball at (0, 0) aimed at (500, 0) gives (-68, 0).
glm::vec2 LevelShotSearch::Ghost(glm::vec2 tp, int k) const {
    const AIBrain::PocketInfo& pocket = _brain.pocketInfo()[static_cast<size_t>(k)];
    const float closeup = AIBrain::IsSidePocket(k) ? 33.35f : 57.16402f;
    const glm::vec2 inside = XZ(pocket.insidePosition);
    // From farther away the ball is sent to the pocket's aiming position; within the closeup
    // distance it is sent straight to the inside position.
    const glm::vec2 aim = Length(inside - tp) > closeup ? XZ(pocket.aimingPosition) : inside;
    return tp - 2.0f * _radius * Unit(aim - tp);
}

// Finds for each other ball the nearest point of the segment and requires almost two radii between
// the centres. The two skipped indices are the moving ball and the ball it is meant to hit; -1
// skips nothing.
bool LevelShotSearch::PathClear(const Layout& layout, glm::vec2 from, glm::vec2 to, int skipA, int skipB) const {
    const glm::vec2 d = to - from;
    const float len2 = glm::dot(d, d);
    for (const auto& [i, p] : layout) {
        if (i == skipA || i == skipB) continue;
        // Clamping to 0..1 measures against the segment and not the endless line, so balls behind
        // the start or past the end block only if they are near an endpoint. A path of no length
        // is tested as a single point.
        const float t = len2 > 0.0f ? std::clamp(glm::dot(p - from, d) / len2, 0.0f, 1.0f) : 0.0f;
        // The half unit of slack lets a ball that just touches the path pass: at radius 34 the
        // limit is 67.5, not 68.
        if (Length(from + d * t - p) < 2.0f * _radius - 0.5f) return false;
    }
    return true;
}

// Scores each ball and pocket by geometry alone, without a simulation, and keeps the best. A
// layout without ball 0 in front scores 0, as does one with no open pot.
float LevelShotSearch::Ease(const Layout& layout) const {
    if (layout.empty() || layout.front().first != 0) return 0.0f;
    const glm::vec2 c = layout.front().second;
    float best = 0.0f;
    for (const auto& [t, tp] : layout) {
        if (t == 0) continue;
        for (int k = 0; k < AIBrain::POCKETS; ++k) {
            const AIBrain::PocketInfo& pocket = _brain.pocketInfo()[static_cast<size_t>(k)];
            const glm::vec2 g = Ghost(tp, k);
            const glm::vec2 q = g - c;
            const glm::vec2 u = Unit(tp - g);
            const float cut = AngleDeg(q, u);
            const float maxEntry = 1.2f * _brain.maxPocketAngles()[static_cast<size_t>(k)];
            // The absolute value makes the entry angle independent of which way the pocket's
            // direction points along its axis.
            const float entry = std::acos(std::min(1.0f, std::fabs(glm::dot(u, Unit(XZ(pocket.direction)))))) * kDeg;
            if (Length(q) < 1.0f || cut >= 75.0f || entry >= maxEntry) continue;
            if (!PathClear(layout, c, g, 0, t) || !PathClear(layout, tp, XZ(pocket.aimingPosition), t, -1)) continue;
            // Three factors fall with cut, entry angle and distance. A cut of 37.5 degrees gives
            // 0.75, half the largest entry angle 0.75, and a distance of half the table length
            // 0.875, together about 0.49.
            const float e = (1.0f - (cut / 75.0f) * (cut / 75.0f)) * (1.0f - (entry / maxEntry) * (entry / maxEntry)) *
                            (1.0f - 0.25f * Length(q) / (2.0f * _predictor.halfLength()));
            best = std::max(best, e);
        }
    }
    return best;
}

// Ranks outcomes in bands. Clearing the table comes first, even with ball 0 lost; otherwise losing
// ball 0 gives -100 plus one point for each ball potted, a pot gives 100 a ball plus up to 20 for
// ease, and a miss lies between -50 and -47. Ease thus only orders strokes within a band.
float LevelShotSearch::Value(const Prediction& p) {
    const Layout after = After(p);
    if (p.potted > 0 && p.ballsLeft() == 0) return p.cueballLost ? kWinWithoutCueball : kWin;
    if (p.cueballLost) return kLostCueball + static_cast<float>(p.potted);
    if (p.potted > 0) return kPerBall * static_cast<float>(p.potted) + kEase * Ease(after);
    return kNothing + 3.0f * Ease(after);
}

// Needs a layout with ball 0 in front, since it reads the front entry unchecked; Choose skips
// outcomes that lost ball 0. It plays at most six strokes, which do not enter _tried.
float LevelShotSearch::Lookahead(const Layout& after) {
    // The easiest few straight pots from the new position, each at two strengths.
    struct Pair {
        int t, k;
        float pan, e;
    };
    std::vector<Pair> pairs;
    const glm::vec2 c = after.front().second;
    for (const auto& [t, tp] : after) {
        if (t == 0) continue;
        for (int k = 0; k < AIBrain::POCKETS; ++k) {
            const glm::vec2 g = Ghost(tp, k);
            const float cut = AngleDeg(g - c, tp - g);
            if (Length(g - c) < 1.0f || cut >= 70.0f || !PathClear(after, c, g, 0, t)) continue;
            const glm::vec2 pocket = XZ(_brain.pocketInfo()[static_cast<size_t>(k)].aimingPosition);
            if (!PathClear(after, tp, pocket, t, -1)) continue;
            // These pans are the plain ghost-ball line without the correction Aim makes, which
            // keeps the cost to one play for each strength.
            pairs.push_back({t, k, PanAlong(g - c), 1.0f - cut / 70.0f});
        }
    }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.e > b.e; });
    if (pairs.size() > 3) pairs.resize(3);
    float best = 0.0f;
    for (const Pair& pair : pairs)
        for (const float power : {0.35f, 0.6f}) {
            Stroke s;
            s.pan = pair.pan;
            s.power = power;
            const Prediction next = _predictor.Play(after, CueStrokeOf(s));
            if (next.potted == 0 || next.cueballLost) continue;
            // A pot that leaves balls is worth 20 to 30 depending on the ease after it, and
            // clearing the table is worth the full 30. The best stroke counts, not the sum.
            best = std::max(best, next.ballsLeft() == 0 ? 1.5f * kNextPot : kNextPot * (1.0f + 0.5f * Ease(After(next))));
        }
    return best;
}

// Uses _bodies and _strikeOf, so it works only after Choose has set them. The returned pointer
// refers into _tried and may dangle after the next Try, because the vector can reallocate; read it
// before playing again.
const Prediction* LevelShotSearch::Try(const Stroke& s, const char* kind, int target, int pocket, int track) {
    Prediction p = _predictor.Play(*_bodies, (*_strikeOf)(s), track);
    if (!p.rested) return nullptr;
    // The value has to be taken before the prediction is moved into _tried.
    const float value = Value(p);
    _tried.push_back({s, kind, target, pocket, std::move(p), value});
    return &_tried.back().predicted;
}

// Walks the tracked path frame by frame and keeps the closest approach to the pocket's inside
// position. PredictedBall does not say which pocket a ball fell into, so a pot in any pocket
// returns 0. A ball that never moved returns 1e9, which AimByPath takes as no path.
float LevelShotSearch::Miss(const Prediction& p, int ball, int k) const {
    // Signed distance by which the ball's path passes the pocket: positive with the pocket on its left.
    for (const PredictedBall& b : p.balls)
        if (b.index == ball && b.place == GameCore::Physics::TableSimulation::BallPlace::POCKET) return 0.0f;
    const glm::vec2 target = XZ(_brain.pocketInfo()[static_cast<size_t>(k)].insidePosition);
    float best = 1e9f, miss = 1e9f;
    for (size_t i = 1; i < p.track.size(); ++i) {
        const glm::vec2 a = p.track[i - 1], d = p.track[i] - a;
        const float len2 = glm::dot(d, d);
        // Frames in which the ball hardly moved have no usable direction and would divide by
        // nearly zero.
        if (len2 < 1e-6f) continue;
        const float u = std::clamp(glm::dot(target - a, d) / len2, 0.0f, 1.0f);
        const glm::vec2 closest = a + d * u;
        const float distance = Length(target - closest);
        if (distance < best) {
            best = distance;
            // The cross product's sign tells the side. The secant in AimByPath needs it, because
            // an unsigned distance would not change sign as the path swings across the pocket.
            miss = (d.x * (target.y - a.y) - d.y * (target.x - a.x)) > 0.0f ? distance : -distance;
        }
    }
    return miss;
}

// The stroke is a copy, so the caller does not get the corrected pan back; it survives only in the
// entries Try adds to _tried. Near misses stay there too and compete in Choose.
bool LevelShotSearch::AimByPath(Stroke s, const char* kind, int aimed, int ball, int k) {
    // The secant on the miss at the pocket, from the stroke's pan.
    const auto miss = [&](float pan, float& m) {
        s.pan = pan;
        const Prediction* p = Try(s, kind, aimed, k, ball);
        if (!p || p->track.size() < 2) return false;
        m = Miss(*p, ball, k);
        return m < 1e8f;
    };
    float p0 = s.pan, m0 = 0.0f;
    if (!miss(p0, m0)) return false;
    float p1 = p0 + kAimStep, m1 = 0.0f;
    for (int i = 0; i < kPathIterations && m0 != 0.0f; ++i) {
        if (!miss(p1, m1)) return false;
        if (m1 == 0.0f) return true;
        if (std::fabs(m1 - m0) < 1e-3f) return false;
        // Draws a line through the last two misses and goes to its zero. With misses of 30 at pan
        // 0 and 18 at 0.003, the next pan is 0.003 + 18 * 0.003 / 12 = 0.0075.
        const float next = p1 - m1 * (p1 - p0) / (m1 - m0);
        p0 = p1;
        m0 = m1;
        // The limit is taken from the last pan, so the aim can wander over several rounds. Aim
        // differs: it stays within kAimRange of the pan it started from.
        p1 = std::clamp(next, p1 - kAimRange, p1 + kAimRange);
    }
    // After a run of the loop m0 is a miss that was not zero, so this is true only when the very
    // first pan already potted.
    return m0 == 0.0f;
}

bool LevelShotSearch::Potted() const {
    return std::any_of(_tried.begin(), _tried.end(),
                       [](const Tried& t) { return t.predicted.potted > 0 && !t.predicted.cueballLost; });
}

// Compares the direction in which the struck ball first moves with the wanted line, so cushions
// met later do not disturb the aim. Its plays at kAimPower are kept in _tried as candidates as
// well.
float LevelShotSearch::Aim(float pan, int t, int k, glm::vec2 line) {
    // The ghost-ball line is right only without throw and without the jaws' pull; the table copy
    // shows the line the struck ball really takes, and the secant moves the pan until it is the
    // pocket's line.
    Stroke s;
    s.power = kAimPower;
    const auto error = [&](float p, float& e) {
        s.pan = p;
        Try(s, "straight", t, k);
        if (_tried.empty()) return false;
        for (const PredictedBall& b : _tried.back().predicted.balls)
            if (b.index == t && b.heading != glm::vec2(0.0f)) {
                // The signed angle from the ball's heading to the wanted line; the sign tells the
                // secant which way to turn.
                e = std::atan2(b.heading.x * line.y - b.heading.y * line.x, glm::dot(b.heading, line));
                return true;
            }
        return false;
    };
    float p0 = pan, e0 = 0.0f;
    if (!error(p0, e0)) return pan;
    float p1 = pan + kAimStep, e1 = 0.0f;
    for (int i = 0; i < kAimIterations && std::fabs(e0) > kAimTolerance; ++i) {
        if (!error(p1, e1) || std::fabs(e1 - e0) < 1e-7f) return std::fabs(e1) < std::fabs(e0) ? p1 : p0;
        const float next = p1 - e1 * (p1 - p0) / (e1 - e0);
        p0 = p1;
        e0 = e1;
        p1 = std::clamp(next, pan - kAimRange, pan + kAimRange);
    }
    return p0;
}

// Takes the brain's weighted pots that ball 0 can reach, corrects each pan with Aim and plays it
// at three strengths. With refine set, the best pots are then varied in strength and spin.
void LevelShotSearch::DirectShots(bool refine) {
    const glm::vec2 c = Position(0);
    struct Pair {
        int t, k;
        float pan, weight;
        glm::vec2 line;
    };
    std::vector<Pair> pairs;
    for (const auto& [t, tp] : _layout) {
        if (t == 0) continue;
        const AIBrain::TargetBallCandidate* candidate = _brain.strightCandidate(t);
        if (!candidate) continue;
        for (int k = 0; k < AIBrain::POCKETS; ++k) {
            const size_t kk = static_cast<size_t>(k);
            if (candidate->ballToPocketWeight[kk] <= 0.0f) continue;
            const glm::vec2 g = XZ(candidate->ghostBallPosition[kk]);
            const glm::vec2 q = g - c;
            const float cut = AngleDeg(q, XZ(candidate->targetBallToPocketDirection[kk]));
            if (Length(q) < 1.0f || cut >= kMaxCut) continue;
            const glm::vec2 u = Unit(q);
            // The positions are passed as they are, while the distance is multiplied by
            // KORVU_WORLD_SCALE. A hit here is not dropped but remembered for Masse.
            if (_brain.CheckObstacles(glm::vec3(c.x, _radius, c.y), glm::vec3(u.x, 0.0f, u.y), t,
                                      Length(q) * GameCore::Core::KORVU_WORLD_SCALE)) {
                _blocked.emplace_back(t, k);
                continue;
            }
            // Thin cuts reduce the brain's weight: 40 degrees against kMaxCut of 80 leaves 0.75 of
            // it. The weight only sets the order of play, as no pair is cut from the list.
            pairs.push_back({t, k, PanAlong(q), candidate->ballToPocketWeight[kk] * (1.0f - (cut / kMaxCut) * (cut / kMaxCut)),
                             XZ(candidate->targetBallToPocketDirection[kk])});
        }
    }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.weight > b.weight; });
    for (const Pair& pair : pairs) {
        Stroke s;
        s.pan = Aim(pair.pan, pair.t, pair.k, pair.line);
        for (const float power : {0.3f, 0.55f, 0.8f}) {
            s.power = power;
            Try(s, "straight", pair.t, pair.k);
        }
    }
    if (!refine) return;
    // Follow, draw and other strengths on the best few pots, for where ball 0 ends up.
    std::vector<Tried> potting;
    // The potting strokes are copied because the Try calls below grow _tried and would invalidate
    // references into it.
    for (const Tried& t : _tried)
        if (t.predicted.potted > 0 && !t.predicted.cueballLost) potting.push_back(t);
    std::sort(potting.begin(), potting.end(), [](const Tried& a, const Tried& b) { return a.value > b.value; });
    std::vector<std::pair<int, int>> done;
    for (const Tried& t : potting) {
        if (done.size() >= kRefine) break;
        // One pot often succeeds at several strengths. Taking each target and pocket once spreads
        // the refinement over up to kRefine different pots, at eleven plays each.
        if (std::find(done.begin(), done.end(), std::make_pair(t.target, t.pocket)) != done.end()) continue;
        done.emplace_back(t.target, t.pocket);
        Stroke s = t.stroke;
        for (const float power : {0.42f, 0.65f, 0.95f}) {
            s.power = power;
            Try(s, "straight", t.target, t.pocket);
        }
        for (const float spin : {0.5f, -0.5f})
            for (const float power : {0.3f, 0.5f, 0.7f, 0.9f}) {
                s.offset = glm::vec2(0.0f, spin);
                s.power = power;
                Try(s, "spin", t.target, t.pocket);
            }
    }
}

// Runs whether or not a straight shot has potted, so the brain's own choices always compete.
// Decisions without a real weight, or for another cue ball, are passed over.
void LevelShotSearch::BrainShots() {
    for (const Game::AI::AIDecision* d : {&_brain.bestStrightBallDecision(), &_brain.bestBounceBallDecision()}) {
        if (d->weight <= AIBrain::NO_STRAIGHT_WEIGHT || d->cueballID != 0) continue;
        Stroke s;
        s.pan = d->pan;
        s.power = d->power;
        // The brain's bounce asks for a tip offset beyond the ball face: the cue draws at most pi/4.
        const float length = Length(d->offset);
        // Scaling both parts keeps the direction of the spin: (0.6, 0.8) has length 1 and becomes
        // about (0.471, 0.628).
        s.offset = length > 0.785f ? d->offset / length * 0.785f : d->offset;
        Try(s, "brain", d->declaredBall, d->declaredPocket);
    }
}

void LevelShotSearch::Banks() {
    // Off the long cushion across from the pocket: aimed first at the pocket's mirror image, then
    // by the path the ball really takes.
    const glm::vec2 c = Position(0);
    // A ball's centre turns back one radius before the cushion, so the mirror line lies there and
    // not at the cushion itself.
    const float line = _predictor.halfWidth() - _radius;
    for (const auto& [t, tp] : _layout) {
        if (t == 0) continue;
        for (int k = 0; k < AIBrain::POCKETS; ++k) {
            const glm::vec2 aim = XZ(_brain.pocketInfo()[static_cast<size_t>(k)].aimingPosition);
            // Mirrors the pocket in the cushion on the opposite side. With the line at 866 and a
            // pocket at x = 850 the image is at -1732 - 850 = -2582; y is unchanged.
            const glm::vec2 image(aim.x > 0.0f ? -2.0f * line - aim.x : 2.0f * line - aim.x, aim.y);
            const glm::vec2 g = tp - 2.0f * _radius * Unit(image - tp);
            if (AngleDeg(g - c, tp - g) >= 70.0f || !PathClear(_layout, c, g, 0, t)) continue;
            Stroke s;
            s.pan = PanAlong(g - c);
            for (const float power : {0.65f, 0.9f}) {
                s.power = power;
                // The harder stroke is tried only when the softer one could not be brought into a
                // pocket.
                if (AimByPath(s, "bank", t, t, k)) break;
            }
        }
    }
}

// Works backwards from the pocket: gb is where ball a must meet b, and ga is where ball 0 must
// meet a to send it there. AimByPath then follows b's path while only ball 0's pan is changed.
void LevelShotSearch::Combinations() {
    // Ball 0 sends ball a onto ball b, b goes in.
    const glm::vec2 c = Position(0);
    for (const auto& [a, ap] : _layout) {
        if (a == 0) continue;
        for (const auto& [b, bp] : _layout) {
            if (b == 0 || b == a) continue;
            for (int k = 0; k < AIBrain::POCKETS; ++k) {
                const glm::vec2 gb = Ghost(bp, k);
                const glm::vec2 ga = ap - 2.0f * _radius * Unit(gb - ap);
                // The limit between the two object balls is tighter than the one for ball 0.
                if (AngleDeg(gb - ap, bp - gb) >= 60.0f || AngleDeg(ga - c, ap - ga) >= 70.0f) continue;
                if (!PathClear(_layout, c, ga, 0, a) || !PathClear(_layout, ap, gb, a, b)) continue;
                Stroke s;
                s.pan = PanAlong(ga - c);
                s.power = 0.6f;
                AimByPath(s, "combination", a, b, k);
            }
        }
    }
}

// Plays a fixed grid instead of aiming: 64 curved strokes and 4 jumps for each blocked shot. Only
// the first two blocked shots are used, in the order DirectShots found them, to bound the cost.
void LevelShotSearch::Masse() {
    // Round or over the ball in the way of a straight shot: the cue raised and off centre curves
    // ball 0, steep and low makes it jump.
    const glm::vec2 c = Position(0);
    std::vector<std::pair<int, int>> blocked = _blocked;
    if (blocked.size() > 2) blocked.resize(2);
    for (const auto& [t, k] : blocked) {
        const glm::vec2 g = Ghost(Position(t), k);
        const float pan = PanAlong(g - c);
        Stroke s;
        for (const float tilt : {0.7f, 1.0f})
            for (const float side : {-0.6f, 0.6f})
                for (const float turn : {0.08f, 0.16f, 0.24f, 0.32f})
                    for (const float power : {0.4f, 0.65f}) {
                        s.tilt = tilt;
                        s.offset = glm::vec2(side, 0.0f);
                        // Each side offset is played with the pan turned both ways from the direct
                        // line, so the grid does not depend on which way the ball curves.
                        s.pan = pan + (side > 0.0f ? turn : -turn);
                        s.power = power;
                        Try(s, "masse", t, k);
                        s.pan = pan - (side > 0.0f ? turn : -turn);
                        Try(s, "masse", t, k);
                    }
        for (const float tilt : {0.5f, 0.7f})
            for (const float power : {0.8f, 1.0f}) {
                s.tilt = tilt;
                s.offset = glm::vec2(0.0f, -0.3f);
                s.pan = pan;
                s.power = power;
                Try(s, "jump", t, k);
            }
    }
}

void LevelShotSearch::Fans() {
    // Every cut across every ball, for kisses and cannons the geometry above does not see.
    const glm::vec2 c = Position(0);
    for (const auto& [t, tp] : _layout) {
        if (t == 0) continue;
        const glm::vec2 d = tp - c;
        const float distance = Length(d);
        if (distance < 2.0f * _radius) continue;
        // The angle at which ball 0 would just graze the ball, reduced by 5 percent so that the
        // outermost strokes still make contact. At ten diameters it is asin(0.1) * 0.95, about
        // 0.095 radians.
        const float window = std::asin(std::min(1.0f, 2.0f * _radius / distance)) * 0.95f;
        for (int i = 0; i <= 14; ++i) {
            Stroke s;
            // Fifteen evenly spaced pans from one edge to the other; i = 7 is the full hit.
            s.pan = PanAlong(Rotate(d, -window + 2.0f * window * static_cast<float>(i) / 14.0f));
            for (const float power : {0.45f, 0.75f}) {
                s.power = power;
                Try(s, "fan", t, -1);
            }
        }
    }
}

// The arguments are kept by pointer for Try, so they must stay alive and unchanged throughout the
// call.
SearchChoice LevelShotSearch::Choose(const Bodies& bodies, const StrikeOf& strikeOf) {
    _bodies = &bodies;
    _strikeOf = &strikeOf;
    _tried.clear();
    _blocked.clear();
    _layout.clear();
    for (const auto& [i, body] : bodies) _layout.emplace_back(i, XZ(body->currentState.position));
    std::stable_partition(_layout.begin(), _layout.end(), [](const auto& b) { return b.first == 0; });
    const int before = _predictor.simulations();

    DirectShots(true);
    BrainShots();
    // The plainest technique that pots: a bank before a massé, a combination, a kiss.
    if (!Potted()) Banks();
    if (!Potted()) Masse();
    if (!Potted()) Combinations();
    if (!Potted()) Fans();

    SearchChoice choice;
    // Try keeps nothing when the balls do not come to rest, so the list can be empty here; a soft
    // stroke at pan 0 is returned.
    if (_tried.empty()) {
        choice.kind = "leave";
        choice.stroke.power = 0.3f;
        choice.simulations = _predictor.simulations() - before;
        return choice;
    }
    // The next pot tried out for the best few, then small errors of aim and strength.
    std::sort(_tried.begin(), _tried.end(), [](const Tried& a, const Tried& b) { return a.value > b.value; });
    for (size_t i = 0; i < std::min(kLookahead, _tried.size()); ++i) {
        Tried& t = _tried[i];
        // A cleared table has no next pot to look for, and misses or lost cue balls gain nothing
        // from the lookahead.
        if (t.predicted.potted == 0 || t.predicted.cueballLost || t.predicted.ballsLeft() == 0) continue;
        t.value += Lookahead(After(t.predicted));
    }
    // The lookahead has changed the values, so the list is sorted again before the leaders are
    // tested for robustness.
    std::sort(_tried.begin(), _tried.end(), [](const Tried& a, const Tried& b) { return a.value > b.value; });
    for (size_t i = 0; i < std::min(kRobustness, _tried.size()); ++i) {
        Tried& t = _tried[i];
        if (t.predicted.potted == 0) continue;
        int same = 0;
        for (const auto& [dPan, dPower] : {std::pair{0.0012f, 0.0f}, {-0.0012f, 0.0f}, {0.0f, 0.04f}, {0.0f, -0.04f}}) {
            Stroke s = t.stroke;
            s.pan += dPan;
            s.power = std::clamp(s.power + dPower, 0.05f, 1.0f);
            // Plays directly and not through Try: t refers into _tried, and an append could
            // invalidate it. Each unchanged outcome adds a quarter of kRobust, so three of four
            // give 7.5.
            same += Same(_predictor.Play(*_bodies, (*_strikeOf)(s)), t.predicted);
        }
        t.value += kRobust * static_cast<float>(same) / 4.0f;
    }
    // The bonus may have changed the order once more, so the best is searched for and not taken
    // from the front.
    const auto best = std::max_element(_tried.begin(), _tried.end(),
                                       [](const Tried& a, const Tried& b) { return a.value < b.value; });
    choice.stroke = best->stroke;
    // The kind comes from what happened in the simulation, not from the label given to Try, so a
    // stroke tried as a fan can be reported as a kiss.
    choice.kind = best->predicted.Kind(best->stroke.tilt, best->stroke.offset);
    choice.target = best->target;
    choice.pocket = best->pocket;
    choice.predicted = best->predicted;
    choice.value = best->value;
    choice.simulations = _predictor.simulations() - before;
    return choice;
}

}  // namespace Korvu::Sim
