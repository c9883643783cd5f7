#include "physics/KorvuPhysics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/Log.h"
#include "physics/TableBase.h"

namespace Korvu::GameCore::Physics {

using Bodies::BallBody;
using Bodies::Body;
using Collisions::KorvuCollision;
using Table::Zones;

namespace {

constexpr float PI = 3.14159265358979f;

std::string FloatText(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}

bool IsSphere(const Body& b) { return b.type == Body::SPHERE; }

// Angle in radians between two vectors; 0 when either is (nearly) zero.
float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    float den = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (den < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / den, -1.0f, 1.0f));
}

}  // namespace

KorvuPhysics::KorvuPhysics(Core* core, Table::TableBase* table, std::vector<BallBody*>* bodies,
                           float timeStep)
    : _core(core), _table(table), _balls(bodies), _timeStep(timeStep) {
    Engine::Debug::Log("TIMESTEP=" + FloatText(timeStep));
    for (BallBody* b : *_balls) b->_gravityForce = glm::vec3(0.0f, GRAVITY * b->mass, 0.0f);
    _activeBalls.reserve(32);
    _bodiesToCheck.reserve(64);
}

bool KorvuPhysics::Step() {
    if (Integrate()) {
        _once = true;
        return true;
    }
    if (!_once) return true;
    const auto& list = *_balls;
    for (size_t i = 0; i < list.size(); ++i) {
        const glm::vec3& p = list[i]->currentState.position;
        Engine::Debug::Log(std::to_string(i) + "  " + FloatText(p.x) + ", " + FloatText(p.y) + ", " +
                           FloatText(p.z));
    }
    PhysicsStopped.Invoke();
    return false;
}

void KorvuPhysics::Skip() {
    _skip = true;
    while (Integrate()) {
    }
    _skip = false;
    _once = false;
}

bool KorvuPhysics::Integrate() {
    const float dt = _timeStep;

    // Trial move: where every moving ball would be without contacts.
    for (BallBody* b : *_balls) {
        if (!b->isActive) continue;
        b->StoreState();
        b->currentState.linVelocity.y += dt * (b->_gravityForce.y * b->invMass);
        b->UpdatePosition(dt, true);
        UpdateBallLabels(*b);
        _activeBalls.push_back(b);
    }
    if (_activeBalls.empty()) return false;

    DetectCollisions();

    // Back to the start of the step, or to the touching position a detector chose.
    for (BallBody* b : _activeBalls) b->RestoreState();

    const int count = _collisions.ActiveCount();
    for (int i = 0; i < count; ++i) PreprocessCollision(_collisions[i], dt);
    for (int i = 0; i < count; ++i) ProcessCollisionNormal(_collisions[i], dt, false);
    for (BallBody* b : _activeBalls) b->currentState.linVelocity.y += dt * (b->_gravityForce.y * b->invMass);
    for (int i = 0; i < count; ++i) _collisions[i].restitution = 0.0f;
    for (int i = 0; i < count; ++i) ProcessCollisionNormal(_collisions[i], dt, true);

    for (BallBody* b : _activeBalls) {
        b->Freeze(dt);
        b->UpdatePosition(dt, false);
        b->CopyCurrentStateToOld();
    }
    _activeBalls.clear();
    return true;
}

void KorvuPhysics::UpdateBallLabels(BallBody& ball) {
    const glm::vec3& p = ball.currentState.position;
    if (p.y < -10.0f && std::fabs(p.x) < _table->boardHalfWidth() &&
        std::fabs(p.z) < _table->boardHalfLength()) {
        ball.classID = Body::BALL_IN_POCKET;
    } else if (std::fabs(p.x) > _table->halfWidth() || std::fabs(p.z) > _table->halfLength()) {
        ball.classID = Body::BALL_ABOVE_POCKET;
    } else {
        ball.classID = Body::BALL;
    }
    _table->Zone(ball);
}

void KorvuPhysics::DetectCollisions() {
    _collisions.ClearActive();
    for (BallBody* s1 : _activeBalls) {
        _bodiesToCheck.clear();
        const int Z = s1->currentZone;
        for (BallBody* s2 : *_balls) {
            if (s2 != s1 && Collisions::SphereSphere::PreprocessDetect(*s1, *s2))
                _bodiesToCheck.push_back(s2);
        }
        auto addAll = [this](const Table::BodyList& list) {
            _bodiesToCheck.insert(_bodiesToCheck.end(), list.begin(), list.end());
        };
        switch (s1->classID) {
            case Body::BALL:
                addAll(_table->planes()[Z]);
                if (s1->label == Body::BALL_LABEL_AT_POCKET_ZONE)
                    addAll(_table->endBorders()[Z]);
                else
                    addAll(_table->borders()[Z]);
                break;
            case Body::BALL_IN_POCKET: addAll(_table->pocketRigs()[Z]); break;
            case Body::BALL_ABOVE_POCKET:
                addAll(_table->planes()[Z]);
                addAll(_table->pocketBorders()[Z]);
                if (s1->currentState.position.y >= 5.0f) {
                    addAll(_table->borders()[Z]);
                    addAll(_table->endBorders()[Z]);
                }
                break;
            default: break;
        }
        s1->impulseDenominatorCounter = 1;

        for (Body* b : _bodiesToCheck) {
            if (b == s1) continue;
            if (b->isActive && b->id < s1->id) continue;  // a moving pair is handled from the lower id
            if (s1->currentState.position.y > s1->radius && b->classID == Body::POCKET_SPHERE) continue;
            Collisions::DetectionInfo info{s1, b, {}};
            if (IsSphere(*b))
                Collisions::SphereSphere::Detect(info, _collisions);
            else
                Collisions::SphereBox::Detect(info, _collisions);
            const auto& e = info.collisionEventData;
            if (e.other == nullptr || _skip) continue;
            OnCollision.Invoke(e);
            switch (e.other->classID) {
                case Body::BORDER:
                case Body::POCKET_SPHERE:
                case Body::BORDER_END:
                case Body::BALL:
                    if (s1->ball != nullptr) s1->ball->AddTrailPoint();
                    break;
                default: break;
            }
        }
    }
}

void KorvuPhysics::PreprocessCollision(KorvuCollision& collision, float dt) {
    Body& A = *collision.info.ball;
    Body& O = *collision.info.other;
    float den = (A.movable ? A.invMass : 0.0f) + (O.movable ? O.invMass : 0.0f);
    collision.point.denominator = std::max(TINY, den);
    float pen = collision.point.penetration;
    collision.point.separation =
        pen > ALLOWED_PENETRATION ? std::min(50.0f, (pen - ALLOWED_PENETRATION) / dt) : 0.0f;
}

void KorvuPhysics::PushOffCushionTop(BallBody& ball, float dt) {
    glm::vec3 P(0.0f);
    switch (ball.currentZone) {
        case Zones::PZB: P = {0.0f, 0.0f, -100.0f}; break;
        case Zones::PLB:
        case Zones::NLB: P = {100.0f, 0.0f, 0.0f}; break;
        case Zones::PRB:
        case Zones::NRB: P = {-100.0f, 0.0f, 0.0f}; break;
        case Zones::NZB: P = {0.0f, 0.0f, 100.0f}; break;
        default: break;
    }
    ball.ApplyBodyWorldImpulse(P * (dt / ball.mass), glm::vec3(0.0f), 1.0f);
}

void KorvuPhysics::ProcessCollisionNormal(KorvuCollision& collision, float dt, bool contactPhase) {
    BallBody& A = *collision.info.ball;
    Body& O = *collision.info.other;
    const Body::ClassID oc = O.classID;
    glm::vec3 n = collision.r;
    const glm::vec3& r0 = collision.point.r0;
    const glm::vec3& r1 = collision.point.r1;
    const float y = A.currentState.position.y;
    const float E = A.radius + ABOVE_TABLE;
    const float sep = collision.point.separation;

    // Pass filter: the contact pass only handles resting contacts.
    if (contactPhase) {
        bool handled = oc == Body::PLANE || oc == Body::POCKET_BORDER || oc == Body::POCKET_RIG ||
                       oc == Body::BALL_IN_POCKET || (oc == Body::BORDER && y > E);
        if (!handled) return;
    }

    glm::vec3 rel;
    if (oc == Body::BALL && A.isCueball && A.impulseDenominatorCounter == 3)
        rel = A.GetVelocity2(r0) - O.GetVelocity2(r1);
    else
        rel = A.GetVelocity(r0) - O.GetVelocity(r1);
    float vn = glm::dot(n, rel);
    if (vn > sep) return;

    // Target normal velocity.
    float a = 0.0f;
    if (!contactPhase) {
        float& e = collision.restitution;
        float& mu = collision.friction;
        const bool atPocket = A.label == Body::BALL_LABEL_AT_POCKET_ZONE;
        const float tpbr = _table->totalPocketBordersRestitution();
        if (oc == Body::POCKET_RIG) {
            e = 0.0f;
            a = -e * vn;
        } else if (atPocket && oc == Body::BORDER_END) {
            e = tpbr * (y < A.radius - 1.0f ? 0.5f : 0.7f);
            a = -e * vn;
        } else {
            bool decided = false;
            if (atPocket && oc == Body::POCKET_SPHERE) {
                e = y < A.radius - 1.0f ? tpbr * 0.5f : tpbr;
                n.y = std::min(n.y, 0.0f);
            }
            if (oc == Body::BORDER && y <= E) {
                a = -vn;
                decided = true;
            } else if (oc == Body::BORDER) {
                PushOffCushionTop(A, dt);
                a = -0.6f * vn;
                decided = true;
            } else if (oc == Body::POCKET_SPHERE && y <= E) {
                a = -vn;
                decided = true;
            } else if (oc == Body::POCKET_BORDER) {
                vn = 0.1f * vn;
                mu = 0.07f;
                if (std::fabs(n.y) < 0.5f) n.y = -0.1f;
                a = -vn;
                decided = true;
            } else if (oc == Body::PLANE && A.masseMode) {
                A.masseMode = false;
                A.justHit = false;
                mu = 0.0f;
                a = -A.hitRestitutionCoef * vn;
                decided = true;
            } else if (oc == Body::PLANE && A.justHit) {
                A.justHit = false;
                mu = 0.0f;
                a = -BallBody::jumpDumping * vn;
                decided = true;
            } else if (oc == Body::PLANE) {
                a = -0.65f * vn;
                decided = true;
            }
            if (!decided) a = -e * vn;
        }
    }
    const float e = collision.restitution;
    const float mu = collision.friction;

    // Normal impulse.
    const bool bounce = !(a < MIN_VELOCITY);
    const float target = bounce ? a : sep;
    const float delta = target - vn;
    if (delta <= MIN_VELOCITY) return;
    float j;
    if (oc == Body::BALL) {
        int k = A.impulseDenominatorCounter;
        float f = 1.0f;
        if (k >= 3 && !A.isCueball) {
            f = 0.15f;
            k = 2;
            A.impulseDenominatorCounter = 2;
        }
        j = f * delta / (A.invMass * static_cast<float>(k));
    } else {
        j = delta / collision.point.denominator;
    }
    const glm::vec3 J = n * j;
    A.ApplyBodyWorldImpulse(J, r0, 1.0f);
    if (O.movable) O.ApplyBodyWorldImpulse(-J, r1, 1.0f);

    // Sliding at the contact, from the relative velocity before the normal impulse.
    glm::vec3 vt = rel - n * glm::dot(n, rel);
    if (oc == Body::BORDER || oc == Body::POCKET_SPHERE) vt.y *= 0.5f;
    const float s = glm::length(vt);
    if (s <= MIN_VELOCITY) {
        A.SubtractVertSpinVel(dt);
        return;
    }
    const glm::vec3 t = -vt / s;
    float K = 0.0f;
    if (A.movable) K += A.invMass + glm::dot(t, glm::cross(A.invInertiaCoef * glm::cross(r0, t), r0));
    if (O.movable) K += O.invMass + glm::dot(t, glm::cross(O.invInertiaCoef * glm::cross(r1, t), r1));
    if (K <= TINY) return;

    // Friction impulse.
    const float jStop = s / K;
    const float jMax = mu * j;
    float b = 1.0f;
    if (A.isCueball && oc == Body::PLANE) b = std::clamp(1.0f - (j - 50.0f) / 1150.0f, 0.0f, 1.0f);
    float magnitude;
    if (jStop < jMax) {
        A.SubtractRotVel(dt, A.isCueball);
        magnitude = jStop * b;
        if (oc == Body::BORDER) magnitude *= std::clamp(glm::length(J) / 2500.0f, 0.0f, 1.0f) * 1.3f;
    } else {
        magnitude = b * jMax;
    }
    const glm::vec3 Jt = t * magnitude;

    // Velocity multiplier: cushions and jaws keep the fraction e except near grazing.
    float c = 1.0f;
    if (bounce && (oc == Body::BORDER || oc == Body::POCKET_SPHERE)) {
        float u = AngleBetween(n, A.currentState.linVelocity);  // the angle ignores n's length
        float R = std::fabs(PI / 2.0f - u) / (PI / 2.0f);
        c = R < 1.0f / 6.0f ? e + (1.0f - e) * (1.0f - 6.0f * R) : e;
        if (oc == Body::BORDER && y > E) c = 1.0f;
    }
    A.ApplyBodyWorldImpulse(Jt, r0, c);

    if (!O.movable) return;
    if (oc == Body::BALL && A.impulseDenominatorCounter == 2) {
        // Throw: the struck ball is dragged along the sliding direction.
        float m = std::clamp((s - 200.0f) / 2300.0f, 0.0f, 1.0f);
        float T = -s * (mu + 0.12f - 0.12f * m) / (A.invMass * 2.0f);
        O.ApplyBodyWorldImpulse(t * T, r1, 1.0f);
        A.ApplyBodyWorldImpulse(-t * T, r0, 1.0f);
    } else {
        O.ApplyBodyWorldImpulse(-Jt, r1, 1.0f);
    }
}

}  // namespace Korvu::GameCore::Physics
