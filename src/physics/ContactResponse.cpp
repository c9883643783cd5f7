// The world's answer to one contact, as a list of stages: what the ball touches, which pass
// handles it, the relative velocity, the normal velocity aimed at, the normal impulse, friction,
// the cushion's speed multiplier and the reaction on the other body (the throw between balls).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <optional>

#include "physics/KorvuPhysics.h"
#include "physics/TableBase.h"

namespace Korvu::GameCore::Physics {

using Bodies::BallBody;
using Bodies::Body;
using Collisions::KorvuCollision;
using Table::Zones;

namespace {

constexpr float PI = 3.14159265358979f;

// The cloth gives back 65 % of a ball's vertical speed.
constexpr float CLOTH_RESTITUTION = 0.65f;
// A ball riding on a cushion top is caught by the rubber: 60 % of its speed into it comes back.
constexpr float CUSHION_TOP_RESTITUTION = 0.6f;
// The push (force, mass x mm/s^2) that returns a ball lying on a cushion top to the field.
constexpr float CUSHION_TOP_PUSH = 100.0f;
// Next to a pocket a cushion end gives 70 % of the pocket's restitution, so the mouth swallows.
constexpr float POCKET_CUSHION_END_SHARE = 0.7f;
// A ball sunk more than 1 mm below its resting height is dropping in: its pocket bounces are halved.
constexpr float SINKING_DEPTH = 1.0f;
constexpr float SINKING_SHARE = 0.5f;
// The pocket's back wall soaks up the ball: a tenth of its speed into the wall counts, it slides
// on with little friction, and a nearly level wall normal is tipped down into the pocket.
constexpr float POCKET_WALL_SPEED_SHARE = 0.1f;
constexpr float POCKET_WALL_FRICTION = 0.07f;
constexpr float POCKET_WALL_LEVEL_NORMAL = 0.5f;
constexpr float POCKET_WALL_NORMAL_DIP = -0.1f;
// An object ball touching two spheres (balls or jaws) in one step gives its first ball contact
// 15 % of the impulse, so a ball wedged in a cluster does not burst it; the next gets it all.
constexpr float CROWDED_BALL_SHARE = 0.15f;
// The cue ball's grip on the cloth fades from a normal impulse of 50 to 1200: a hard strike skids.
constexpr float STRIKE_GRIP_IMPULSE = 50.0f;
constexpr float STRIKE_GRIP_FADE = 1150.0f;
// Rolling along a cushion the grip grows with the normal impulse up to 2500, to 1.3 times the
// impulse that stops the slide, so a hard cushion hit takes side spin into the bounce.
constexpr float CUSHION_GRIP_IMPULSE = 2500.0f;
constexpr float CUSHION_GRIP_GAIN = 1.3f;
// A cushion or jaw bounce keeps the fraction e of the speed, rising to all of it within 15 degrees
// of grazing (a sixth of a right angle), so a ball running along a cushion is not braked.
constexpr float GRAZING_BAND = 1.0f / 6.0f;
constexpr float GRAZING_SLOPE = 6.0f;  // 1 / GRAZING_BAND
// Throw: a sliding cue ball drags the struck ball sideways with its friction plus 0.12, the extra
// fading out as the sliding speed grows from 200 to 2500 mm/s.
constexpr float THROW_EXTRA_FRICTION = 0.12f;
constexpr float THROW_SLIDE_START = 200.0f;
constexpr float THROW_SLIDE_FADE = 2300.0f;

// What a ball touches, split where the answer depends on the ball's height.
enum class Kind {
    CUSHION,           // BORDER at cloth level
    CUSHION_TOP,       // BORDER, the ball above the cushions
    CUSHION_END,       // BORDER_END
    JAW,               // POCKET_SPHERE at cloth level
    JAW_ABOVE,         // POCKET_SPHERE, the ball above the cushions
    POCKET_WALL,       // POCKET_BORDER
    POCKET_NET,        // POCKET_RIG
    CLOTH,             // PLANE
    BALL,              // BALL
    POCKETED_BALL,     // BALL_IN_POCKET
    BALL_OVER_POCKET,  // BALL_ABOVE_POCKET
};

// The normal velocity aimed at in the impact pass.
enum class Bounce {
    RECORD,       // -e vn with the record's restitution
    ELASTIC,      // -vn; the energy loss comes from the speed multiplier
    CUSHION_TOP,  // pushed towards the field, CUSHION_TOP_RESTITUTION
    CLOTH,        // CLOTH_RESTITUTION, or the strike's own restitution after a jump or massé
    POCKET_WALL,  // POCKET_WALL_SPEED_SHARE of the speed, little friction
    NONE,         // the net keeps the ball: restitution 0
};

enum Trait : unsigned {
    RESTING = 1u << 0,              // the contact pass handles it too: the ball rests on it or in it
    HALF_VERTICAL_SLIDE = 1u << 1,  // the vertical part of the slide counts half (rubber)
    GRAZING_KEEP = 1u << 2,         // after a bounce the speed multiplier of GRAZING_BAND
    STRIKE_GRIP = 1u << 3,          // the cue ball grips it less after a hard strike
    CUSHION_GRIP = 1u << 4,         // rolling grip grows with the normal impulse
    BALL_PAIR = 1u << 5,            // impulse shared by the ball's ball contacts; throw
};

struct Response {
    Kind kind;
    Bounce bounce;
    unsigned traits;
};

constexpr Response RESPONSES[] = {
    {Kind::CUSHION, Bounce::ELASTIC, HALF_VERTICAL_SLIDE | GRAZING_KEEP | CUSHION_GRIP},
    {Kind::CUSHION_TOP, Bounce::CUSHION_TOP, RESTING | HALF_VERTICAL_SLIDE | CUSHION_GRIP},
    {Kind::CUSHION_END, Bounce::RECORD, 0u},
    {Kind::JAW, Bounce::ELASTIC, HALF_VERTICAL_SLIDE | GRAZING_KEEP},
    {Kind::JAW_ABOVE, Bounce::RECORD, HALF_VERTICAL_SLIDE | GRAZING_KEEP},
    {Kind::POCKET_WALL, Bounce::POCKET_WALL, RESTING},
    {Kind::POCKET_NET, Bounce::NONE, RESTING},
    {Kind::CLOTH, Bounce::CLOTH, RESTING | STRIKE_GRIP},
    {Kind::BALL, Bounce::RECORD, BALL_PAIR},
    {Kind::POCKETED_BALL, Bounce::RECORD, RESTING},
    {Kind::BALL_OVER_POCKET, Bounce::RECORD, 0u},
};

constexpr bool RowsInKindOrder() {
    for (size_t i = 0; i < std::size(RESPONSES); ++i)
        if (static_cast<size_t>(RESPONSES[i].kind) != i) return false;
    return std::size(RESPONSES) == static_cast<size_t>(Kind::BALL_OVER_POCKET) + 1;
}
static_assert(RowsInKindOrder(), "one response per kind, in the order of Kind");

Kind KindOf(Body::ClassID other, bool above) {
    switch (other) {
        case Body::BORDER: return above ? Kind::CUSHION_TOP : Kind::CUSHION;
        case Body::POCKET_SPHERE: return above ? Kind::JAW_ABOVE : Kind::JAW;
        case Body::PLANE: return Kind::CLOTH;
        case Body::POCKET_BORDER: return Kind::POCKET_WALL;
        case Body::POCKET_RIG: return Kind::POCKET_NET;
        case Body::BORDER_END: return Kind::CUSHION_END;
        case Body::BALL: return Kind::BALL;
        case Body::BALL_IN_POCKET: return Kind::POCKETED_BALL;
        case Body::BALL_ABOVE_POCKET: break;
    }
    return Kind::BALL_OVER_POCKET;
}

// One contact as the stages see it. The target stage may bend the normal and scale the speed.
struct Contact {
    KorvuCollision& record;
    BallBody& ball;
    Body& other;
    const Response& response;
    const glm::vec3& r0;  // contact point from the ball's centre
    const glm::vec3& r1;  // contact point from the other body's centre
    float height;         // the ball's centre
    glm::vec3 n;          // from the other body towards the ball
    glm::vec3 relative{0.0f};
    float vn = 0.0f;      // speed along n; negative while approaching

    bool Has(Trait trait) const { return (response.traits & trait) != 0u; }
};

Contact Touch(KorvuCollision& record) {
    BallBody& ball = *record.info.ball;
    const float height = ball.currentState.position.y;
    const bool above = height > ball.radius + KorvuPhysics::ABOVE_TABLE;
    const Response& response = RESPONSES[static_cast<size_t>(KindOf(record.info.other->classID, above))];
    return {record, ball, *record.info.other, response, record.point.r0, record.point.r1, height, record.r};
}

// Angle in radians between two vectors; 0 when either is (nearly) zero.
float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    float den = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (den < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / den, -1.0f, 1.0f));
}

// A cue ball touching two spheres (balls or jaws) in one step meets a ball with its velocity at
// the start of the step, so an earlier contact does not change the strike on that ball.
void MeasureApproach(Contact& c) {
    if (c.Has(BALL_PAIR) && c.ball.isCueball && c.ball.impulseDenominatorCounter == 3)
        c.relative = c.ball.GetVelocity2(c.r0) - c.other.GetVelocity2(c.r1);
    else
        c.relative = c.ball.GetVelocity(c.r0) - c.other.GetVelocity(c.r1);
    c.vn = glm::dot(c.n, c.relative);
}

void PushOffCushionTop(BallBody& ball, float dt) {
    glm::vec3 P(0.0f);
    switch (ball.currentZone) {
        case Zones::PZB: P = {0.0f, 0.0f, -CUSHION_TOP_PUSH}; break;
        case Zones::PLB:
        case Zones::NLB: P = {CUSHION_TOP_PUSH, 0.0f, 0.0f}; break;
        case Zones::PRB:
        case Zones::NRB: P = {-CUSHION_TOP_PUSH, 0.0f, 0.0f}; break;
        case Zones::NZB: P = {0.0f, 0.0f, CUSHION_TOP_PUSH}; break;
        default: break;
    }
    ball.ApplyBodyWorldImpulse(P * (dt / ball.mass), glm::vec3(0.0f), 1.0f);
}

// In a pocket's zone the cushion ends and jaws take the pocket's restitution, and a jaw never
// lifts the ball.
void AtPocketMouth(Contact& c, float pocketRestitution) {
    float& e = c.record.restitution;
    const bool sinking = c.height < c.ball.radius - SINKING_DEPTH;
    const Kind kind = c.response.kind;
    if (kind == Kind::CUSHION_END) {
        e = pocketRestitution * (sinking ? SINKING_SHARE : POCKET_CUSHION_END_SHARE);
    } else if (kind == Kind::JAW || kind == Kind::JAW_ABOVE) {
        e = sinking ? pocketRestitution * SINKING_SHARE : pocketRestitution;
        c.n.y = std::min(c.n.y, 0.0f);
    }
}

// Target normal velocity of the impact pass. Changes to the record's restitution and friction
// stay for the rest of the step.
float TargetNormalVelocity(Contact& c, float dt, float pocketRestitution) {
    float& e = c.record.restitution;
    float& mu = c.record.friction;
    BallBody& A = c.ball;
    if (A.label == Body::BALL_LABEL_AT_POCKET_ZONE) AtPocketMouth(c, pocketRestitution);
    switch (c.response.bounce) {
        case Bounce::NONE: e = 0.0f; return -e * c.vn;
        case Bounce::ELASTIC: return -c.vn;
        case Bounce::CUSHION_TOP: PushOffCushionTop(A, dt); return -CUSHION_TOP_RESTITUTION * c.vn;
        case Bounce::POCKET_WALL:
            c.vn = POCKET_WALL_SPEED_SHARE * c.vn;
            mu = POCKET_WALL_FRICTION;
            if (std::fabs(c.n.y) < POCKET_WALL_LEVEL_NORMAL) c.n.y = POCKET_WALL_NORMAL_DIP;
            return -c.vn;
        case Bounce::CLOTH:
            // The first landing after a massé or jump strike bounces as the strike set, without friction.
            if (A.masseMode) {
                A.masseMode = false;
                A.justHit = false;
                mu = 0.0f;
                return -A.hitRestitutionCoef * c.vn;
            }
            if (A.justHit) {
                A.justHit = false;
                mu = 0.0f;
                return -BallBody::jumpDumping * c.vn;
            }
            return -CLOTH_RESTITUTION * c.vn;
        case Bounce::RECORD: break;
    }
    return -e * c.vn;
}

struct NormalImpulse {
    bool bounce;  // aimed at the target velocity, not only at the separation speed
    float j;
    glm::vec3 J;
};

// Normal impulse towards the target velocity (or the separation speed when the target is below
// it); empty when the contact needs no push.
std::optional<NormalImpulse> ApplyNormalImpulse(Contact& c, float a) {
    BallBody& A = c.ball;
    const bool bounce = !(a < KorvuPhysics::MIN_VELOCITY);
    const float target = bounce ? a : c.record.point.separation;
    const float delta = target - c.vn;
    if (delta <= KorvuPhysics::MIN_VELOCITY) return std::nullopt;
    float j;
    if (c.Has(BALL_PAIR)) {
        int k = A.impulseDenominatorCounter;
        float f = 1.0f;
        if (k >= 3 && !A.isCueball) {
            f = CROWDED_BALL_SHARE;
            k = 2;
            A.impulseDenominatorCounter = 2;
        }
        j = f * delta / (A.invMass * static_cast<float>(k));
    } else {
        j = delta / c.record.point.denominator;
    }
    const glm::vec3 J = c.n * j;
    A.ApplyBodyWorldImpulse(J, c.r0, 1.0f);
    if (c.other.movable) c.other.ApplyBodyWorldImpulse(-J, c.r1, 1.0f);
    return NormalImpulse{bounce, j, J};
}

struct Friction {
    glm::vec3 impulse;    // on the ball
    glm::vec3 direction;  // against the slide
    float slide;          // sliding speed
};

// Friction from the slide before the normal impulse: it stops the slide where it can (the ball
// rolls and its spin decays), else it is capped at mu times the normal impulse. Empty when
// nothing slides (the ball only loses vertical spin) or nothing can take the impulse.
std::optional<Friction> FrictionImpulse(Contact& c, const NormalImpulse& normal, float dt) {
    BallBody& A = c.ball;
    Body& O = c.other;
    glm::vec3 vt = c.relative - c.n * glm::dot(c.n, c.relative);
    if (c.Has(HALF_VERTICAL_SLIDE)) vt.y *= 0.5f;
    const float s = glm::length(vt);
    if (s <= KorvuPhysics::MIN_VELOCITY) {
        A.SubtractVertSpinVel(dt);
        return std::nullopt;
    }
    const glm::vec3 t = -vt / s;
    float K = 0.0f;
    if (A.movable) K += A.invMass + glm::dot(t, glm::cross(A.invInertiaCoef * glm::cross(c.r0, t), c.r0));
    if (O.movable) K += O.invMass + glm::dot(t, glm::cross(O.invInertiaCoef * glm::cross(c.r1, t), c.r1));
    if (K <= KorvuPhysics::TINY) return std::nullopt;

    const float jStop = s / K;
    const float jMax = c.record.friction * normal.j;
    float b = 1.0f;
    if (A.isCueball && c.Has(STRIKE_GRIP))
        b = std::clamp(1.0f - (normal.j - STRIKE_GRIP_IMPULSE) / STRIKE_GRIP_FADE, 0.0f, 1.0f);
    float magnitude;
    if (jStop < jMax) {
        A.SubtractRotVel(dt, A.isCueball);
        magnitude = jStop * b;
        if (c.Has(CUSHION_GRIP))
            magnitude *= std::clamp(glm::length(normal.J) / CUSHION_GRIP_IMPULSE, 0.0f, 1.0f) * CUSHION_GRIP_GAIN;
    } else {
        magnitude = b * jMax;
    }
    return Friction{t * magnitude, t, s};
}

// Factor on the ball's linear velocity after the friction impulse: a real bounce off a cushion or
// jaw keeps the fraction e, more near grazing (u: angle between the normal and the new velocity).
float CushionMultiplier(const Contact& c, const NormalImpulse& normal) {
    if (!normal.bounce || !c.Has(GRAZING_KEEP)) return 1.0f;
    const float e = c.record.restitution;
    float u = AngleBetween(c.n, c.ball.currentState.linVelocity);  // the angle ignores n's length
    float R = std::fabs(PI / 2.0f - u) / (PI / 2.0f);
    return R < GRAZING_BAND ? e + (1.0f - e) * (1.0f - GRAZING_SLOPE * R) : e;
}

// The other body takes the opposite friction impulse; a ball struck by a ball whose only sphere
// contact of the step this is (or is counted as such) is thrown instead.
void ApplyReaction(Contact& c, const Friction& f) {
    if (!c.other.movable) return;
    if (c.Has(BALL_PAIR) && c.ball.impulseDenominatorCounter == 2) {
        const float mu = c.record.friction;
        float m = std::clamp((f.slide - THROW_SLIDE_START) / THROW_SLIDE_FADE, 0.0f, 1.0f);
        float T = -f.slide * (mu + THROW_EXTRA_FRICTION - THROW_EXTRA_FRICTION * m) / (c.ball.invMass * 2.0f);
        c.other.ApplyBodyWorldImpulse(f.direction * T, c.r1, 1.0f);
        c.ball.ApplyBodyWorldImpulse(-f.direction * T, c.r0, 1.0f);
    } else {
        c.other.ApplyBodyWorldImpulse(-f.impulse, c.r1, 1.0f);
    }
}

}  // namespace

void KorvuPhysics::ProcessCollisionNormal(KorvuCollision& collision, float dt, bool contactPhase) {
    Contact c = Touch(collision);
    if (contactPhase && !c.Has(RESTING)) return;
    MeasureApproach(c);
    if (c.vn > collision.point.separation) return;  // already separating fast enough
    const float a = contactPhase ? 0.0f : TargetNormalVelocity(c, dt, _table->totalPocketBordersRestitution());
    const std::optional<NormalImpulse> normal = ApplyNormalImpulse(c, a);
    if (!normal) return;
    const std::optional<Friction> friction = FrictionImpulse(c, *normal, dt);
    if (!friction) return;
    c.ball.ApplyBodyWorldImpulse(friction->impulse, c.r0, CushionMultiplier(c, *normal));
    ApplyReaction(c, *friction);
}

}  // namespace Korvu::GameCore::Physics
