/*
 * Shows a recorded shot by running a private ShotTable and copying its ball poses onto the game's
 * ball objects each update. Play saves the state of the balls, shadows, trails and cameras it is
 * about to change; Update then waits out the lead-in, steps the table by a scaled clock and holds
 * the resting layout; End puts the saved state back. A non-null _table is what marks a replay as
 * playing. The overlay panel can outlive the replay, until the touch that ended it is lifted.
 */
#include "replay/ShotReplay.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/BallBase.h"
#include "core/Core.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "physics/WorldScale.h"
#include "utils/Log.h"

namespace Korvu::Replay {

using Engine::Camera;
using Engine::GameObject;
using GameCore::Balls::BallBase;
using GameCore::Physics::Bodies::BallBody;

namespace {

// Physics positions are multiplied by this before anything is drawn or aimed at.
constexpr float kScale = GameCore::Physics::KORVU_WORLD_SCALE;
constexpr float kShadowLift = 0.0014f;  // where the ball set puts the shadows
// The follow camera: behind the cue ball along the stroke and above it, looking a little ahead of
// it (where it goes), easing after it.
constexpr float kFollowBack = 0.8f;
constexpr float kFollowUp = 0.75f;
constexpr float kFollowAhead = 0.45f;
constexpr float kFollowEase = 3.0f;  // per second
constexpr float kTopHeight = 0.9f;
constexpr int kOverlaySortOrder = 1000;
constexpr const char* kBlockMouseUI = "BlockMouseUI";

// Drops the vertical part and normalises: (3, 5, 4) becomes (0.6, 0, 0.8). A vector with almost no
// horizontal part gives +z, which avoids dividing by nearly zero.
glm::vec3 Flat(const glm::vec3& v) {
    const glm::vec3 f(v.x, 0.0f, v.z);
    const float len = glm::length(f);
    return len > 1e-6f ? f / len : glm::vec3(0.0f, 0.0f, 1.0f);
}

}  // namespace

float ShotReplay::Factor(Speed speed) {
    switch (speed) {
        case Speed::NORMAL: return 1.0f;
        case Speed::HALF: return 0.5f;
        case Speed::QUARTER: return 0.25f;
    }
    return 1.0f;
}

Camera* ShotReplay::camera() const { return _cameraObject ? _cameraObject->GetComponent<Camera>() : nullptr; }

bool ShotReplay::Play(const ShotRecord& shot, const std::vector<BallBase*>& balls, Speed speed, CameraMode mode,
                      std::string* error) {
    // An earlier replay must be undone before poses are saved below, or its replayed poses would
    // be stored as the originals.
    End();
    // End does nothing when no replay is playing, yet a panel may still be waiting for a touch to
    // lift, so it is removed separately.
    RemoveOverlay();
    std::string problem;
    // Built before any ball or camera is touched, so a failure here leaves nothing to put back.
    std::unique_ptr<ShotTable> table = ShotTable::Create(shot, problem);
    if (!table) {
        Utils::Log::Push("ShotReplay: no replay", problem);
        if (error) *error = problem;
        return false;
    }
    _table = std::move(table);
    // Only sets the cue ball's motion. Nothing moves until Update runs the first step, so the
    // start layout stays visible during the lead-in.
    _table->Strike();
    _clock = GameCore::PhysicsClock(GameCore::Core::BASE_FRAMERATE * GameCore::Core::PHYSICS_SUB_STEPS,
                                    GameCore::Core::MAX_SUB_STEPS);
    _speed = speed;
    _cameraMode = mode;
    _startFrame = Engine::Time::frameCount();
    _restedFor = 0.0f;
    _waited = 0.0f;

    _balls.clear();
    for (const ShotBall& b : shot.balls) {
        if (b.index < 0 || static_cast<size_t>(b.index) >= balls.size() || !balls[static_cast<size_t>(b.index)]) continue;
        BallBase* ball = balls[static_cast<size_t>(b.index)];
        // Grown to fit the ball's index. Gaps stay as entries without a ball, which Show and End
        // skip.
        if (_balls.size() <= static_cast<size_t>(b.index)) _balls.resize(static_cast<size_t>(b.index) + 1);
        SavedBall& s = _balls[static_cast<size_t>(b.index)];
        s.ball = ball;
        s.active = ball->gameObject()->activeSelf();
        // Local poses: put back as they were, bit for bit, whatever the parents do.
        s.position = ball->transform().localPosition();
        s.rotation = ball->transform().localRotation();
        if (GameObject* shadow = ball->_shadow) {
            s.shadowActive = shadow->activeSelf();
            s.shadowPosition = shadow->transform().localPosition();
            s.shadowRotation = shadow->transform().localRotation();
        }
        if (Engine::TrailRenderer* trail = ball->trailRenderer()) {
            s.trailEmitting = trail->emitting();
            trail->setEmitting(false);
        }
    }

    // The replay's camera takes over from every camera drawing now.
    Camera* scene = Camera::main();
    _cameras.clear();
    for (Camera* c : Camera::allCameras()) {
        _cameras.push_back({c, c->enabled()});
        c->setEnabled(false);
    }
    // Created after the loop above, so the replay's camera is not in _cameras and is not switched
    // off with the others.
    _cameraObject = GameObject::Create(CAMERA, gameObject());
    _cameraObject->setTag(Camera::kMainCameraTag);
    Camera* cam = _cameraObject->AddComponent<Camera>();
    cam->setNearClipPlane(0.05f);
    cam->setFarClipPlane(40.0f);
    cam->setFieldOfView(44.0f);
    if (scene) {
        cam->setClearFlags(scene->clearFlags());
        cam->setBackgroundColor(scene->backgroundColor());
    }
    const auto& c = shot.hit.cueState;
    // Taken once from the cue and kept for the whole shot, so the view does not swing when the cue
    // ball changes direction.
    _followFrom = Flat(glm::vec3(c.cueDirectionX, c.cueDirectionY, c.cueDirectionZ));
    // Gives the camera a target before the first frame is aimed.
    if (const BallBody* cue = _table->body(shot.hit.cueball)) _lastCueball = cue->position() * kScale;

    // A blank panel over the whole screen: touches end the replay instead of reaching the game.
    _overlay = GameObject::Create(OVERLAY, gameObject());
    auto* canvas = _overlay->AddComponent<Engine::Canvas>();
    canvas->setSortOrder(kOverlaySortOrder);
    GameObject* blocker = GameObject::Create("Blocker", _overlay);
    blocker->setTag(kBlockMouseUI);
    blocker->setLayer(Engine::kUILayer);
    auto* panel = blocker->AddComponent<Engine::Panel>();
    panel->setColor(glm::vec4(0.0f));
    panel->rectTransform().Stretch();

    Show();
    // Snapping is needed here: with dt at 0 the easing factor is 0 and the camera would not move.
    AimCamera(0.0f, true);
    Utils::Log::Push("ShotReplay: playing at", Factor(speed));
    return true;
}

void ShotReplay::SetCameraMode(CameraMode mode) {
    _cameraMode = mode;
    // Jumps to the new view instead of easing in from the position the other mode left.
    if (playing()) AimCamera(0.0f, true);
}

void ShotReplay::End() { End(false); }

void ShotReplay::RemoveOverlay() {
    if (!_overlay) return;
    // Switched off first, so the panel stops counting at once, whenever Destroy actually removes
    // it.
    _overlay->SetActive(false);
    GameObject::Destroy(_overlay);
    _overlay = nullptr;
}

// True while a button or touch is held, unlike InputSeen, which looks for presses that began in
// this frame.
bool ShotReplay::PointerDown() {
    using Engine::Input;
    for (int b = 0; b < 3; ++b)
        if (Input::IsMouseButtonHeld(b)) return true;
    return Input::touchCount() > 0;
}

void ShotReplay::End(bool endedByInput) {
    // Makes a repeated call harmless, so OnEnded is raised once per replay.
    if (!_table) return;
    for (SavedBall& s : _balls) {
        BallBase* ball = s.ball.get();
        // The object may have been destroyed during the replay; there is then nothing to restore.
        if (!ball) continue;
        ball->gameObject()->SetActive(s.active);
        ball->transform().setLocalPosition(s.position);
        ball->transform().setLocalRotation(s.rotation);
        if (GameObject* shadow = ball->_shadow) {
            shadow->SetActive(s.shadowActive);
            shadow->transform().setLocalPosition(s.shadowPosition);
            shadow->transform().setLocalRotation(s.shadowRotation);
        }
        if (Engine::TrailRenderer* trail = ball->trailRenderer()) trail->setEmitting(s.trailEmitting);
    }
    _balls.clear();
    for (SavedCamera& s : _cameras)
        if (Camera* c = s.camera.get()) c->setEnabled(s.enabled);
    _cameras.clear();
    if (_cameraObject) {
        // Off at once: the game's cameras draw this very frame.
        if (Camera* cam = camera()) cam->setEnabled(false);
        GameObject::Destroy(_cameraObject);
        _cameraObject = nullptr;
    }
    // The touch that ended it is the replay's to the end: the panel stays until it is lifted.
    if (!(endedByInput && PointerDown())) RemoveOverlay();
    // Released before the event, so an OnEnded handler sees playing() as false and everything
    // already put back.
    _table.reset();
    Utils::Log::Push("ShotReplay: ended");
    OnEnded.Invoke();
}

void ShotReplay::OnDestroy() {
    End();
    RemoveOverlay();
}

bool ShotReplay::InputSeen() const {
    using Engine::Input;
    if (Input::anyKeyPressed()) return true;
    for (int b = 0; b < 3; ++b)
        if (Input::WasMouseButtonPressed(b)) return true;
    for (const Engine::Touch& t : Input::touches())
        if (t.phase == Engine::TouchPhase::Began) return true;
    return false;
}

void ShotReplay::Update() {
    if (!_table) {
        // The replay is over but the finger that ended it was still down; the panel goes in the
        // first update that finds it lifted.
        if (_overlay && !PointerDown()) RemoveOverlay();
        return;
    }
    // The press that started the replay is not the one that ends it.
    if (endOnInput && Engine::Time::frameCount() > _startFrame && InputSeen()) {
        End(true);
        return;
    }
    const float dt = Engine::Time::deltaTime();
    // The lead-in runs on unscaled time and does not feed the step clock.
    if (_waited < leadIn) {
        _waited += dt;
    } else if (!_table->rested()) {
        // Speed scales only the time handed to the clock, not the step length, so the balls take
        // the same course at each speed. A 1/60 s frame is worth 5 steps at NORMAL and 2.5 at
        // HALF.
        const int steps = _clock.Advance(dt * Factor(_speed));
        // Step returns false once the balls rest, which drops the steps left in this frame.
        for (int i = 0; i < steps && _table->Step(); ++i) {
        }
    } else {
        _restedFor += dt;
        // The count starts in the update after the balls came to rest. With holdAtRest at 0 that
        // update ends the replay; a negative value fails the first test and holds the layout.
        if (holdAtRest >= 0.0f && _restedFor >= holdAtRest) {
            End();
            // Show reads _table, which End has just released, so Update must stop here.
            return;
        }
    }
    Show();
    AimCamera(dt, false);
}

void ShotReplay::Show() {
    for (size_t i = 0; i < _balls.size(); ++i) {
        BallBase* ball = _balls[i].ball.get();
        if (!ball) continue;
        const int index = static_cast<int>(i);
        const BallBody* body = _table->body(index);
        const BallPlace place = _table->place(index);
        // A ball that left the table keeps its body, so the place has to be checked as well as the
        // pointer.
        const bool shown = body && InWorld(place);
        ball->gameObject()->SetActive(shown);
        if (!shown) continue;
        const glm::vec3 p = body->position() * kScale;
        ball->transform().SetPositionAndRotation(p, body->currentState.rotation);
        if (GameObject* shadow = ball->_shadow) {
            // A ball lying in a pocket is drawn without a shadow.
            shadow->SetActive(place == BallPlace::ON_TABLE);
            // The shadow takes only x and z from the ball; its height and rotation are fixed, so
            // it does not roll along.
            shadow->transform().SetPositionAndRotation(glm::vec3(p.x, kShadowLift, p.z),
                                                       glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    }
}

void ShotReplay::AimCamera(float dt, bool snap) {
    Camera* cam = camera();
    if (!cam || !_table) return;
    Engine::Transform& t = _cameraObject->transform();
    if (_cameraMode == CameraMode::TOP) {
        const auto& table = _table->table();
        cam->setOrthographic(true);
        // The table's length across the screen, its near end on the left.
        const float halfAcross = table.boardHalfWidth() * kScale * topMargin;
        const float halfAlong = table.boardHalfLength() * kScale * topMargin;
        // The orthographic size is half the view's height, and half its width is that times the
        // aspect. With halfAcross 1, halfAlong 2 and aspect 1.6 the result is max(1, 1.25) = 1.25,
        // so both directions fit. The floor of 0.1 guards against dividing by zero.
        cam->setOrthographicSize(std::max(halfAcross, halfAlong / std::max(cam->aspect(), 0.1f)));
        t.setPosition({0.0f, kTopHeight, 0.0f});
        // The view points straight down, so the up vector has to be horizontal.
        t.LookAt(glm::vec3(0.0f), glm::vec3(-1.0f, 0.0f, 0.0f));
        return;
    }
    cam->setOrthographic(false);
    const int cueball = _table->shot().hit.cueball;
    // Updated only while the cue ball is on the table; once it is pocketed or out, the camera
    // keeps looking at its last place there.
    if (const BallBody* cue = _table->body(cueball); cue && _table->place(cueball) == BallPlace::ON_TABLE)
        _lastCueball = cue->position() * kScale;
    // For a cue ball at the origin struck along +z, the camera wants (0, 0.75, -0.8) and looks at
    // (0, 0, 0.45).
    const glm::vec3 wanted = _lastCueball - _followFrom * kFollowBack + glm::vec3(0.0f, kFollowUp, 0.0f);
    // The exponential makes the easing independent of frame rate: two short frames cover as much
    // of the gap as one of double length. At 1/60 s the factor is about 0.049.
    const float k = snap ? 1.0f : 1.0f - std::exp(-kFollowEase * dt);
    t.setPosition(glm::mix(t.position(), wanted, k));
    t.LookAt(_lastCueball + _followFrom * kFollowAhead);
}

}  // namespace Korvu::Replay
