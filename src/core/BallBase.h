#pragma once
// One ball: owns its physics body and mirrors it on screen, carries its play state, pocket number
// and the contact flags the rules read after a shot, plays its collision sounds, draws its trail
// and turns touches into events for the ball set.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"
#include "physics/BallDescription.h"
#include "physics/Body.h"

namespace Korvu::Engine {
class AudioSource;
class GameObject;
class SphereCollider;
class TrailRenderer;
class Transform;
}  // namespace Korvu::Engine

namespace Korvu::GameCore {
class Core;
}

namespace Korvu::GameCore::Balls {

class BallBase : public Engine::Behaviour, public Physics::Bodies::BallBodyOwner {
public:
    enum State { CLEAR = 0, ON_TABLE = 1, POCKET = 2, OUT = 3, RACK = 4 };
    enum AudioSourceType {
        BALL_TO_BALL = 0,
        BALL_TO_CUSHION = 1,
        BALL_TO_BOARD = 2,
        BALL_TO_TABLE = 3,
        BALL_TO_POCKET = 4,
        CUE_TO_BALL = 5,
    };
    static constexpr int AUDIO_SOURCE_COUNT = 6;

    // Touch collider radii in the ball's own scale (0.5 is its surface).
    static constexpr float COLLIDER_ORIGINAL_RADIUS = 0.5f;
    static constexpr float COLLIDER_SELECT_RADIUS = 0.7f;
    static constexpr float COLLIDER_DRAG_RADIUS = 2.0f;

    // Touch events carrying the ball index; OnOver and OnOut are never raised by the ball.
    Engine::Event<int> OnUp, OnDown, OnOver, OnOut, OnDrag, OnClick;

    // Pieces of the ball template; set by the template, only read here.
    Engine::GameObject* _cueballDottedModel = nullptr;
    Engine::GameObject* _cueballRegularModel = nullptr;
    Engine::GameObject* _ballModel = nullptr;
    Engine::GameObject* _trailContainer = nullptr;
    Engine::GameObject* _shadow = nullptr;
    std::vector<Engine::TextureRef> _textures;  // texture i - 1 for ball i
    using ClipList = std::vector<std::shared_ptr<Engine::AudioClip>>;
    ClipList _ballToBallSounds, _ballToBaorderSounds, _ballToBoardSounds, _ballToTableSounds, _cueToBallSounds,
        _pocketSounds;  // each soft to hard

    virtual void Init(int index, float radius, const Physics::BallSettings& settings);

    // Pointer handlers, reached through the ball object's PointerRelay while the ball is enabled.
    void OnPointerDown();
    void OnPointerUp();
    void OnPointerDrag();
    void OnPointerClick();

    void Clear();
    void OnTable();
    void Out();
    void Pocket(int number);
    void Rack(int number);
    void ResetFlags();
    void UpdateTransformInSceneWorld();
    // A cushion or jaw touch on side 0 near end, 1 left, 2 far end, 3 right.
    void CollideBorder(int index);
    // A ball-ball contact during the shot; spreads the mark between the two balls.
    static void CollideBalls(BallBase& a, BallBase& b);

    void ColliderToDragMode(bool value);
    void SetEnabledForRayCasting(bool value);
    void SetSelectionRadius(float radius);
    float selectionRadius() const;
    bool colliderEnabled() const;

    void SetTrailActive(bool value, const glm::vec4& color);
    void AddTrailPoint() override;
    void ClearTrail();
    void StopTrail();
    void SetTrailsVisible(bool visible);

    // Sounds; `distance` is the ball's distance to the camera in mm.
    void PlayCueToBallSound(float power);
    void PlayBallToBallSound(float velocity);
    void PlayBallBorderAll(float velocity, int maxIndex);
    void PlayBallToBorderSound(float velocity);
    void PlayBallPocketSphereBorder(float velocity);
    void PlayBallPocketBackBorder(float velocity);
    void PlayBallToTableSound(float velocity);
    void PlayEmptyPocketSound();

    void setCore(Core* core) { _core = core; }
    Engine::AudioSource* audioSource(AudioSourceType type) const { return _audioSources[type]; }
    Engine::TrailRenderer* trailRenderer() const { return _trailRenderer; }
    Engine::SphereCollider* sphereCollider() const { return _sphereCollider; }

    int index() const { return _index; }
    State state() const { return _state; }
    Physics::Bodies::BallBody& body() { return *_body; }
    const Physics::Bodies::BallBody& body() const { return *_body; }
    int pocketNumber() const { return _pocketNumber; }
    int rackNumber() const { return _rackNumber; }
    bool collided() const { return _collided; }
    bool marked() const { return _marked; }
    bool done() const { return _done; }
    bool border() const { return _border; }
    const std::array<int, 4>& borders() const { return _borders; }
    bool crossX() const { return _flagCrossX; }
    float z() const;
    void setZ(float z);
    void setBallEnabled(bool value);

protected:
    void Awake() override;
    float DistanceToCamera() const;
    // Finds the sound players (component order) and the trail renderer of the template.
    void FindParts();
    void ApplyNumberTexture(int index);
    void PlayOn(AudioSourceType type, const ClipList& clips, int clip, float volume);

    Core* _core = nullptr;
    int _index = 0;
    State _state = CLEAR;
    std::unique_ptr<Physics::Bodies::BallBody> _body;
    int _pocketNumber = 0;
    int _rackNumber = -1;
    bool _collided = false;
    bool _marked = false;
    bool _done = false;
    bool _border = false;
    std::array<int, 4> _borders{0, 0, 0, 0};
    float _lastZ = 0.0f;
    bool _flagCrossX = false;
    std::array<Engine::AudioSource*, AUDIO_SOURCE_COUNT> _audioSources{};
    Engine::SphereCollider* _sphereCollider = nullptr;
    Engine::TrailRenderer* _trailRenderer = nullptr;
    float _ballToBallSoundsNowCount = 0.0f;
    Engine::Transform* _transform = nullptr;
    Engine::Transform* _shadowTransform = nullptr;
};

class PyramidBall : public BallBase {
public:
    void Init(int index, float radius, const Physics::BallSettings& settings) override;
};

}  // namespace Korvu::GameCore::Balls
