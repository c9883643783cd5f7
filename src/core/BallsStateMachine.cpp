/*
 * Carries out what each ball-handling state does on entry, on exit and on pointer events. Entering
 * select, take or drag stores the ball indexes and the callback, disables every ball and enables
 * the stored ones, so _balls has to be filled before EnableOnly runs. Select and take report a
 * click through the callback. Drag turns pointer positions into ball positions by casting a ray
 * onto a helper plane, and reports a ball only when it was tapped without being moved. Positions
 * here are in mm; world units appear only around the camera ray.
 */
#include "core/BallsStateMachine.h"

#include <algorithm>
#include <cmath>

#include "core/Core.h"
#include "engine/Camera.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "physics/TableBase.h"
#include "physics/WorldScale.h"

namespace Korvu::GameCore::Balls::BallsStateMachine {

// The order matters: disabling last would switch the chosen balls off again. Indexes go to ball()
// unchecked, so each one in _balls has to be a valid position in the ball list.
void BallsBaseState::EnableOnly() {
    _ballsBase->DisableBalls();
    for (int i : _balls) _ballsBase->ball(i).setBallEnabled(true);
}

bool BallsBaseState::PointerOverBlockingUI() {
    return Engine::EventSystem::IsPointerOverUIWithTag(BLOCK_MOUSE_UI);
}

// Without a core there is no top view, so the state falls back to the main camera and the normal
// touch radius.
bool BallsBaseState::TopViewActive() const { return _core && _core->topViewActive(); }

// Unlike the stop state, this leaves the bodies alone and only takes away the player's means of
// touching them.
void BallsIdleState::EnterState() {
    _ballsBase->DisableBalls();
    _ballsBase->TurnDragArrowsOff();
}

void BallsStopState::EnterState() {
    _ballsBase->StopBodies();
    _ballsBase->DisableBalls();
    _ballsBase->TurnDragArrowsOff();
}

// --- select ---------------------------------------------------------------------------------

void BallsSelectState::EnterState(int index, SelectedCallBackFunction callBack, bool flag) {
    EnterState(std::vector<int>{index}, std::move(callBack), flag);
}

// The list is stored first because both EnableOnly and the radius calculation read it. The radii
// are worked out here from the current positions; they do not follow balls that move later.
void BallsSelectState::EnterState(const std::vector<int>& indexes, SelectedCallBackFunction callBack, bool flag) {
    _balls = indexes;
    _callBackFunction = std::move(callBack);
    _currentCueballCanBeSelected = flag;
    EnableOnly();
    SetCollidersRadiusToTopView(TopViewActive());
}

void BallsSelectState::BallClick(int index) {
    if (PointerOverBlockingUI()) return;
    // The current cue ball is enabled like the others when it is in the list, so this check, not
    // the collider, is what refuses it when the flag is false.
    if (index == _ballsBase->cueballIndex() && !_currentCueballCanBeSelected) return;
    if (_callBackFunction) _callBackFunction(index);
}

// Sets touch radii in units of a ball diameter for the top view, or the fixed radius for the
// normal view. With a ball radius of 34 the diameter is 68: a nearest neighbour 136 mm away gives
// 136 / 2 / 68 = 1.0.
void BallsSelectState::SetCollidersRadiusToTopView(bool value) {
    const float diameter = 2.0f * _ballsBase->radius();
    for (int i : _balls) {
        BallBase& b = _ballsBase->ball(i);
        if (!value) {
            b.SetSelectionRadius(BallBase::COLLIDER_SELECT_RADIUS);
            continue;
        }
        // Neighbours' touch areas just meet: half the distance to the nearest selectable ball.
        float nearest = -1.0f;
        // Only balls in _balls count as neighbours, since the others are disabled and cannot
        // compete for a touch.
        for (int j : _balls) {
            if (j == i) continue;
            const float d = glm::length(_ballsBase->ball(j).body().position() - b.body().position());
            if (nearest < 0.0f || d < nearest) nearest = d;
        }
        // A negative nearest means a lone ball, which gets the largest radius. The limits win over
        // the exact half distance: touching balls 68 mm apart would give 0.5 and get 0.7, so their
        // areas overlap a little, while 680 mm would give 5 and gets 3.
        const float r = nearest < 0.0f ? 3.0f : std::clamp(nearest / 2.0f / diameter, 0.7f, 3.0f);
        b.SetSelectionRadius(r);
    }
}

// --- take -----------------------------------------------------------------------------------

void BallsTakeState::EnterState(int index, SelectedCallBackFunction callBack, bool flag) {
    EnterState(std::vector<int>{index}, std::move(callBack), flag);
}

// The flag is ignored: a click on the cue ball is reported like any other, and touch radii stay as
// they were.
void BallsTakeState::EnterState(const std::vector<int>& indexes, SelectedCallBackFunction callBack, bool) {
    _balls = indexes;
    _callBackFunction = std::move(callBack);
    EnableOnly();
}

void BallsTakeState::BallClick(int index) {
    if (PointerOverBlockingUI()) return;
    if (_callBackFunction) _callBackFunction(index);
}

// --- drag -----------------------------------------------------------------------------------

void BallsDragState::EnterState(int index, SelectedCallBackFunction callBack, bool flag) {
    _balls = {index};
    _callBackFunction = std::move(callBack);
    _atHome = flag;
    _savedPositionBeforeDrag = _ballsBase->ball(index).body().position();
    _ballsBase->TurnDragArrowsOn(index);
    CreateDragPlane();
}

// With several candidates the arrows start under the ball GetNearestBall picks; BallDrag moves
// them to the ball actually dragged.
void BallsDragState::EnterState(const std::vector<int>& indexes, SelectedCallBackFunction callBack, bool flag) {
    _balls = indexes;
    _callBackFunction = std::move(callBack);
    _atHome = flag;
    _ballsBase->TurnDragArrowsOn(_ballsBase->GetNearestBall());
    CreateDragPlane();
}

// Replaces a plane left from an earlier entry, so entering again without an exit never leaves two.
// The plane sits at the world origin on its own layer, which lets the drag ray ignore balls and
// table.
void BallsDragState::CreateDragPlane() {
    if (_dragPlane) Engine::GameObject::Destroy(_dragPlane);
    _dragPlane = Engine::GameObject::Create(DRAG_PLANE_NAME, _ballsBase->container());
    _dragPlane->transform().SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    _dragPlane->setLayer(DRAG_LAYER);
    _dragPlane->AddComponent<Engine::PlaneCollider>()->setSize(glm::vec2(10.0f, 10.0f));
    EnableOnly();
}

void BallsDragState::ExitState() {
    if (_dragPlane) Engine::GameObject::Destroy(_dragPlane);
    _dragPlane = nullptr;
}

// Starts a new drag: the zero offset tells BallDrag to measure it again at its first hit on the
// plane.
void BallsDragState::BallDown(int index) {
    _ballPositionBeforeDrag = _ballsBase->ball(index).body().position();
    _delta = glm::vec3(0.0f);
}

void BallsDragState::BallUp(int index) {
    _ballsBase->setDragMouseOver(false);
    const float moved = glm::length(_ballsBase->ball(index).body().position() - _ballPositionBeforeDrag);
    // A tap rather than a drag confirms the placement.
    if (moved < 0.01f && _callBackFunction) _callBackFunction(index);
}

// Moves the ball under the pointer: cast a ray to the plane, convert the hit to mm, subtract the
// grab offset, clamp to the table, apply the home rule, then refuse the spot if another ball is in
// the way.
void BallsDragState::BallDrag(int index) {
    _ballsBase->setDragMouseOver(true);
    BallBase& ball = _ballsBase->ball(index);
    auto& body = ball.body();

    const bool top = TopViewActive() && _core && _core->environment().topCamera;
    Engine::Camera* camera = top ? _core->environment().topCamera : Engine::Camera::main();
    if (camera) {
        const glm::vec3 camPos = camera->transform().position();
        // The ray is normalised below, so with the main camera the depth of 10 only has to give a
        // point in front of it. In the top view the camera's height is used, which reaches world
        // height 0 when it looks straight down.
        const float depth = top ? camPos.y : 10.0f;
        const glm::vec2 pointer = Engine::Input::pointerPosition();
        const glm::vec3 world = camera->ScreenToWorldPoint(glm::vec3(pointer, depth));
        Engine::Ray ray{camPos, world - camPos};
        const float len = glm::length(ray.direction);
        if (len > 0.0f) ray.direction /= len;
        if (len > 0.0f && Engine::ScenePhysics::Raycast(ray, _hit, Engine::kInfiniteDistance, _dragLayerMask)) {
            const glm::vec3 hitMm = _hit.point / Physics::KORVU_WORLD_SCALE;
            // Keeps the ball from jumping to the pointer. Pressing at x = 110 on a ball at x = 100
            // gives an offset of 10, so a pointer at 150 puts the ball at 140.
            if (_delta == glm::vec3(0.0f)) _delta = hitMm - _ballPositionBeforeDrag;

            const float oldX = body.x();
            const float oldZ = body.z();
            const Table::TableBase& table = *_ballsBase->table();
            const float r = _ballsBase->radius();
            const float xLimit = table.halfWidth() - r;
            const float zLimit = table.halfLength() - r;
            // The limits are for the ball's centre, one radius short of the half width and half
            // length, so its edge stays within the table.
            body.x() = std::clamp(hitMm.x - _delta.x, -xLimit, xLimit);
            body.z() = std::clamp(hitMm.z - _delta.z, -zLimit, zLimit);
            // Runs before the overlap tests, so they check the position the home rule leaves.
            if (_atHome) table.Home(body, _reverseHome);
            // The ball cannot be pushed into another ball, nor past one by a long finger move.
            if (_ballsBase->Interfere(ball, body.x(), body.z()) ||
                _ballsBase->PathInterferes(ball, {oldX, oldZ}, {body.x(), body.z()})) {
                // A refused move puts back the last accepted x and z, so the ball waits there
                // until the pointer reaches a free spot with a clear path.
                body.x() = oldX;
                body.z() = oldZ;
            }
            body.MoveTo(body.position());
            ball.UpdateTransformInSceneWorld();
        }
    }
    // Uses the same 0.01 mm as BallUp, so a tap does not move the arrows.
    if (glm::length(body.position() - _ballPositionBeforeDrag) > 0.01f) _ballsBase->TurnDragArrowsOn(index);
}

void BallsDragState::ResetCueballToSavedPosition() {
    BallBase& cue = _ballsBase->ball(_ballsBase->cueballIndex());
    cue.body().MoveTo(_ballPositionBeforeDrag);
    _ballsBase->Update();
}

}  // namespace Korvu::GameCore::Balls::BallsStateMachine
