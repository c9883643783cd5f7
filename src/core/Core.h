#pragma once
// The centre of a game scene: owns the table, the ball set, the cue, the physics world, the player
// controller and the aiming hint; strikes the cue ball, steps the world after every frame's
// updates while a shot runs, turns collision events into sounds, trails and rule flags, and tells
// the game mode when every ball has stopped.
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "core/CueView.h"
#include "core/GameType.h"
#include "core/PhysicsClock.h"
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "physics/Collisions.h"
#include "physics/WorldScale.h"

namespace Korvu::Engine {
class Camera;
class GameObject;
class Transform;
}  // namespace Korvu::Engine

namespace Korvu::GameCore {
class Core;
}
namespace Korvu::GameCore::Table {
class TableBase;
}
namespace Korvu::GameCore::Physics {
class KorvuPhysics;
}
namespace Korvu::GameCore::Balls {
class BallsBase;
}
namespace Korvu::GameCore::Cue {
class CueBase;
class HitDesc;
}

namespace Korvu::GameCore::Hints {

enum class HintMode : int { X1 = 0, X2 = 1, X0 = 2 };

// The aiming hint as the core drives it; the hint template's component implements it.
class HintView {
public:
    virtual ~HintView() = default;
    virtual void Init(Core* core) = 0;
    virtual void SetMode(HintMode mode) = 0;
    virtual HintMode mode() const = 0;
    virtual void UpdateHint() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

}  // namespace Korvu::GameCore::Hints

namespace Korvu::GameCore::Controllers {

// What the core, the ball set and the cue need from the player controller. Positions in mm.
class PlayerControllerView {
public:
    virtual ~PlayerControllerView() = default;
    virtual glm::vec3 cameraPositionInKorvuUnits() const = 0;
    virtual glm::vec3 cameraTargetInKorvuUnits() const = 0;
    virtual float radius() const = 0;  // orbit radius, mm
    virtual void SaveLastView() = 0;
    // The cue was pressed while shown: start dragging it back.
    virtual void ToCueDragState() = 0;
};

}  // namespace Korvu::GameCore::Controllers

namespace Korvu::GameCore {

// What the running game mode tells the core (filled before Init; every entry is optional).
struct CoreEnvironment {
    Engine::GameObject* cueContainer = nullptr;  // parent of the cue and the hints; default: the core
    bool goalGame = false;
    bool trainingGame = false;
    int tableSize = 0;                      // 0: the 10-foot table, 1: the 12-foot one
    std::function<bool()> trailsAutoClear;  // clear the trails when the balls stop; default: keep them
    std::function<void()> updateRackUI;         // the training game's rack display
    std::function<bool()> topViewActive;
    Engine::Camera* topCamera = nullptr;
    std::function<void(glm::vec2)> setOffsetPosition;  // interface: tip offset marker
    std::function<void(float)> setTiltAngle;           // interface: elevation in degrees
    // Makes the cue once the ball set exists; without it Init fails.
    std::function<std::unique_ptr<Cue::CueView>(Core& core)> createCue;
    // Adds and initialises the player controller on the main camera's object.
    std::function<Controllers::PlayerControllerView*(Core& core, Engine::GameObject& cameraObject,
                                                     Engine::Transform* cueOrientationTemplate)>
        createPlayerController;
};

class Core : public Engine::Behaviour {
public:
    static constexpr float KORVU_WORLD_SCALE = Physics::KORVU_WORLD_SCALE;
    static constexpr bool DEBUG_MESHES = false;
    static constexpr bool DEBUG_SHOT = false;
    static constexpr int BASE_FRAMERATE = 60;
    static constexpr int PHYSICS_SUB_STEPS = 5;  // per frame of 1/60 s
    // Steps at most per frame: real time down to 30 fps, slow motion only below that.
    static constexpr int MAX_SUB_STEPS = 2 * PHYSICS_SUB_STEPS;
    static constexpr const char* HINT_PREFAB = "Prefabs/HintPrefab";

    Core();
    ~Core() override;

    Engine::Event<> OnPhysicStoppedAction;
    // A shot as it happens, for recorders: the strike record just before the ball set applies it
    // (the balls still stand as before the strike); the steps of each frame of the shot, after the
    // ball set's bookkeeping (not raised for the frame in which the shot stops); every ball at
    // rest, before OnPhysicStoppedAction (so before the rules move any ball).
    Engine::Event<const Cue::HitDesc&> OnStrike;
    Engine::Event<int> OnFrameStepped;
    Engine::Event<> OnShotRested;

    CoreEnvironment& environment() { return _environment; }
    const CoreEnvironment& environment() const { return _environment; }

    // Builds the game. False, with `error` naming the asset and element, when a description is
    // missing or malformed; the scene must not start then.
    bool Init(Game::GameType gameType, Engine::Transform* ballsPositionsTemplate,
              Engine::Transform* cueOrientationTemplate, std::string* error = nullptr);
    void Hit(float power);
    void OnPhysicsCollision(const Physics::Events::CollisionEventData& e);
    void OnPhysicsStopped();
    // Abandons the running shot: no further collision events and no OnPhysicStoppedAction.
    void Stop();
    void SaveDataForRewind();

    void CreateHints();
    void SetHintsVisible(bool value);
    void SetHintsMode(Hints::HintMode mode);
    Hints::HintMode GetHintMode() const;
    void UpdateHints();
    void ShowHints();
    void HideHints();
    void ClearTrails();
    void SetTrailsVisible(bool visible);

    Table::TableBase* table() const { return _table.get(); }
    Balls::BallsBase* balls() const { return _balls.get(); }
    // The cue as its own class (complete wherever cue/CueBase.h is included); the core itself
    // only strikes through CueView.
    template <class CueClass = Cue::CueBase>
    CueClass* cue() const {
        return dynamic_cast<CueClass*>(_cue.get());
    }
    Physics::KorvuPhysics* physics() const { return _physics.get(); }
    Controllers::PlayerControllerView* playerController() const { return _playerController; }
    Hints::HintView* hint() const { return _hint; }
    bool hintEnhanced() const { return _hintEnhanced; }
    bool firstHitInGame() const { return _firstHitInGame; }
    void setFirstHitInGame(bool v) { _firstHitInGame = v; }
    bool action() const { return _action; }
    // World steps the last frame of a shot ran.
    int lastFrameSteps() const { return _lastFrameSteps; }
    bool launched() const { return _launched; }

    // Camera position in mm: the player controller's, else the main camera's.
    glm::vec3 cameraPositionInKorvuUnits() const;
    glm::vec3 cameraTargetInKorvuUnits() const;
    float cameraRadius() const;
    bool topViewActive() const;
    Engine::GameObject* cueContainer();

    // Side index of a cushion or jaw for the rules (0 near end, 1 left, 2 far end, 3 right), -1
    // when the body counts for no side.
    static int BorderSide(const Physics::Bodies::Body& other);

protected:
    // Physics runs after every Update of the frame, as many fixed steps as the frame's game time
    // holds.
    void LateUpdate() override;

private:
    CoreEnvironment _environment;
    bool _action = false;
    std::unique_ptr<Table::TableBase> _table;
    std::unique_ptr<Balls::BallsBase> _balls;
    std::unique_ptr<Cue::CueView> _cue;
    Engine::GameObject* _hintContainer = nullptr;
    Hints::HintView* _hint = nullptr;
    std::unique_ptr<Physics::KorvuPhysics> _physics;
    PhysicsClock _physicsClock{BASE_FRAMERATE * PHYSICS_SUB_STEPS, MAX_SUB_STEPS};
    int _lastFrameSteps = 0;
    Controllers::PlayerControllerView* _playerController = nullptr;
    bool _launched = false;
    bool _firstHitInGame = false;
    bool _hintEnhanced = false;
};

}  // namespace Korvu::GameCore
