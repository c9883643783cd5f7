/*
 * Runs a set of balls through a game: creates them, lays them out, applies the cue strike, and
 * moves them between table, pocket, out and rack. Ball indices sit in one list per place, while
 * _bodies holds the physics bodies of balls on the table or in a pocket, so the lists, _bodies and
 * a ball's own state have to change together. Update mirrors bodies on screen and notices balls
 * that dropped below the table. Touch events from the balls go to the current state object, which
 * Idle, Stop, Drag, Select and Take replace. Build has to succeed before the rest is used.
 */
#include "core/BallsBase.h"

#include <algorithm>
#include <cmath>

#include "core/BallsStateMachine.h"
#include "core/Core.h"
#include "core/EulerAngles.h"
#include "physics/StrikeMath.h"
#include "core/HitDesc.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "physics/TableBase.h"
#include "physics/WorldScale.h"
#include "physics/Zones.h"
#include "utils/Assert.h"
#include "utils/Log.h"

namespace Korvu::GameCore::Balls {

using namespace BallsStateMachine;
using Physics::Bodies::BallBody;
using Physics::Bodies::Body;
using Physics::KORVU_WORLD_SCALE;

BallsBase::BallsBase(Core* core, Table::TableBase* table, const Physics::BallDescription& desc,
                     Engine::Transform* ballsPositionsTemplate, Engine::GameObject* parent)
    : _core(core),
      _table(table),
      _desc(desc),
      _ballsPositionsTemplates(ballsPositionsTemplate),
      _parent(parent) {}

BallsBase::~BallsBase() {
    // Balls still alive (the set can go before its scene) must not call back into it.
    for (size_t i = 0; i < _list.size() && i < _listRefs.size(); ++i) {
        // The reference gives null for a ball that is already destroyed, so such a ball is skipped
        // without going through the raw pointer in _list.
        BallBase* b = _listRefs[i].get();
        if (!b) continue;
        b->OnUp.RemoveAllOf(this);
        b->OnDown.RemoveAllOf(this);
        b->OnOut.RemoveAllOf(this);
        b->OnOver.RemoveAllOf(this);
        b->OnDrag.RemoveAllOf(this);
        b->OnClick.RemoveAllOf(this);
        b->setCore(nullptr);
    }
}

BallsBaseState* BallsBase::IdleState() const { return _idleState.get(); }
BallsBaseState* BallsBase::DragState() const { return _dragState.get(); }
BallsBaseState* BallsBase::SelectState() const { return _selectState.get(); }
BallsBaseState* BallsBase::StopState() const { return _stopState.get(); }
BallsBaseState* BallsBase::TakeState() const { return _takeState.get(); }

// Makes the states, the container, the balls and their start positions, in that order, then puts
// the balls on the table and subscribes to their events. On failure it fills error, returns false
// and destroys the container.
bool BallsBase::Build(std::string& error) {
    _arrowUnderBallIndex = -1;
    _idleState = std::make_unique<BallsIdleState>(_core, this);
    _dragState = std::make_unique<BallsDragState>(_core, this);
    _selectState = std::make_unique<BallsSelectState>(_core, this);
    _stopState = std::make_unique<BallsStopState>(_core, this);
    _takeState = std::make_unique<BallsTakeState>(_core, this);
    // ChangeState only leaves the old state and stores the new one. Entering is a separate call
    // because the states take different arguments.
    ChangeState(_idleState.get());
    _currentState->EnterState();

    Engine::GameObject* parent = _parent ? _parent : (_core ? _core->gameObject() : nullptr);
    _ballsContainer = Engine::GameObject::Create("Balls", parent);

    // Has to run before CreateBalls, which hands _desc.settings to each ball's Init.
    _desc.ApplyClassSettings();
    // A set that cannot be built leaves no half-made balls behind.
    auto fail = [this] {
        Engine::GameObject::Destroy(_ballsContainer);
        _ballsContainer = nullptr;
        _list.clear();
        _listRefs.clear();
        _count = 0;
        return false;
    };
    if (!CreateBalls(_desc.settings, error)) return fail();

    _initialPositions.clear();
    // With a template, child i gives the start of ball i. Its scene x and z are divided by the
    // world scale to get physics units, its height is ignored, and the first layout is not
    // shuffled.
    if (_ballsPositionsTemplates) {
        for (int i = 0; i < _ballsPositionsTemplates->childCount(); ++i) {
            const glm::vec3 p = _ballsPositionsTemplates->GetChild(i)->position();
            _initialPositions.emplace_back(p.x / KORVU_WORLD_SCALE, p.z / KORVU_WORLD_SCALE);
        }
        _positionsForReRack = _initialPositions;
    } else {
        // Without this check the loop below would ask for start positions the description does not
        // list. Extra positions are allowed and ignored.
        if (_desc.initialPositions.size() < static_cast<size_t>(_count)) {
            error = std::string(Physics::BallDescription::PYRAMID) + ": initial_positions lists " +
                    std::to_string(_desc.initialPositions.size()) + " balls, " +
                    std::to_string(_count) + " needed";
            return fail();
        }
        for (int i = 0; i < _count; ++i)
            _initialPositions.push_back(_desc.StartPosition(static_cast<size_t>(i), _table->halfLength()));
        // Copied before Shuffle reorders the list, so ReRack starts from the same base order
        // however often it is called.
        _positionsForReRack = _initialPositions;
        PreparePositions();
        Shuffle();
    }

    for (int i = 0; i < _count; ++i) {
        BallBase& b = *_list[static_cast<size_t>(i)];
        b.OnTable();
        const glm::vec2 p = _initialPositions[static_cast<size_t>(i)];
        // The 2D position holds x and z, so p.y goes in as z. A height of one radius rests the
        // ball on the table plane at y = 0.
        b.body().MoveTo(p.x, _radius, p.y);
        b.UpdateTransformInSceneWorld();
        _bodies.push_back(&b.body());
        _ballsOnTable.push_back(i);
        b.OnUp.Add(this, &BallsBase::OnBallUp);
        b.OnDown.Add(this, &BallsBase::OnBallDown);
        b.OnOut.Add(this, &BallsBase::OnBallOut);
        b.OnOver.Add(this, &BallsBase::OnBallOver);
        b.OnDrag.Add(this, &BallsBase::OnBallDrag);
        b.OnClick.Add(this, &BallsBase::OnBallClick);
    }

    // Ball 0 starts as the cue ball. Shuffle leaves position 0 alone, so this ball also keeps the
    // cue ball's spot.
    _cueballIndex = 0;
    if (_count > 0) _list[0]->body().isCueball = true;
    _ballsOut.clear();
    _ballsPocket.clear();
    _ballsRack.clear();

    if (Engine::Templates::Exists(DRAG_ARROWS_PREFAB))
        _dragArrows = Engine::Templates::Instantiate(DRAG_ARROWS_PREFAB, _ballsContainer);
    else
        _dragArrows = Engine::GameObject::Create("DragArrows", _ballsContainer);
    // Kept because the arrows later become children of a ball, and both switching them on and off
    // set them back to this rotation.
    _dragArrowsInitialRotation = _dragArrows->transform().rotation();
    _dragArrows->SetActive(false);

    // Trails show only if the preference is stored and equals 1; a missing key means hidden.
    SetTrailsVisible(Engine::Preferences::HasKey(TRAILS_PREFERENCE) &&
                     Engine::Preferences::GetInt(TRAILS_PREFERENCE) == 1);
    return true;
}

// Brings every ball back to the table from whatever state it is in, since PutonBall first takes it
// out of its current list. Positions are shuffled again and ball 0 becomes the cue ball.
void BallsBase::ReRack() {
    _initialPositions = _positionsForReRack;
    Shuffle();
    for (int i = 0; i < _count; ++i) {
        const glm::vec2 p = _initialPositions[static_cast<size_t>(i)];
        BallBody& body = _list[static_cast<size_t>(i)]->body();
        // Motion is stopped before the move, so the ball does not carry speed from the last shot
        // to its new spot.
        body.FullStop();
        PutonBall(i, glm::vec3(p.x, _radius, p.y));
    }
    ChangeCueball(0);
    UpdateRackUI();
}

void BallsBase::Hit(const Cue::HitDesc& hitDesc) {
    // A cue ball index outside 0 to _count - 1 falls back to the current cue ball.
    const int cueball = hitDesc.cueball >= 0 && hitDesc.cueball < _count ? hitDesc.cueball : _cueballIndex;
    BallBody& body = _list[static_cast<size_t>(cueball)]->body();
    const auto& cs = hitDesc.cueState;

    Physics::StrikeInput in;
    in.ballPosition = body.position();
    in.radius = _radius;
    in.tipPosition = glm::vec3(cs.cuePositionX, cs.cuePositionY, cs.cuePositionZ);
    in.cueDirection = glm::vec3(cs.cueDirectionX, cs.cueDirectionY, cs.cueDirectionZ);
    in.tilt = cs.tilt;
    in.power = hitDesc.power;
    const Physics::Strike strike = Physics::ComputeStrike(in);

    // The flag is only ever raised here; a strike without justHit leaves its earlier value in
    // place.
    if (strike.justHit) body.justHit = true;
    body.hitRestitutionCoef = strike.hitRestitutionCoef;
    // Contact marks are wiped before the impulse is applied, so what the rules read after the shot
    // comes from this shot alone. Collide sets _hitBall again at the first ball-ball contact.
    _hitBall = false;
    for (int i : _ballsOnTable) _list[static_cast<size_t>(i)]->ResetFlags();
    body.lastCorrectedBounceTargetID = -1;
    body.Hit(strike.impulse, strike.delta, Physics::HIT_SPIN, Physics::HIT_STIFFNESS, strike.masseMode);
}

void BallsBase::Update() {
    // Pocketed balls keep their body and stay visible, so they still need mirroring. They are not
    // tested for falling again.
    for (int i : _ballsPocket) _list[static_cast<size_t>(i)]->UpdateTransformInSceneWorld();
    // A copy is needed because PocketBall and OutBall erase from _ballsOnTable, which would upset
    // a loop running over it.
    const std::vector<int> onTable = _ballsOnTable;
    for (int i : onTable) {
        BallBase& b = *_list[static_cast<size_t>(i)];
        b.UpdateTransformInSceneWorld();
        BallBody& body = b.body();
        // A centre below y = 0 has left the table. Inside the board's half width and half length
        // it must have gone down a pocket; beyond them it fell off the table. A centre exactly on
        // the limit counts as pocketed.
        if (body.y() < 0.0f) {
            if (std::fabs(body.x()) <= _table->boardHalfWidth() && std::fabs(body.z()) <= _table->boardHalfLength())
                PocketBall(b);
            else
                OutBall(b);
        }
    }
}

void BallsBase::Collide(BallBase& ball0, BallBase& ball1) {
    _hitBall = true;
    BallBase::CollideBalls(ball0, ball1);
}

// Drops the first match and keeps the order of the rest; an index that is not listed is ignored.
void BallsBase::RemoveIndex(std::vector<int>& list, int index) {
    auto it = std::find(list.begin(), list.end(), index);
    if (it != list.end()) list.erase(it);
}

void BallsBase::RemoveBody(BallBody* body) {
    auto it = std::find(_bodies.begin(), _bodies.end(), body);
    if (it != _bodies.end()) _bodies.erase(it);
}

// Places a ball on the table from any state. ClearBall comes first so that the ball leaves its old
// list and its body leaves _bodies; otherwise the two push_back calls could enter it twice.
void BallsBase::PutonBall(int index, const glm::vec3& position) {
    BallBase& b = *_list[static_cast<size_t>(index)];
    // Read before ClearBall, because the check for a former pocket ball further down needs the old
    // state.
    const BallBase::State was = b.state();
    ClearBall(b);
    b.gameObject()->SetActive(true);
    _bodies.push_back(&b.body());
    _ballsOnTable.push_back(index);
    b.OnTable();
    BallBody& body = b.body();
    body.classID = Body::BALL;
    body.MoveTo(position);
    body.movable = true;
    body.lastCorrectedBounceTargetID = -1;
    if (was == BallBase::POCKET) body.Temp_update();
    b.StopTrail();
    // Shows the new position at once instead of at the next frame. It also runs the below-table
    // check on the other balls, so one of them may change lists during this call.
    Update();
}

void BallsBase::PutonBall(int index) {
    Utils::Log::Push("BallsBase: putonBall", index);
    PutonBall(index, FindPosition(*_list[static_cast<size_t>(index)]));
}

bool BallsBase::goalGame() const { return _core && _core->environment().goalGame; }
bool BallsBase::firstHitInGame() const { return _core && _core->firstHitInGame(); }

// Takes the ball out of play completely: it is stopped, hidden, and its body leaves _bodies,
// unlike a pocketed ball, whose body stays.
void BallsBase::OutBall(BallBase& ball) {
    Utils::Log::Push("BallsBase: outBall", ball.index());
    ball.body().Stop();
    ball.gameObject()->SetActive(false);
    RemoveBody(&ball.body());
    RemoveIndex(_ballsOnTable, ball.index());
    _ballsOut.push_back(ball.index());
    ball.Out();
}

void BallsBase::RemoveBall(int id) {
    if (id >= 0 && id < _count) OutBall(*_list[static_cast<size_t>(id)]);
}

// The body stays in _bodies and the object stays active; only the index changes list. The pocket
// number comes from the zone the body is in at this moment, so it has to be read while that zone
// is current.
void BallsBase::PocketBall(BallBase& ball) {
    Utils::Log::Push("BallsBase: pocketBall", ball.index());
    RemoveIndex(_ballsOnTable, ball.index());
    _ballsPocket.push_back(ball.index());
    ball.Pocket(Table::Zones::PocketNumber(ball.body().currentZone));
}

// Moves a ball from any state to the rack, hidden and without a body in _bodies. The old state is
// noted first because ClearBall ends it.
void BallsBase::RackBall(int index, int rack) {
    Utils::Log::Push("BallsBase: rackBall", index);
    BallBase& b = *_list[static_cast<size_t>(index)];
    const bool wasPocketed = b.state() == BallBase::POCKET;
    ClearBall(b);
    b.gameObject()->SetActive(false);
    _ballsRack.push_back(index);
    b.Rack(rack);
    UpdateRackUI();
    if (wasPocketed) b.body().Temp_update();
    Update();
}

// Undoes what the current state set up. Only table and pocket balls have a body in _bodies; an out
// ball was already hidden and removed by OutBall, so just its index is dropped. The state has to
// be read before Clear is called at the end.
void BallsBase::ClearBall(BallBase& ball) {
    const int i = ball.index();
    switch (ball.state()) {
        case BallBase::ON_TABLE:
            ball.gameObject()->SetActive(false);
            RemoveBody(&ball.body());
            RemoveIndex(_ballsOnTable, i);
            break;
        case BallBase::POCKET:
            ball.gameObject()->SetActive(false);
            RemoveBody(&ball.body());
            RemoveIndex(_ballsPocket, i);
            break;
        case BallBase::OUT:
            RemoveIndex(_ballsOut, i);
            break;
        case BallBase::RACK:
            ball.gameObject()->SetActive(false);
            RemoveIndex(_ballsRack, i);
            break;
        case BallBase::CLEAR:
            break;
    }
    ball.Clear();
}

// Moves the isCueball flag from the old body to the new one, so two bodies never carry it through
// this call. An index out of range changes nothing.
void BallsBase::ChangeCueball(int index) {
    if (index < 0 || index >= _count) return;
    if (_cueballIndex >= 0 && _cueballIndex < _count) _list[static_cast<size_t>(_cueballIndex)]->body().isCueball = false;
    _cueballIndex = index;
    _list[static_cast<size_t>(index)]->body().isCueball = true;
}

// Entries follow _list, so entry i belongs to ball i, and RestoreFrom relies on that. Earlier
// contents of the data are discarded.
void BallsBase::SaveInto(BallsSavedData& data) const {
    data.ballsData.clear();
    for (const BallBase* b : _list) {
        BallData d;
        d.state = static_cast<int>(b->state());
        d.position = b->body().position();
        d.rotation = EulerAngles::FromRotation(b->body().currentState.rotation);
        d.rackNumber = b->rackNumber();
        data.ballsData.push_back(d);
    }
    data.cueball = _cueballIndex;
}

void BallsBase::RestoreFrom(const BallsSavedData& data) {
    // Stops at the shorter of the two lists, so a snapshot from a set of another size cannot run
    // past the end.
    for (size_t i = 0; i < data.ballsData.size() && i < _list.size(); ++i) {
        const BallData& d = data.ballsData[i];
        BallBody& body = _list[i]->body();
        body.FullStop();
        body.lastCorrectedBounceTargetID = -1;
        // Rotation is set before PutonBall, whose closing Update copies the body's pose to the
        // screen.
        body.RotateTo(d.rotation.x, d.rotation.y, d.rotation.z);
        if (d.state == BallBase::ON_TABLE)
            PutonBall(static_cast<int>(i), d.position);
        else if (d.rackNumber != -1)
            RackBall(static_cast<int>(i), d.rackNumber);
    }
    // A snapshot that was never filled has no balls, and then the current cue ball is kept.
    if (!data.ballsData.empty()) ChangeCueball(data.cueball);
    UpdateRackUI();
}

// Rewind and edit mode have separate snapshots, so saving one does not overwrite the other. Each
// holds only its latest save.
void BallsBase::SaveBallsDataForRewind() { SaveInto(_ballsOnLastShotData); }
void BallsBase::RewindBallsData() { RestoreFrom(_ballsOnLastShotData); }
void BallsBase::SaveBallsDataBeforeEditMode() { SaveInto(_ballsBeforeEditModeData); }
void BallsBase::RestoreBallsToBeforeEditState() { RestoreFrom(_ballsBeforeEditModeData); }

void BallsBase::StopBodies() {
    for (BallBase* b : _list) b->body().Stop();
}

void BallsBase::DisableBalls() {
    for (int i : _ballsOnTable) _list[static_cast<size_t>(i)]->setBallEnabled(false);
}

void BallsBase::ClearTrails() {
    for (BallBase* b : _list) b->ClearTrail();
}

void BallsBase::SetTrailsVisible(bool visible) {
    _trailsVisible = visible;
    for (BallBase* b : _list) b->SetTrailsVisible(visible);
}

// Returns the index of the table ball closest to the main camera. Without a camera it gives the
// first ball on the table, and with an empty table 0, so a result of 0 does not prove that ball 0
// is on the table.
int BallsBase::GetNearestBall() const {
    Engine::Camera* cam = Engine::Camera::main();
    if (!cam || _ballsOnTable.empty()) return _ballsOnTable.empty() ? 0 : _ballsOnTable.front();
    const glm::vec3 camPos = cam->transform().position();
    int best = 0;
    float bestDist = 0.0f;
    bool found = false;
    for (int i : _ballsOnTable) {
        // Body positions are in physics units and the camera is in scene units, so the position is
        // scaled before the distance is taken.
        const float d = glm::length(_list[static_cast<size_t>(i)]->body().position() * KORVU_WORLD_SCALE - camPos);
        if (!found || d < bestDist) {
            best = i;
            bestDist = d;
            found = true;
        }
    }
    return best;
}

void BallsBase::TurnDragArrowsOn(int index) {
    if (!_dragArrows || index < 0 || index >= _count) return;
    BallBase& b = *_list[static_cast<size_t>(index)];
    glm::vec3 p = b.body().position() * KORVU_WORLD_SCALE;
    // Drops from the ball's centre to its lowest point, then lifts by 0.001 scene units. For a
    // resting ball the centre is one radius up, so the arrows lie at height 0.001.
    p.y = p.y - _radius * KORVU_WORLD_SCALE + 0.001f;
    _dragArrows->transform().SetPositionAndRotation(p, _dragArrowsInitialRotation);
    _dragArrows->SetParent(b.gameObject(), true);
    _dragArrows->SetActive(true);
    b.ColliderToDragMode(true);
    _arrowUnderBallIndex = index;
}

void BallsBase::TurnDragArrowsOff() {
    if (_dragArrows) {
        // The arrows go back to the container so that they no longer follow the ball, or get
        // hidden with it.
        _dragArrows->SetParent(_ballsContainer, true);
        _dragArrows->transform().SetPositionAndRotation(glm::vec3(0.0f), _dragArrowsInitialRotation);
        _dragArrows->SetActive(false);
    }
    // Resets every ball, not just the one at _arrowUnderBallIndex, so no enlarged touch collider
    // stays behind.
    for (BallBase* b : _list) b->ColliderToDragMode(false);
    _arrowUnderBallIndex = -1;
}

// Does nothing unless this is a training game with a callback set, so callers need not check
// first.
void BallsBase::UpdateRackUI() {
    if (_core && _core->environment().trainingGame && _core->environment().updateRackUI)
        _core->environment().updateRackUI();
}

// Gives the origin when the cue ball index is out of range, as in a set without balls.
glm::vec3 BallsBase::cueballPositionInKorvuUnits() const {
    if (_cueballIndex < 0 || _cueballIndex >= _count) return glm::vec3(0.0f);
    return _list[static_cast<size_t>(_cueballIndex)]->body().position();
}

// The old state's ExitState runs while it is still current. Callers must follow with the
// EnterState that suits the new state. Passing the current state again leaves it and enters it
// anew.
void BallsBase::ChangeState(BallsBaseState* state) {
    if (_currentState) _currentState->ExitState();
    _currentState = state;
}

void BallsBase::Idle() {
    ChangeState(_idleState.get());
    _currentState->EnterState();
}

void BallsBase::Stop() {
    ChangeState(_stopState.get());
    _currentState->EnterState();
}

// Single-ball form. The callback is moved into the state, which holds it from then on; the vector
// forms enter the same state with several indices.
void BallsBase::Drag(int index, SelectedCallBackFunction callBack, bool atHome) {
    ChangeState(_dragState.get());
    _currentState->EnterState(index, std::move(callBack), atHome);
}

void BallsBase::Drag(const std::vector<int>& indexes, SelectedCallBackFunction callBack) {
    Drag(indexes, std::move(callBack), false);
}

void BallsBase::Drag(const std::vector<int>& indexes, SelectedCallBackFunction callBack, bool atHome) {
    ChangeState(_dragState.get());
    _currentState->EnterState(indexes, std::move(callBack), atHome);
}

void BallsBase::Select(const std::vector<int>& indexes, SelectedCallBackFunction callBack) {
    Select(indexes, std::move(callBack), false);
}

void BallsBase::Select(const std::vector<int>& indexes, SelectedCallBackFunction callBack, bool flag) {
    ChangeState(_selectState.get());
    _currentState->EnterState(indexes, std::move(callBack), flag);
}

void BallsBase::Take(const std::vector<int>& indexes, SelectedCallBackFunction callBack) {
    ChangeState(_takeState.get());
    _currentState->EnterState(indexes, std::move(callBack), false);
}

// From Build on the set is always in one of its states.
BallsBaseState& BallsBase::state() const {
    // Touch handlers and the forwarding calls below all come through here, so calling them before
    // Build trips the assert.
    KORVU_ASSERT(_currentState);
    return *_currentState;
}

void BallsBase::SetBallsColliderRadiusToTopView(bool value) { state().SetCollidersRadiusToTopView(value); }
void BallsBase::ResetCueballToSavedPosition() { state().ResetCueballToSavedPosition(); }
void BallsBase::OnBallDown(int index) { state().BallDown(index); }
void BallsBase::OnBallUp(int index) { state().BallUp(index); }
void BallsBase::OnBallOut(int index) { state().BallOut(index); }
void BallsBase::OnBallOver(int index) { state().BallOver(index); }
void BallsBase::OnBallDrag(int index) { state().BallDrag(index); }
void BallsBase::OnBallClick(int index) { state().BallClick(index); }

// ---------------------------------------------------------------------------------------------

std::unique_ptr<PyramidBalls> PyramidBalls::Create(Core* core, Table::TableBase* table,
                                                   Engine::Transform* ballsPositionsTemplate,
                                                   Engine::GameObject* parent, std::string& error) {
    Physics::BallDescription desc;
    if (!Physics::BallDescription::Load(Physics::BallDescription::PYRAMID, desc, error)) return nullptr;
    auto balls = std::make_unique<PyramidBalls>(core, table, desc, ballsPositionsTemplate, parent);
    // A failed build returns null with error filled, and the half-built set is destroyed here
    // along with the pointer.
    if (!balls->Build(error)) return nullptr;
    return balls;
}

bool PyramidBalls::CreateBalls(const Physics::BallSettings& settings, std::string& error) {
    // The template's child count sets the number of balls, so it can differ from COUNT. Build
    // sizes its loops and its position check by this value.
    _count = _ballsPositionsTemplates ? _ballsPositionsTemplates->childCount() : COUNT;
    _radius = RADIUS;
    for (int i = 0; i < _count; ++i) {
        Engine::GameObject* obj = Engine::Templates::Instantiate(BALL_PREFAB, _ballsContainer);
        BallBase* ball = obj ? obj->GetComponent<BallBase>() : nullptr;
        if (!ball) {
            error = std::string(BALL_PREFAB) + ": no ball template with a ball component is registered";
            // An object without a ball component is destroyed here; balls made in earlier rounds
            // go when Build destroys the container.
            if (obj) Engine::GameObject::Destroy(obj);
            return false;
        }
        obj->setName("Ball " + std::to_string(i));
        ball->setCore(_core);
        ball->Init(i, _radius, settings);
        // Both lists grow together and in index order, so entry i in each is ball i. Lookups by
        // index and the destructor depend on this.
        _list.push_back(ball);
        _listRefs.emplace_back(ball);
    }
    return true;
}

void PyramidBalls::Shuffle() {
    // Ball indices 1..15 swap start positions; the cue ball's spot never moves.
    const int n = _count - 1;
    // With fewer than two balls besides the cue ball there is nothing to swap.
    if (n < 2) return;
    // Sixteen balls give n = 15 and so 30 random swaps. The added 1 keeps position 0 out of the
    // draw, and drawing the same index twice just leaves the list as it was.
    for (int k = 0; k < 2 * n; ++k) {
        const int a = 1 + Engine::Random::Range(0, n);
        const int b = 1 + Engine::Random::Range(0, n);
        std::swap(_initialPositions[static_cast<size_t>(a)], _initialPositions[static_cast<size_t>(b)]);
    }
}

}  // namespace Korvu::GameCore::Balls
