#pragma once
// All balls of a game: creates them from the ball description, places them, keeps the lists of
// balls on the table, pocketed, off the table and on the rack display, applies a cue strike to
// the cue ball, records pocketed and escaped balls during a shot, saves and restores the layout,
// and hosts the ball-handling states.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/BallBase.h"
#include "engine/Object.h"
#include "physics/BallDescription.h"
#include "physics/WorldScale.h"

namespace Korvu::Engine {
class GameObject;
class Transform;
}  // namespace Korvu::Engine
namespace Korvu::GameCore {
class Core;
}
namespace Korvu::GameCore::Table {
class TableBase;
}
namespace Korvu::GameCore::Cue {
class HitDesc;
}

namespace Korvu::GameCore::Balls {

namespace BallsStateMachine {
class BallsBaseState;
class BallsIdleState;
class BallsDragState;
class BallsSelectState;
class BallsStopState;
class BallsTakeState;
using SelectedCallBackFunction = std::function<void(int)>;
}  // namespace BallsStateMachine

struct BallData {
    int state = 0;
    glm::vec3 position{0.0f};  // mm
    glm::vec3 rotation{0.0f};  // Euler degrees, each 0..360
    int rackNumber = -1;
};

struct BallsSavedData {
    std::vector<BallData> ballsData;
    int cueball = 0;
};

class BallsBase {
public:
    static constexpr const char* BALL_PREFAB = "Prefabs/PyramidBallPrefab";
    static constexpr const char* DRAG_ARROWS_PREFAB = "Prefabs/DragArrowsPrefab";
    static constexpr const char* TRAILS_PREFERENCE = "TrailsEnabled";

    // `table` is the table the balls play on; `core` may be null (tests, tools). `parent` holds
    // the "Balls" container (the core's object when null and there is a core).
    BallsBase(Core* core, Table::TableBase* table, const Physics::BallDescription& desc,
              Engine::Transform* ballsPositionsTemplate, Engine::GameObject* parent);
    virtual ~BallsBase();
    BallsBase(const BallsBase&) = delete;
    BallsBase& operator=(const BallsBase&) = delete;

    // Creates and racks the balls. False with `error` when the ball template is missing.
    bool Build(std::string& error);

    virtual bool CreateBalls(const Physics::BallSettings& settings, std::string& error) = 0;
    virtual void PreparePositions() {}
    virtual void Shuffle() {}
    virtual void ReRack();

    void Hit(const Cue::HitDesc& hitDesc);
    void Update();
    void Collide(BallBase& ball0, BallBase& ball1);
    void PutonBall(int index, const glm::vec3& position);
    void PutonBall(int index);
    // The placement search (core/BallsPlacement.cpp): a free spot for a ball put back on the table.
    glm::vec3 FindPosition(BallBase& ball);
    glm::vec3 PositionAtHome(BallBase& ball);
    glm::vec3 PositionAtPyramid(BallBase& ball);
    glm::vec3 PositionAtCenter(BallBase& ball);
    bool Interfere(BallBase& ball, float x, float z) const;
    // Whether moving the ball straight from `from` to `to` (x, z) would pass through another ball
    // on the table; balls already touching it at `from` do not hold it back.
    bool PathInterferes(BallBase& ball, glm::vec2 from, glm::vec2 to) const;
    void OutBall(BallBase& ball);
    void RemoveBall(int id);
    void PocketBall(BallBase& ball);
    void RackBall(int index, int rack);
    void ClearBall(BallBase& ball);
    void ChangeCueball(int index);
    void SaveBallsDataForRewind();
    void RewindBallsData();
    void SaveBallsDataBeforeEditMode();
    void RestoreBallsToBeforeEditState();
    void StopBodies();
    void DisableBalls();
    void ClearTrails();
    void SetTrailsVisible(bool visible);
    int GetNearestBall() const;
    void TurnDragArrowsOn(int index);
    void TurnDragArrowsOff();
    void UpdateRackUI();

    // Ball handling (the states decide which balls react and what is reported).
    void Idle();
    void Stop();
    void Drag(int index, BallsStateMachine::SelectedCallBackFunction callBack, bool atHome);
    void Drag(const std::vector<int>& indexes, BallsStateMachine::SelectedCallBackFunction callBack);
    void Drag(const std::vector<int>& indexes, BallsStateMachine::SelectedCallBackFunction callBack,
              bool atHome);
    void Select(const std::vector<int>& indexes, BallsStateMachine::SelectedCallBackFunction callBack);
    void Select(const std::vector<int>& indexes, BallsStateMachine::SelectedCallBackFunction callBack,
                bool flag);
    void Take(const std::vector<int>& indexes, BallsStateMachine::SelectedCallBackFunction callBack);
    void SetBallsColliderRadiusToTopView(bool value);
    void ResetCueballToSavedPosition();
    void OnBallDown(int index);
    void OnBallUp(int index);
    void OnBallOut(int index);
    void OnBallOver(int index);
    void OnBallDrag(int index);
    void OnBallClick(int index);

    Core* core() const { return _core; }
    Table::TableBase* table() const { return _table; }
    int cueballIndex() const { return _cueballIndex; }
    glm::vec3 cueballPositionInKorvuUnits() const;
    glm::vec3 cueballPosition() const { return cueballPositionInKorvuUnits() * Physics::KORVU_WORLD_SCALE; }
    std::vector<Physics::Bodies::BallBody*>& bodies() { return _bodies; }
    const std::vector<BallBase*>& list() const { return _list; }
    BallBase& ball(int index) const { return *_list[static_cast<size_t>(index)]; }
    int count() const { return _count; }
    const std::vector<int>& ballsAll() const { return _ballsOnTable; }
    const std::vector<int>& ballsOnTable() const { return _ballsOnTable; }
    const std::vector<int>& ballsOut() const { return _ballsOut; }
    const std::vector<int>& ballsPocket() const { return _ballsPocket; }
    const std::vector<int>& ballsRack() const { return _ballsRack; }
    bool hitBall() const { return _hitBall; }
    float radius() const { return _radius; }
    bool dragMouseOver() const { return _dragMouseOver; }
    void setDragMouseOver(bool v) { _dragMouseOver = v; }
    int arrowUnderBallIndex() const { return _arrowUnderBallIndex; }
    bool trailsVisible() const { return _trailsVisible; }
    const std::vector<glm::vec2>& initialPositions() const { return _initialPositions; }
    BallsStateMachine::BallsBaseState* currentState() const { return _currentState; }
    Engine::GameObject* container() const { return _ballsContainer; }
    Engine::GameObject* dragArrows() const { return _dragArrows; }

    BallsStateMachine::BallsBaseState* IdleState() const;
    BallsStateMachine::BallsBaseState* DragState() const;
    BallsStateMachine::BallsBaseState* SelectState() const;
    BallsStateMachine::BallsBaseState* StopState() const;
    BallsStateMachine::BallsBaseState* TakeState() const;

protected:
    void ChangeState(BallsStateMachine::BallsBaseState* state);
    BallsStateMachine::BallsBaseState& state() const;
    void SaveInto(BallsSavedData& data) const;
    void RestoreFrom(const BallsSavedData& data);
    bool goalGame() const;
    bool firstHitInGame() const;
    static void RemoveIndex(std::vector<int>& list, int index);
    void RemoveBody(Physics::Bodies::BallBody* body);

    BallsStateMachine::BallsBaseState* _currentState = nullptr;
    std::unique_ptr<BallsStateMachine::BallsIdleState> _idleState;
    std::unique_ptr<BallsStateMachine::BallsDragState> _dragState;
    std::unique_ptr<BallsStateMachine::BallsSelectState> _selectState;
    std::unique_ptr<BallsStateMachine::BallsStopState> _stopState;
    std::unique_ptr<BallsStateMachine::BallsTakeState> _takeState;
    Core* _core = nullptr;
    Table::TableBase* _table = nullptr;
    Physics::BallDescription _desc;
    Engine::Transform* _ballsPositionsTemplates = nullptr;
    Engine::GameObject* _parent = nullptr;
    int _count = 0;
    float _radius = 34.0f;
    std::vector<BallBase*> _list;
    std::vector<Engine::ObjectRef<BallBase>> _listRefs;  // liveness of the ball objects
    std::vector<glm::vec2> _initialPositions;
    std::vector<glm::vec2> _positionsForReRack;
    std::vector<Physics::Bodies::BallBody*> _bodies;
    int _cueballIndex = 0;
    bool _dragMouseOver = false;
    std::vector<int> _ballsOnTable;  // also the list of all balls in play
    std::vector<int> _ballsOut, _ballsPocket, _ballsRack;
    bool _reverseHome = false;
    bool _hitBall = false;
    Engine::GameObject* _ballsContainer = nullptr;
    Engine::GameObject* _dragArrows = nullptr;
    glm::quat _dragArrowsInitialRotation{1.0f, 0.0f, 0.0f, 0.0f};
    BallsSavedData _ballsOnLastShotData, _ballsBeforeEditModeData;
    int _arrowUnderBallIndex = -1;
    bool _trailsVisible = false;
};

class PyramidBalls : public BallsBase {
public:
    static constexpr float RADIUS = 34.0f;
    static constexpr int COUNT = 16;

    // Loads "XML/Desc/Balls/Pyramid" and builds the set; null with `error` on failure.
    static std::unique_ptr<PyramidBalls> Create(Core* core, Table::TableBase* table,
                                                Engine::Transform* ballsPositionsTemplate,
                                                Engine::GameObject* parent, std::string& error);
    PyramidBalls(Core* core, Table::TableBase* table, const Physics::BallDescription& desc,
                 Engine::Transform* ballsPositionsTemplate, Engine::GameObject* parent)
        : BallsBase(core, table, desc, ballsPositionsTemplate, parent) {}

    bool CreateBalls(const Physics::BallSettings& settings, std::string& error) override;
    void Shuffle() override;
};

}  // namespace Korvu::GameCore::Balls
