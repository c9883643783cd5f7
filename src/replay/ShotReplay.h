#pragma once
// Plays a recorded shot again: the shot's own table copy (ShotTable) runs the same physics from
// the start layout, and the given ball objects show it, at normal, half or quarter speed (the
// replay's own clock is scaled; a step stays 1/300 s), seen by a camera of the replay's own that
// follows the cue ball or looks down on the table. While it plays, a full-screen blank panel
// takes the pointer, so the game behind it sees no touch. When it ends (by End(), by a touch or a
// key when endOnInput is set, or a moment after the balls rest) every ball object and camera it
// touched is put back exactly as it was: the game's bodies, rules and records are never touched.
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/PhysicsClock.h"
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "replay/ShotTable.h"

namespace Korvu::Engine {
class Camera;
class GameObject;
}  // namespace Korvu::Engine
namespace Korvu::GameCore::Balls {
class BallBase;
}

namespace Korvu::Replay {

class ShotReplay : public Engine::Behaviour {
public:
    enum class Speed { NORMAL, HALF, QUARTER };
    enum class CameraMode { FOLLOW_CUEBALL, TOP };
    static float Factor(Speed speed);
    static constexpr const char* CAMERA = "ReplayCamera";
    static constexpr const char* OVERLAY = "ReplayOverlay";

    // Plays `shot`, drawn with `balls` (ball objects by ball index; a shot ball without one is not
    // drawn). Ends a replay already playing first. False, with `error`, when the shot's table
    // cannot be built.
    bool Play(const ShotRecord& shot, const std::vector<GameCore::Balls::BallBase*>& balls, Speed speed,
              CameraMode camera, std::string* error = nullptr);
    // Puts everything back and raises OnEnded; nothing when not playing.
    void End();

    bool playing() const { return _table != nullptr; }
    Speed speed() const { return _speed; }
    void SetSpeed(Speed speed) { _speed = speed; }
    CameraMode cameraMode() const { return _cameraMode; }
    void SetCameraMode(CameraMode mode);
    // The shot's own table while playing; null otherwise.
    const ShotTable* table() const { return _table.get(); }
    Engine::Camera* camera() const;

    // A touch, a click or a key ends the replay (the in-game replay); off, only End() does.
    bool endOnInput = true;
    // Seconds of game time the rested table stays shown before the replay ends by itself; a
    // negative value keeps it until End().
    float holdAtRest = 1.0f;
    // How much larger than the table the top view's frame is (room for the widgets over it).
    float topMargin = 1.06f;
    // Seconds of game time the start layout stands before the strike.
    float leadIn = 0.0f;

    Engine::Event<> OnEnded;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct SavedBall {
        Engine::ObjectRef<GameCore::Balls::BallBase> ball;
        bool active = false;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool shadowActive = false;
        glm::vec3 shadowPosition{0.0f};
        glm::quat shadowRotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool trailEmitting = false;
    };
    struct SavedCamera {
        Engine::ObjectRef<Engine::Camera> camera;
        bool enabled = false;
    };

    void End(bool endedByInput);
    void RemoveOverlay();
    static bool PointerDown();
    void Show();
    void AimCamera(float dt, bool snap);
    bool InputSeen() const;

    std::unique_ptr<ShotTable> _table;
    GameCore::PhysicsClock _clock{300, 10};
    Speed _speed = Speed::NORMAL;
    CameraMode _cameraMode = CameraMode::FOLLOW_CUEBALL;
    std::vector<SavedBall> _balls;  // by ball index
    std::vector<SavedCamera> _cameras;
    Engine::GameObject* _cameraObject = nullptr;
    Engine::GameObject* _overlay = nullptr;
    glm::vec3 _followFrom{0.0f, 0.0f, -1.0f};  // horizontal unit direction the camera looks along
    glm::vec3 _lastCueball{0.0f};
    int _startFrame = 0;
    float _restedFor = 0.0f;
    float _waited = 0.0f;
};

}  // namespace Korvu::Replay
