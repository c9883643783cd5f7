/*
 * Turns the cue's current aim obstacle into line points and a ghost ball position in the scene.
 * UpdateHint reads the pivot and the obstacle in millimetres, scales them to scene units and
 * passes each pair of end points to SetLines, which works out the widths and writes both renderers
 * of a pair. Init has to come first, because UpdateHint returns at once without a core; SetMode
 * then sets the length of the two deflection paths and redraws.
 */
#include "cue/BasicHint.h"

#include <cmath>

#include "core/BallsBase.h"
#include "cue/CueBase.h"
#include "cue/HintGameEvents.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/render/Renderers.h"
#include "utils/BounceAngles.h"

namespace Korvu::GameCore::Hints {

namespace {

constexpr float kMinDirection = 0.00001f;

// Vectors shorter than kMinDirection become zero instead of being divided, so two coinciding
// points give a line of no length rather than NaN coordinates.
glm::vec3 UnitOrZero(const glm::vec3& v) {
    const float len = glm::length(v);
    return len < kMinDirection ? glm::vec3(0.0f) : v / len;
}

// Turns a direction about the vertical axis by `degrees`; positive turns +x towards -z.
glm::vec3 RotateAboutUp(const glm::vec3& d, float degrees) {
    const float a = glm::radians(degrees);
    const float c = std::cos(a), s = std::sin(a);
    return {d.x * c + d.z * s, d.y, -d.x * s + d.z * c};
}

}  // namespace

void BasicHint::Init(Core* core) {
    _core = core;
    if (_ghostBall && _core && _core->balls()) {
        // Used directly as the scale, which gives the right size for a model one unit across.
        const float diameter = 2.0f * _core->balls()->radius() * Core::KORVU_WORLD_SCALE;
        _ghostBall->transform().setLocalScale(glm::vec3(diameter));
    }
    _hintMode = HintMode::X1;
    _length = LENGTH_X1;
    UpdateHint();
    if (_ghostBall)
        if (Engine::GameObject* shadow = _ghostBall->FindChild("Shadow"))
            shadow->transform().setLocalPosition({0.0f, SHADOW_OFFSET, 0.0f});
    // The hint stays hidden until Show, whatever UpdateHint draws in the meantime.
    gameObject()->SetActive(false);
}

void BasicHint::Show() { gameObject()->SetActive(true); }

void BasicHint::Hide() { gameObject()->SetActive(false); }

void BasicHint::SetMode(HintMode mode) {
    _hintMode = mode;
    switch (mode) {
        case HintMode::X1: _length = LENGTH_X1; break;
        case HintMode::X2: _length = LENGTH_X2; break;
        // Zero length puts both ends of a deflection line on the same point.
        case HintMode::X0: _length = 0.0f; break;
    }
    UpdateHint();
}

HintGameEvents* BasicHint::game() const {
    if (!_core || !_core->gameObject()) return nullptr;
    // The first component that also implements HintGameEvents wins; the search runs again on each
    // call, and null just means nobody is notified.
    for (Engine::Component* c : _core->gameObject()->GetComponents<Engine::Component>())
        if (auto* g = dynamic_cast<HintGameEvents*>(c)) return g;
    return nullptr;
}

void BasicHint::UpdateHint() {
    if (!_core || !_core->cue()) return;
    constexpr float S = Core::KORVU_WORLD_SCALE;
    const Utils::Obstacle& o = _core->cue()->obstacle();
    const glm::vec3 p = _core->cue()->pivotPosition() * S;
    const glm::vec3 g = o.position * S;

    // A ball at 1 mm or less hides the container, but its deflection lines are still computed
    // below.
    if (o.ball != -1 && o.distance > MIN_GHOST_DISTANCE) {
        if (_ghostBall) _ghostBall->transform().setPosition(g);
        if (_hintContainer) _hintContainer->SetActive(true);
        if (HintGameEvents* events = game()) events->OnGhostBallShown(o.ball);
    } else {
        if (_hintContainer) _hintContainer->SetActive(false);
        if (HintGameEvents* events = game()) events->OnNoBallInLine();
    }

    // Drawn in both cases: it ends at the ghost ball, or at the cushion when no ball is in line.
    SetLines(_mainLine, _mainLine2, p, g, _thikness);

    Balls::BallsBase* balls = _core->balls();
    if (!balls || o.ball < 0 || o.ball >= balls->count()) return;  // no ball in line: the lines stay
    const glm::vec3 targetMm = balls->ball(o.ball).body().position();
    // The target ball leaves along the line from the ghost ball's centre through its own centre.
    const glm::vec3 targetDirection = UnitOrZero(targetMm - o.position);
    const glm::vec3 aim = UnitOrZero(g - p);
    const glm::vec3 deflection = RotateAboutUp(aim, BounceAngles::GetSoftBounceAngle(o.overlap));
    SetLines(_selfBounceLine, _selfBounceLine2, g, g + deflection * _length * S, _bounceThikness);
    const glm::vec3 t = targetMm * S;
    SetLines(_targetBounceLine, _targetBounceLine2, t, t + targetDirection * _length * S, _bounceThikness);
}

float BasicHint::GetActualThikness(const glm::vec3& position, float baseThikness) const {
    if (_core && _core->topViewActive()) return 2.0f * baseThikness;
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return 0.0f;
    const float distance = glm::length(camera->transform().position() - position);
    // Half the view height at this distance times the base. At distance 2 with a 60 degree field
    // of view: 2 * 0.577 * 0.005 = 0.0058.
    return distance * std::tan(glm::radians(camera->fieldOfView()) * 0.5f) * baseThikness;
}

void BasicHint::SetLine(Engine::LineRenderer* line, const glm::vec3& from, const glm::vec3& to, float fromWidth,
                        float toWidth) {
    if (!line) return;
    line->setPositionCount(2);
    line->SetPosition(0, from);
    line->SetPosition(1, to);
    line->setStartWidth(fromWidth);
    line->setEndWidth(toWidth);
}

void BasicHint::SetLines(Engine::LineRenderer* a, Engine::LineRenderer* b, const glm::vec3& from,
                         const glm::vec3& to, float baseWidth) const {
    // Each end gets its own width, since the two ends can lie at different distances from the
    // camera.
    const float fromWidth = GetActualThikness(from, baseWidth);
    const float toWidth = GetActualThikness(to, baseWidth);
    SetLine(a, from, to, fromWidth, toWidth);
    SetLine(b, from, to, fromWidth, toWidth);
}

}  // namespace Korvu::GameCore::Hints
