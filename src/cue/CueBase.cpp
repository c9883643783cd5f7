/*
 * Keeps the cue's pose around the cue ball and turns it into scene transforms, an aim obstacle and
 * a strike record. Calls on CueBase either go to the current state or straight to CueInstance,
 * whose UpdateCue recomputes everything derived from pan, tilt, distance and tip offset and then
 * refreshes the hints. Clearance may raise the tilt above the requested one, so the requested
 * value is kept apart in _tiltMem and reloaded when pan or offset changes. Strike data is read
 * back from the transforms, so these must be up to date before GenerateHit reads them.
 */
#include "cue/CueBase.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/BallsBase.h"
#include "core/Core.h"
#include "core/PointerRelay.h"
#include "cue/CueMath.h"
#include "cue/CueStates.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "physics/StrikeMath.h"
#include "physics/TableBase.h"
#include "utils/Assert.h"
#include "physics/WorldScale.h"
#include "utils/Log.h"

namespace Korvu::GameCore::Cue {

using Physics::KORVU_WORLD_SCALE;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRadToDeg = 180.0f / kPi;

// Collects the balls on the table except the cue ball, in plan coordinates only. The index is kept
// so that an obstacle can name the ball it found.
std::vector<BallSpot> OtherBalls(const Balls::BallsBase& balls) {
    std::vector<BallSpot> out;
    out.reserve(balls.ballsOnTable().size());
    for (int i : balls.ballsOnTable()) {
        if (i == balls.cueballIndex()) continue;
        const glm::vec3& p = balls.ball(i).body().position();
        out.push_back({i, p.x, p.z});
    }
    return out;
}

// Clears the output first, so a null parent leaves an empty list; a model without "Chunks" or
// "Cuts" then simply has nothing for Cut to switch.
void Children(Engine::GameObject* parent, std::vector<Engine::GameObject*>& out) {
    out.clear();
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) out.push_back(parent->GetChild(i));
}

}  // namespace

void CueMouseController::Awake() {
    auto* relay = gameObject()->GetComponent<PointerRelay>();
    // A relay already on the object is reused, and its four handlers are replaced.
    if (!relay) relay = gameObject()->AddComponent<PointerRelay>();
    // The check runs when the event arrives, so disabling the controller silences it without
    // unhooking the relay.
    relay->down = [this] { if (isActiveAndEnabled()) OnPointerDown(); };
    relay->up = [this] { if (isActiveAndEnabled()) OnPointerUp(); };
    relay->drag = [this] { if (isActiveAndEnabled()) OnPointerDrag(); };
    relay->click = [this] { if (isActiveAndEnabled()) OnPointerClick(); };
}

// --- instance -------------------------------------------------------------------------------

CueInstance::CueInstance(Core* core, const char* name, Engine::GameObject* parent)
    : _core(core), _distance(CueBase::MIN_DISTANCE), _shootDistance(core->balls()->radius()) {
    _cuePivot = Engine::GameObject::Create(name, parent);
    // Everything else hangs below the pivot, so the whole cue is hidden until setVisible(true).
    _cuePivot->SetActive(false);
    _cueObject = Engine::GameObject::Create("CueObject", _cuePivot);
    if (Engine::Templates::Exists(CUE_PREFAB))
        _cueModel = Engine::Templates::Instantiate(CUE_PREFAB, _cueObject);
    if (!_cueModel) {
        Utils::Log::Push("CueInstance: no cue template", CUE_PREFAB);
        // An empty object stands in for the model, so the later code can use _cueModel without a
        // null check.
        _cueModel = Engine::GameObject::Create("CueModel", _cueObject);
    }
    _cueModel->setName("CueModel");
    Children(_cueModel->FindChild("Chunks"), _chunks);
    Children(_cueModel->FindChild("Cuts"), _cuts);
    for (Engine::GameObject* chunk : _chunks) {
        auto* mouse = chunk->GetComponent<CueMouseController>();
        if (!mouse) continue;
        // The handler is looked up when the event fires, not copied here, so CueBase can assign
        // OnOver and the others after this constructor has finished.
        mouse->OnOver = [this] { if (OnOver) OnOver(); };
        mouse->OnOut = [this] { if (OnOut) OnOut(); };
        mouse->OnDown = [this] { if (OnDown) OnDown(); };
        mouse->OnUp = [this] { if (OnUp) OnUp(); };
        mouse->OnClick = [this] { if (OnClick) OnClick(); };
    }
    Engine::GameObject* game = core->gameObject();
    // Both tweeners are components of the core's game object, not of the cue's own objects, which
    // is why the destructor has to detach them.
    _cueTweener = game->AddComponent<CueTweener>();
    _cueFollowTweener = game->AddComponent<CueTweenerFollow>();
    _cueTweener->Init(this, _cueFollowTweener);
    _cueFollowTweener->Init(this);
    _tweenerRef = Engine::ObjectRef<CueTweener>(_cueTweener);
    _followRef = Engine::ObjectRef<CueTweenerFollow>(_cueFollowTweener);
}

CueInstance::~CueInstance() {
    // The tweeners live on the game object and may outlive the cue, or be gone before it.
    if (CueTweener* t = _tweenerRef.get()) {
        t->StopTweener();
        // Clears the target so that a tweener that lives on holds no pointer to the destroyed cue.
        t->Init(nullptr, nullptr);
    }
    if (CueTweenerFollow* f = _followRef.get()) {
        f->StopTweener();
        f->Init(nullptr);
    }
}

void CueInstance::TweenShow(float targetDistance, CueTweenCompleteCallBack callback) {
    _cueTweener->Show(targetDistance, std::move(callback), 0.0f);
}

void CueInstance::TweenHide(float targetDistance, CueTweenCompleteCallBack callback) {
    _cueTweener->Hide(targetDistance, std::move(callback), 0.0f);
}

void CueInstance::Shoot(CueShootCompleteCallBack callback) { _cueTweener->Shoot(std::move(callback)); }

void CueInstance::Follow(float targetDistance) { _cueFollowTweener->Follow(targetDistance); }

void CueInstance::StopAllTweeners() {
    _cueTweener->StopTweener();
    _cueFollowTweener->StopTweener();
}

// Writes the three millimetre positions to the scene. The model's position, with tip offset and
// follow distance, reaches its transform only here.
void CueInstance::UpdateUnits() {
    _cuePivot->transform().setPosition(_pivotPosition * KORVU_WORLD_SCALE);
    _cueObject->transform().setLocalPosition(_objectPosition * KORVU_WORLD_SCALE);
    _cueModel->transform().setLocalPosition(_modelPosition * KORVU_WORLD_SCALE);
}

void CueInstance::UpdateOrientation(float correctedTilt) {
    // -1 means keep the current tilt; other values replace _tilt but leave _tiltMem as it was.
    if (correctedTilt != -1.0f) _tilt = correctedTilt;
    const float t = _tilt;
    // Spherical coordinates around the pivot. Pan 0, tilt 0 and distance 100 give (100, 0, 0), so
    // the cue stands on the +x side and, after LookAt, points towards -x.
    _objectPosition = _distance * glm::vec3(std::cos(_pan) * std::cos(t), std::sin(t), std::sin(_pan) * std::cos(t));
    _cuePivot->transform().setPosition(_pivotPosition * KORVU_WORLD_SCALE);
    _cueObject->transform().setLocalPosition(_objectPosition * KORVU_WORLD_SCALE);
    _cueObject->transform().LookAt(_pivotPosition * KORVU_WORLD_SCALE, glm::vec3(0.0f, 1.0f, 0.0f));
    _modelPosition.z = _followDistance * std::cos(t);
}

// Raises the tilt until the cue clears the balls and cushion behind the pivot; it does not lower
// it. _tiltMem stays untouched, so a later pan or offset change starts again from the requested
// tilt and drops a raise that is no longer needed.
void CueInstance::CorrectTilt() {
    const Balls::BallsBase& balls = *_core->balls();
    const Table::TableBase& table = *_core->table();
    const std::vector<BallSpot> others = OtherBalls(balls);
    ClearanceInput in;
    in.pivot = _pivotPosition;
    // Read from the transform, so UpdateOrientation must have run for the current pan and tilt.
    in.forward = cueDirection();
    in.tipOffset = glm::vec2(_modelPosition.x, _modelPosition.y);
    in.radius = balls.radius();
    in.borderHeight = table.borderHeight();
    in.balls = others;
    in.preciseSegments = table.preciseSegments();
    const float required = ClearanceTilt(in);
    if (_tilt < required) _tilt = required;
    if (_core->environment().setTiltAngle) _core->environment().setTiltAngle(_tilt * kRadToDeg);
    // Rebuilds the object position and direction with the tilt that was just settled.
    UpdateOrientation(-1.0f);
}

// The search works in plan from the pan alone, so neither tilt nor tip offset changes the
// obstacle.
void CueInstance::UpdateObstacle() {
    const std::vector<BallSpot> others = OtherBalls(*_core->balls());
    _obstacle = FindAimObstacle(_pivotPosition, _pan, _core->balls()->radius(), _core->table()->segments(), others);
}

// The order matters: the clearance needs the fresh direction, the scene positions need the final
// tilt, and the hints read the obstacle that was found just before.
void CueInstance::UpdateCue() {
    UpdateOrientation(-1.0f);
    CorrectTilt();
    UpdateUnits();
    UpdateObstacle();
    _core->UpdateHints();
}

void CueInstance::Offset(glm::vec2 distance) {
    // The unclamped offset is what offset() returns and what gets saved; the clamped one only
    // moves the model.
    _offsetDistance = distance;
    if (_core->environment().setOffsetPosition) _core->environment().setOffsetPosition(distance);
    const glm::vec2 d = Physics::ClampTipOffset(distance);
    // _shootDistance is the ball radius, so the offset is a fraction of it: a clamped 0.5 with a
    // radius of 30 moves the tip 15 mm.
    _modelPosition.x = d.x * _shootDistance;
    _modelPosition.y = d.y * _shootDistance;
    _modelPosition.z = 0.0f;
    // Drops any earlier clearance raise, so a higher tip can bring the tilt down again.
    _tilt = _tiltMem;
    UpdateCue();
}

// Shortens the cue so that it does not reach the camera, by hiding chunks from the far end and
// showing one cap at the cut. A camera radius of zero or less leaves the model unchanged.
void CueInstance::Cut(bool doCut) {
    const float c = _core->cameraRadius();
    if (c <= 0.0f) return;
    // With a camera radius of 1000 and a distance of 70: 930 / 80 - 1 = 10.6, so n is 10. Cap 9 is
    // shown and chunks 10 and up are hidden.
    const int n = static_cast<int>(std::min(std::max((c - _distance) / 80.0f - 1.0f, 1.0f), 20.0f));
    // Everything is restored first, so an earlier cut leaves no trace and doCut == false gives
    // back the whole cue.
    for (Engine::GameObject* cap : _cuts) cap->SetActive(false);
    for (Engine::GameObject* chunk : _chunks) chunk->SetActive(true);
    if (!doCut) return;
    if (n < 20 && n - 1 < static_cast<int>(_cuts.size())) _cuts[static_cast<size_t>(n - 1)]->SetActive(true);
    for (size_t i = static_cast<size_t>(n); i < _chunks.size(); ++i) _chunks[i]->SetActive(false);
}

// Resets values only: pan and distance are kept and the scene does not change until the next
// update.
void CueInstance::ResetPose() {
    _modelPosition = glm::vec3(0.0f);
    _tilt = 0.0f;
    _tiltMem = 0.0f;
    _followDistance = 0.0f;
    _offsetDistance = glm::vec2(0.0f);
}

glm::vec3 CueInstance::cueTipWorldPositionInKorvuUnits() const {
    // The factor turns scene units back into millimetres. The result is only as fresh as the last
    // UpdateUnits.
    return _cueModel->transform().position() * 1000.0f;
}

glm::vec3 CueInstance::cueDirection() const { return _cueObject->transform().forward(); }

bool CueInstance::visible() const { return _cuePivot->activeSelf(); }

void CueInstance::setVisible(bool v) { _cuePivot->SetActive(v); }

// --- cue ------------------------------------------------------------------------------------

CueBase::CueBase(Core* core) : _core(core) {
    // The core makes its cue once its table and ball set exist, and outlives it.
    KORVU_ASSERT(core && core->balls() && core->table());
    _cueInstance = std::make_unique<CueInstance>(core, "Cue", core->cueContainer());
    _cueInstance->OnOver = [this] { OnOver(); };
    _cueInstance->OnOut = [this] { OnOut(); };
    _cueInstance->OnDown = [this] { OnDown(); };
    _cueInstance->OnUp = [this] { OnUp(); };
    // The states are built but none is entered, so _currentState stays null until the first
    // ChangeState.
    _hiddenState = std::make_unique<CueHiddenState>(core, this);
    _shownState = std::make_unique<CueShownState>(core, this);
    _idleState = std::make_unique<CueIdleState>(core, this);
    _spectateState = std::make_unique<CueSpectateState>(core, this);
}

CueBase::~CueBase() = default;

float CueBase::PowerAtDistance(float distance) {
    // Linear and clamped: a distance of 285 gives (285 - 70) / 430 = 0.5, and pulling past 500
    // adds nothing.
    return std::clamp((distance - MIN_DISTANCE) / (MAX_DISTANCE - MIN_DISTANCE), 0.0f, 1.0f);
}

// The old state exits while it is still the current one; the new one is current before its
// EnterState runs. Passing the active state again exits and re-enters it.
void CueBase::Enter(CueBaseState* state) {
    if (_currentState) _currentState->ExitState();
    _currentState = state;
}

void CueBase::ChangeState(CueBaseState* state) {
    Enter(state);
    if (state) state->EnterState();
}

void CueBase::ChangeState(CueBaseState* state, bool immidiate) {
    Enter(state);
    if (state) state->EnterState(immidiate);
}

void CueBase::ChangeState(CueBaseState* state, bool immidiate, CallBackCueStateEntered callBack) {
    Enter(state);
    // With a null state the callback is dropped without being called.
    if (state) state->EnterState(immidiate, std::move(callBack));
}

void CueBase::Hide(bool immidiate) { ChangeState(_hiddenState.get(), immidiate); }
void CueBase::Hide(bool immidiate, CallBackCueStateEntered callBack) {
    ChangeState(_hiddenState.get(), immidiate, std::move(callBack));
}
void CueBase::Show(bool immidiate) { ChangeState(_shownState.get(), immidiate); }
void CueBase::Show(bool immidiate, CallBackCueStateEntered callBack) {
    ChangeState(_shownState.get(), immidiate, std::move(callBack));
}
void CueBase::Spectate(bool immidiate, CallBackCueStateEntered callBack) {
    ChangeState(_spectateState.get(), immidiate, std::move(callBack));
}
void CueBase::Idle() { ChangeState(_idleState.get()); }

// Pointer events go to the current state and are lost when there is none.
void CueBase::OnOver() {
    if (_currentState) _currentState->OnOver();
}
void CueBase::OnOut() {
    if (_currentState) _currentState->OnOut();
}
void CueBase::OnDown() {
    if (_currentState) _currentState->OnDown();
}
void CueBase::OnUp() {
    if (_currentState) _currentState->OnUp();
}

void CueBase::AnimatedShow(CueTweenCompleteCallBack callBack) {
    _cueInstance->setDistanceOnly(_core->cameraRadius() / 2.0f);
    // Places the cue at its far start before the tween begins, so it moves in from half the camera
    // radius to MIN_DISTANCE.
    _cueInstance->UpdateCue();
    _cueInstance->TweenShow(MIN_DISTANCE, std::move(callBack));
}

void CueBase::AnimatedHide(CueTweenCompleteCallBack callBack) {
    _cueInstance->TweenHide(_core->cameraRadius() / 2.0f, std::move(callBack));
}

void CueBase::AnimatedShoot(CueShootCompleteCallBack callBack) { _cueInstance->Shoot(std::move(callBack)); }

void CueBase::StopAllTweeners() { _cueInstance->StopAllTweeners(); }

// Moves the cue to a new ball position with tilt, offset and follow distance cleared. Offset comes
// last because it recomputes the whole pose from the values set before it.
void CueBase::PlacePivotInKorvuUnits(const glm::vec3& position) {
    _cueInstance->SetPivotPosition(position);
    _cueInstance->ResetPose();
    _cueInstance->Offset(glm::vec2(0.0f));
}

void CueBase::UpdateCue() { _cueInstance->UpdateCue(); }

void CueBase::Offset(glm::vec2 distance) { _cueInstance->Offset(distance); }

void CueBase::Cut(bool doCut) { _cueInstance->Cut(doCut); }

// Builds the strike record from the pose as it stands, then puts the cue back at rest. The pose is
// saved first because flattening the tilt changes the scene objects.
HitDesc CueBase::GenerateHit(float power) {
    SaveLastCueData();
    const float t = _cueInstance->tilt();
    const float flat = Physics::FlattenStrikeTilt(t);
    if (flat < t) {
        // UpdateCue is not used here, since its clearance step could raise the tilt again before
        // the tip and direction are read.
        _cueInstance->UpdateOrientation(flat);
        _cueInstance->UpdateUnits();
    }
    HitDesc hit;
    hit.cueball = _core->balls()->cueballIndex();
    hit.power = Physics::SoftStrokePower(power);
    // Copied before the restore below, which resets the saved distance; the record therefore keeps
    // the distance of the pull.
    hit.cueState = _lastCueSavedData;
    hit.cueState.tilt = flat;
    const glm::vec3 tip = _cueInstance->cueTipWorldPositionInKorvuUnits();
    const glm::vec3 dir = _cueInstance->cueDirection();
    hit.cueState.cuePositionX = tip.x;
    hit.cueState.cuePositionY = tip.y;
    hit.cueState.cuePositionZ = tip.z;
    hit.cueState.cueDirectionX = dir.x;
    hit.cueState.cueDirectionY = dir.y;
    hit.cueState.cueDirectionZ = dir.z;
    Utils::Log::Push("DIR", dir.x, dir.y, dir.z);
    RestoreLastSavedCueData();
    return hit;
}

void CueBase::SaveLastCueData() {
    _lastCueSavedData = Data::CueSavedData{};
    _lastCueSavedData.pan = _cueInstance->pan();
    // This is the tilt in effect, including any clearance raise, not _tiltMem.
    _lastCueSavedData.tilt = _cueInstance->tilt();
    _lastCueSavedData.distance = _cueInstance->distance();
    _lastCueSavedData.offsetX = _cueInstance->offset().x;
    _lastCueSavedData.offsetY = _cueInstance->offset().y;
    _lastCueSavedData.chalk = 1.0f;
    _lastCueSavedData.cueballID = _core->balls()->cueballIndex();
}

void CueBase::RestoreLastSavedCueData() {
    // The cue comes back at MIN_DISTANCE, not at the distance it was pulled to.
    _lastCueSavedData.distance = MIN_DISTANCE;
    UpdateFromSavedData(_lastCueSavedData);
}

void CueBase::UpdateFromSavedData(const Data::CueSavedData& data) {
    setPan(data.pan);
    setTilt(data.tilt);
    setDistance(data.distance);
    // Offset reloads the tilt from _tiltMem, which setTilt has just written, so the saved tilt
    // survives this step.
    Offset(glm::vec2(data.offsetX, data.offsetY));
    UpdateCue();
}

void CueBase::UpdateCueOrientation() {
    if (_currentState) _currentState->UpdateCueOrientation();
}

void CueBase::UpdateSpectateData(const Data::CueSavedData& data) {
    if (_currentState) _currentState->UpdateSpectateData(data);
}

// Moves the tip up in steps of 0.001 for as long as that lowers the clearance tilt. From 0.100 a
// step to 0.098 goes on, and a second 0.098 ends the loop, as does a tilt of 0.045 or less. At
// least one step is made.
void CueBase::CorrectTiltBeforeShow() {
    float a = tilt();
    while (true) {
        Offset(offset() + glm::vec2(0.0f, 0.001f));
        const float t = tilt();
        if (t >= a || t <= 0.045f) break;
        a = t;
    }
}

glm::vec3 CueBase::strightForwardDirection() const {
    glm::vec3 f = _cueInstance->cueDirection();
    f.y = 0.0f;
    const float len = glm::length(f);
    // A cue pointing straight down has no horizontal direction and gives zero.
    return len <= 0.00001f ? glm::vec3(0.0f) : f / len;
}

void CueBase::setDistance(float d) {
    _cueInstance->setDistanceOnly(d);
    _cueInstance->UpdateCue();
}

void CueBase::setPan(float pan) {
    _cueInstance->setPanOnly(pan);
    _cueInstance->UpdateCue();
}

void CueBase::setTilt(float tilt) {
    _cueInstance->setTiltOnly(std::clamp(tilt, 0.0f, MAX_TILT));
    _cueInstance->UpdateCue();
    // The second pass measures the clearance from the direction the first one left, and may raise
    // the tilt further.
    _cueInstance->UpdateCue();
}

float CueBase::tiltAngle() const { return _cueInstance->tilt() * kRadToDeg; }

}  // namespace Korvu::GameCore::Cue
