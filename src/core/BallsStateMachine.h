/*
 * Declares the states that decide how balls react to the pointer while no shot is being played.
 * The base class answers every event with nothing, and each state overrides just the events it
 * handles, so callers can send any event to the current state through a base pointer. A state is
 * entered with ball indexes, a callback and a flag whose meaning depends on the state. The list
 * and callback live in the base and are replaced on the next entry that supplies them.
 */
#pragma once
// Ball handling between shots: which balls react to touches, how big their touch areas are and
// when a chosen ball is reported back. The game mode switches the states through the ball set.
#include <functional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "core/BallsBase.h"
#include "engine/Collider.h"
#include "engine/ScenePhysics.h"

namespace Korvu::Engine {
class GameObject;
}

namespace Korvu::GameCore::Balls::BallsStateMachine {

// Keeps plain pointers to the core and the ball set and owns neither. The core may be null, so
// states check it before use.
class BallsBaseState {
public:
    static constexpr const char* BLOCK_MOUSE_UI = "BlockMouseUI";

    BallsBaseState(Core* core, BallsBase* balls) : _core(core), _ballsBase(balls) {}
    virtual ~BallsBaseState() = default;

    // Three ways in: idle and stop override the one without arguments, the others override the two
    // with balls. An override hides its sibling overloads on the derived type, so call through a
    // base pointer to reach all three.
    virtual void EnterState() {}
    virtual void EnterState(int /*index*/, SelectedCallBackFunction /*callBack*/, bool /*flag*/) {}
    virtual void EnterState(const std::vector<int>& /*indexes*/, SelectedCallBackFunction /*callBack*/,
                            bool /*flag*/) {}
    virtual void ExitState() {}
    virtual void BallDown(int /*index*/) {}
    virtual void BallUp(int /*index*/) {}
    virtual void BallOver(int /*index*/) {}
    virtual void BallOut(int /*index*/) {}
    virtual void BallDrag(int /*index*/) {}
    virtual void BallClick(int /*index*/) {}
    virtual void ResetCueballToSavedPosition() {}
    virtual void SetCollidersRadiusToTopView(bool /*value*/) {}

    virtual const char* label() const = 0;
    const std::vector<int>& balls() const { return _balls; }

protected:
    static bool PointerOverBlockingUI();
    // Disables every ball on the table, then enables those of _balls.
    void EnableOnly();
    bool TopViewActive() const;

    Core* _core;
    BallsBase* _ballsBase;
    // Indexes into the ball set's list, not ball numbers on display; EnableOnly makes exactly
    // these touchable.
    std::vector<int> _balls;
    // May be empty; handlers test it before calling.
    SelectedCallBackFunction _callBackFunction;
    glm::vec3 _savedPositionBeforeDrag{0.0f};
};

class BallsIdleState : public BallsBaseState {
public:
    using BallsBaseState::BallsBaseState;
    void EnterState() override;
    const char* label() const override { return "Idle"; }
};

class BallsStopState : public BallsBaseState {
public:
    using BallsBaseState::BallsBaseState;
    void EnterState() override;
    const char* label() const override { return "Stop"; }
};

class BallsSelectState : public BallsBaseState {
public:
    using BallsBaseState::BallsBaseState;
    void EnterState(int index, SelectedCallBackFunction callBack, bool flag) override;
    void EnterState(const std::vector<int>& indexes, SelectedCallBackFunction callBack, bool flag) override;
    void BallClick(int index) override;
    void SetCollidersRadiusToTopView(bool value) override;
    const char* label() const override { return "Select"; }

private:
    // The flag given on entry: false makes BallClick ignore the current cue ball.
    bool _currentCueballCanBeSelected = false;
};

class BallsTakeState : public BallsBaseState {
public:
    using BallsBaseState::BallsBaseState;
    void EnterState(int index, SelectedCallBackFunction callBack, bool flag) override;
    void EnterState(const std::vector<int>& indexes, SelectedCallBackFunction callBack, bool flag) override;
    void BallClick(int index) override;
    const char* label() const override { return "Take"; }
};

class BallsDragState : public BallsBaseState {
public:
    static constexpr const char* DRAG_PLANE_NAME = "DragPlaneHelper";
    static constexpr int DRAG_LAYER = 8;
    // The bit for DRAG_LAYER, 1 << 8 = 256. Change both together, or the drag ray misses the
    // plane.
    static constexpr uint32_t DRAG_LAYER_MASK = 256;

    using BallsBaseState::BallsBaseState;
    void EnterState(int index, SelectedCallBackFunction callBack, bool flag) override;
    void EnterState(const std::vector<int>& indexes, SelectedCallBackFunction callBack, bool flag) override;
    // Destroys the helper plane, so it has to run when dragging ends.
    void ExitState() override;
    void BallDown(int index) override;
    void BallUp(int index) override;
    void BallDrag(int index) override;
    void ResetCueballToSavedPosition() override;
    const char* label() const override { return "Drag"; }

    Engine::GameObject* dragPlane() const { return _dragPlane; }

private:
    void CreateDragPlane();

    // Position in mm when the ball was pressed; BallUp compares against it to tell a tap from a
    // drag.
    glm::vec3 _ballPositionBeforeDrag{0.0f};
    // Offset in mm from the pressed ball's position to the pointer's hit on the plane; zero means
    // not measured yet.
    glm::vec3 _delta{0.0f};
    // Non-null only between entry and ExitState.
    Engine::GameObject* _dragPlane = nullptr;
    Engine::QueryHit _hit;
    uint32_t _dragLayerMask = DRAG_LAYER_MASK;
    // The flag given on entry: true passes each dragged position through the table's home rule.
    bool _atHome = false;
    bool _reverseHome = false;
};

}  // namespace Korvu::GameCore::Balls::BallsStateMachine
