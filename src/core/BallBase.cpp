/*
 * Ties a physics body to the ball drawn in the scene and keeps the ball's state, shot flags,
 * pointer events, sounds and trail. Init must run first, as it creates the body and finds the
 * parts; UpdateTransformInSceneWorld then copies the body's position to the scene and watches for
 * crossings of z = 0. The flags _collided, _marked and _done build on each other: border contacts
 * and crossings count only after a ball contact, and ResetFlags clears them all. Sounds share one
 * path, in which BallSounds picks a clip and volume and PlayOn plays it.
 */
#include "core/BallBase.h"

#include "core/Core.h"
#include "core/PointerRelay.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderers.h"
#include "core/BallSounds.h"
#include "physics/WorldScale.h"
#include "utils/Assert.h"
#include "utils/Log.h"

namespace Korvu::GameCore::Balls {

using Physics::Bodies::BallBody;
using Physics::Bodies::Body;
using Physics::KORVU_WORLD_SCALE;

void BallBase::Awake() {
    _transform = &transform();
    if (_shadow) _shadowTransform = &_shadow->transform();
}

void BallBase::Init(int index, float radius, const Physics::BallSettings& settings) {
    // Repeats what Awake does, so Init works whichever runs first and picks up a shadow assigned
    // since.
    _transform = &transform();
    _shadowTransform = _shadow ? &_shadow->transform() : nullptr;
    _index = index;
    _state = CLEAR;

    // Scale is the diameter, so a model one unit across gets the ball's real size.
    _transform->setLocalScale(glm::vec3(2.0f * radius * KORVU_WORLD_SCALE));

    _body = std::make_unique<BallBody>(this, radius, settings.mass);
    const float rx = Engine::Random::Range(0.0f, 360.0f);
    const float ry = Engine::Random::Range(0.0f, 360.0f);
    const float rz = Engine::Random::Range(0.0f, 360.0f);
    _body->RotateTo(rx, ry, rz);
    // The random turn is made on the body and copied from there, so scene and physics start with
    // the same rotation.
    _transform->setRotation(_body->rotation());

    _body->friction = settings.friction;
    _body->restitution = settings.restitution;
    _body->classID = Body::BALL;
    _body->label = 0;
    _body->name = "ball" + std::to_string(index);

    _borders = {0, 0, 0, 0};
    _sphereCollider = gameObject()->GetComponentInChildren<Engine::SphereCollider>(true);
    FindParts();

    auto* relay = gameObject()->GetComponent<PointerRelay>();
    // An existing relay is reused, so a second Init replaces the handlers instead of adding
    // another set.
    if (!relay) relay = gameObject()->AddComponent<PointerRelay>();
    // Checked at each event, not once here, so a ball disabled later stops reporting pointer
    // events.
    auto live = [this] { return isActiveAndEnabled(); };
    relay->down = [this, live] { if (live()) OnPointerDown(); };
    relay->up = [this, live] { if (live()) OnPointerUp(); };
    relay->drag = [this, live] { if (live()) OnPointerDrag(); };
    relay->click = [this, live] { if (live()) OnPointerClick(); };
}

void BallBase::OnPointerDown() {
    Utils::Log::Push("Collider", _sphereCollider ? _sphereCollider->enabled() : false);
    Utils::Log::Push("Enabled", enabled());
    OnDown.Invoke(_index);
    // A press also counts as the first drag, so drag listeners react before the pointer moves.
    OnDrag.Invoke(_index);
}

void BallBase::OnPointerUp() { OnUp.Invoke(_index); }
void BallBase::OnPointerDrag() { OnDrag.Invoke(_index); }
void BallBase::OnPointerClick() { OnClick.Invoke(_index); }

void BallBase::Clear() {
    _state = CLEAR;
    if (_shadow) _shadow->SetActive(true);
}

void BallBase::OnTable() {
    _state = ON_TABLE;
    if (_shadow) _shadow->SetActive(true);
}

void BallBase::Out() {
    _state = OUT;
    if (_shadow) _shadow->SetActive(false);
}

void BallBase::Pocket(int number) {
    _state = POCKET;
    if (_shadow) _shadow->SetActive(false);
    _pocketNumber = number;
    PlayEmptyPocketSound();
}

// Leaves the shadow as it was: a ball that comes here from a pocket keeps it hidden.
void BallBase::Rack(int number) {
    _state = RACK;
    _rackNumber = number;
}

void BallBase::ResetFlags() {
    _pocketNumber = 0;
    _rackNumber = -1;
    _collided = false;
    _marked = false;
    _done = false;
    _border = false;
    _borders = {0, 0, 0, 0};
    // Starts from the ball's present place; a stale value from before it was moved could look like
    // a crossing. The ball's state is not reset here.
    _lastZ = z();
    _flagCrossX = false;
}

void BallBase::UpdateTransformInSceneWorld() {
    if (!_body || !_transform) return;
    const glm::vec3 drawn = _body->position() * KORVU_WORLD_SCALE;
    _transform->SetPositionAndRotation(drawn, _body->rotation());
    if (_shadowTransform) {
        // The shadow follows only x and z, at a fixed height and without rotation, so it neither
        // rolls nor rises with the ball.
        _shadowTransform->SetPositionAndRotation(glm::vec3(drawn.x, 0.0014f, drawn.z),
                                                 glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    const float zNow = drawn.z;
    // Zero belongs to the negative side: going from -0.01 to 0.02 is a crossing, from 0 to -0.01
    // is not. The first crossing marks the ball and a second one completes it, as does the first
    // if a border contact has already marked it.
    if (_collided && ((zNow > 0.0f && _lastZ <= 0.0f) || (zNow <= 0.0f && _lastZ > 0.0f))) {
        _flagCrossX = true;
        if (_marked)
            _done = true;
        else
            _marked = true;
    }
    // Updated even before a ball contact, so an earlier crossing is not counted late.
    _lastZ = zNow;
}

void BallBase::CollideBorder(int index) {
    KORVU_ASSERT(index >= 0 && index <= 3);
    if (!_collided) return;
    // Completing needs a marked ball and a border it has not touched yet. From clear flags, border
    // 0 marks it, border 0 again changes nothing but the count, and border 2 then sets _done.
    if (!_marked || _borders[static_cast<size_t>(index)] > 0)
        _marked = true;
    else
        _done = true;
    _border = true;
    _borders[static_cast<size_t>(index)] += 1;
}

void BallBase::CollideBalls(BallBase& a, BallBase& b) {
    a._collided = true;
    b._collided = true;
    // A mark spreads to the other ball in the contact, but _done does not.
    if (a._marked || b._marked) {
        a._marked = true;
        b._marked = true;
    }
}

void BallBase::ColliderToDragMode(bool value) {
    SetSelectionRadius(value ? COLLIDER_DRAG_RADIUS : COLLIDER_SELECT_RADIUS);
}

// Shares the collider's radius with ColliderToDragMode, so the later call decides it. Switching
// off also puts the selection radius back.
void BallBase::SetEnabledForRayCasting(bool value) {
    if (!_sphereCollider) return;
    _sphereCollider->setEnabled(value);
    _sphereCollider->setRadius(value ? COLLIDER_ORIGINAL_RADIUS : COLLIDER_SELECT_RADIUS);
}

void BallBase::SetSelectionRadius(float radius) {
    if (_sphereCollider) _sphereCollider->setRadius(radius);
}

float BallBase::selectionRadius() const { return _sphereCollider ? _sphereCollider->radius() : 0.0f; }

bool BallBase::colliderEnabled() const { return _sphereCollider && _sphereCollider->enabled(); }

float BallBase::z() const { return _transform ? _transform->position().z : 0.0f; }

// Moves only the drawn ball; the next UpdateTransformInSceneWorld puts it back where the body is.
void BallBase::setZ(float z) {
    if (!_transform) return;
    glm::vec3 p = _transform->position();
    p.z = z;
    _transform->setPosition(p);
}

void BallBase::setBallEnabled(bool value) {
    setEnabled(value);
    if (_sphereCollider) _sphereCollider->setEnabled(value);
}

// Measured in the body's units, which is why the main camera's scene position is divided by the
// scale. The core's camera comes first; with no body or no camera the distance is 0.
float BallBase::DistanceToCamera() const {
    if (!_body) return 0.0f;
    glm::vec3 camera(0.0f);
    if (_core) {
        camera = _core->cameraPositionInKorvuUnits();
    } else if (Engine::Camera* cam = Engine::Camera::main()) {
        camera = cam->transform().position() / KORVU_WORLD_SCALE;
    } else {
        return 0.0f;
    }
    return glm::length(_body->position() - camera);
}

void BallBase::FindParts() {
    _audioSources.fill(nullptr);
    const auto sources = gameObject()->GetComponents<Engine::AudioSource>();
    // Sources are matched to AudioSourceType by their order on the object, so reordering those
    // components swaps the sounds. Extra sources are ignored and missing ones stay null.
    for (size_t i = 0; i < sources.size() && i < _audioSources.size(); ++i) _audioSources[i] = sources[i];
    _trailRenderer = gameObject()->GetComponentInChildren<Engine::TrailRenderer>(true);
}

void BallBase::ApplyNumberTexture(int index) {
    if (!_ballModel || index < 1 || static_cast<size_t>(index) > _textures.size()) return;
    auto* renderer = _ballModel->GetComponentInChildren<Engine::MeshRenderer>(true);
    if (!renderer) return;
    // Textures start at ball 1, which uses entry 0; an index outside the list leaves the material
    // unchanged.
    if (const auto& material = renderer->material())
        material->SetTexture(Engine::Material::kMainTexture, _textures[static_cast<size_t>(index - 1)]);
}

void BallBase::PlayOn(AudioSourceType type, const ClipList& clips, int clip, float volume) {
    Engine::AudioSource* source = _audioSources[type];
    // The one place where a choice is checked: a missing source, an index outside the list or an
    // empty clip slot means silence, so the callers need no checks of their own.
    if (!source || clip < 0 || static_cast<size_t>(clip) >= clips.size() || !clips[static_cast<size_t>(clip)]) return;
    source->PlayOneShot(clips[static_cast<size_t>(clip)], volume);
}

void BallBase::PlayCueToBallSound(float power) {
    const SoundChoice c = BallSounds::CueToBall(static_cast<int>(_cueToBallSounds.size()), power);
    PlayOn(CUE_TO_BALL, _cueToBallSounds, c.clip, c.volume);
}

void BallBase::PlayBallToBallSound(float velocity) {
    Engine::AudioSource* source = _audioSources[BALL_TO_BALL];
    if (!source) return;
    // Asked before a clip is chosen; a refused click plays nothing.
    if (!BallSounds::AdmitBallClick(source->isPlaying(), _ballToBallSoundsNowCount)) return;
    const SoundChoice c =
        BallSounds::BallToBall(static_cast<int>(_ballToBallSounds.size()), velocity, DistanceToCamera());
    PlayOn(BALL_TO_BALL, _ballToBallSounds, c.clip, c.volume);
}

// Cushions and both pocket borders share one clip list and one source and differ only in maxIndex:
// with ten clips a cushion passes 9, while the pocket calls pass 5 and 7 whatever the list's size.
void BallBase::PlayBallBorderAll(float velocity, int maxIndex) {
    const SoundChoice c = BallSounds::BallBorder(static_cast<int>(_ballToBaorderSounds.size()), velocity, maxIndex,
                                                 DistanceToCamera());
    PlayOn(BALL_TO_CUSHION, _ballToBaorderSounds, c.clip, c.volume);
}

void BallBase::PlayBallToBorderSound(float velocity) {
    PlayBallBorderAll(velocity, static_cast<int>(_ballToBaorderSounds.size()) - 1);
}

void BallBase::PlayBallPocketSphereBorder(float velocity) { PlayBallBorderAll(velocity, 5); }

void BallBase::PlayBallPocketBackBorder(float velocity) { PlayBallBorderAll(velocity, 7); }

void BallBase::PlayBallToTableSound(float velocity) {
    const SoundChoice c =
        BallSounds::BallToTable(static_cast<int>(_ballToTableSounds.size()), velocity, DistanceToCamera());
    PlayOn(BALL_TO_TABLE, _ballToTableSounds, c.clip, c.volume);
}

void BallBase::PlayEmptyPocketSound() {
    const SoundChoice c = BallSounds::EmptyPocket(static_cast<int>(_pocketSounds.size()), DistanceToCamera());
    PlayOn(BALL_TO_POCKET, _pocketSounds, c.clip, c.volume);
}

void BallBase::SetTrailActive(bool value, const glm::vec4& color) {
    if (!_trailRenderer) return;
    // Both ends get the same colour, so the trail does not fade from one colour to another.
    _trailRenderer->setStartColor(color);
    _trailRenderer->setEndColor(color);
    _trailRenderer->setEmitting(value);
}

// Called at a contact in the middle of a step: the stored position is where the ball touches (the
// current one is the trial move, inside what it hit).
void BallBase::AddTrailPoint() {
    if (_trailRenderer && _body) _trailRenderer->AddPosition(_body->storedPosition() * KORVU_WORLD_SCALE);
}

void BallBase::ClearTrail() {
    if (!_trailRenderer) return;
    // Emission stops before the points are cleared, so the trail does not start growing again;
    // StopTrail keeps what is already drawn.
    _trailRenderer->setEmitting(false);
    _trailRenderer->Clear();
}

void BallBase::StopTrail() {
    if (_trailRenderer) _trailRenderer->setEmitting(false);
}

void BallBase::SetTrailsVisible(bool visible) {
    if (_trailContainer) _trailContainer->SetActive(visible);
}

// Ball 0 is the cue ball and shows the dotted model; the others show the numbered model with their
// own texture. The base part runs first, so the body and parts exist before the models are
// switched.
void PyramidBall::Init(int index, float radius, const Physics::BallSettings& settings) {
    BallBase::Init(index, radius, settings);
    const bool cueball = index == 0;
    if (_cueballDottedModel) _cueballDottedModel->SetActive(cueball);
    if (_cueballRegularModel) _cueballRegularModel->SetActive(false);
    if (_ballModel) _ballModel->SetActive(!cueball);
    if (!cueball) ApplyNumberTexture(index);
}

}  // namespace Korvu::GameCore::Balls
