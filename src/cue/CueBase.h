/*
 * Splits the cue into a pose, CueInstance, and a controller, CueBase, that decides what happens to
 * it. Pointer events travel from a CueMouseController on a chunk through the instance's handlers
 * to CueBase and on to its current state. States act back on the cue through the CueBase pointer
 * they hold, while the tweeners are given the instance, which implements CueMotionTarget. Setters
 * ending in Only store a value without touching the scene and need an UpdateCue afterwards.
 */
#pragma once
// The cue: its scene objects and pose around the cue ball (pan, tilt, distance, tip offset), the
// clearance raise over balls and the cushion, the aim-line obstacle, the strike record, and the
// machine of its four states (cue/CueStates.h) that shows, hides, idles and spectates it.
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "core/CueSavedData.h"
#include "core/CueView.h"
#include "core/HitDesc.h"
#include "cue/CueTweener.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "utils/Obstacle.h"

namespace Korvu::Engine {
class GameObject;
}
namespace Korvu::GameCore {
class Core;
}

namespace Korvu::GameCore::Cue {

using CallBackCueStateEntered = std::function<void()>;
using CueHandler = std::function<void()>;

// Pointer events on one chunk of the cue model.
class CueMouseController : public Engine::Behaviour {
public:
    // Each may stay empty, as Raise checks before calling.
    CueHandler OnUp, OnDown, OnOver, OnOut, OnDrag, OnClick;
    void OnPointerDown() { Raise(OnDown); }
    void OnPointerUp() { Raise(OnUp); }
    void OnPointerDrag() { Raise(OnDrag); }
    void OnPointerClick() { Raise(OnClick); }

protected:
    // The engine's pointer events arrive through a relay on the same object.
    void Awake() override;

private:
    static void Raise(const CueHandler& h) {
        if (h) h();
    }
};

// The cue's scene objects and pose. Lengths are in millimetres and angles in radians; they are
// scaled only when written to transforms.
class CueInstance : public CueMotionTarget {
public:
    // If this template does not exist, the constructor logs it and uses an empty model.
    static constexpr const char* CUE_PREFAB = "Prefabs/CueDefaultPrefab";

    // `core` has built its table and ball set (CueBase makes the instance).
    CueInstance(Core* core, const char* name, Engine::GameObject* parent);
    // Detaches the tweeners, which do not belong to the cue.
    ~CueInstance() override;

    // Chunk events arrive here; CueBase fills in the ones it passes to its states.
    CueHandler OnUp, OnDown, OnOver, OnOut, OnDrag, OnClick;

    void TweenShow(float targetDistance, CueTweenCompleteCallBack callback);
    void TweenHide(float targetDistance, CueTweenCompleteCallBack callback);
    void Shoot(CueShootCompleteCallBack callback);
    void Follow(float targetDistance);
    void StopAllTweeners();

    // Stores the position only; the scene follows at the next update.
    void SetPivotPosition(const glm::vec3& position) { _pivotPosition = position; }
    void UpdateUnits();
    // Pass -1 to keep the current tilt.
    void UpdateOrientation(float correctedTilt);
    void CorrectTilt();
    void UpdateCue() override;
    void Offset(glm::vec2 distance);
    // Expects chunks and cuts ordered from the tip towards the butt.
    void Cut(bool doCut) override;
    void UpdateObstacle();
    void ResetPose();

    const glm::vec3& pivotPosition() const { return _pivotPosition; }
    float distance() const override { return _distance; }
    // Runs a full update, obstacle and hints included, on each call.
    void setDistance(float d) override {
        _distance = d;
        UpdateCue();
    }
    float followDistance() const { return _followDistance; }
    void setFollowDistance(float d) override {
        _followDistance = d;
        UpdateCue();
    }
    void setDistanceOnly(float d) { _distance = d; }
    float pan() const { return _pan; }
    // Reloads the requested tilt, because a raise needed in the old direction may not be needed in
    // the new one.
    void setPan(float pan) {
        _pan = pan;
        _tilt = _tiltMem;
        UpdateCue();
    }
    float tilt() const { return _tilt; }
    float tiltMem() const { return _tiltMem; }
    // Sets the requested tilt as well; the clearance may still raise the one in effect. No range
    // is enforced here, unlike in CueBase::setTilt.
    void setTilt(float tilt) {
        _tilt = tilt;
        _tiltMem = tilt;
        UpdateCue();
    }
    void setPanOnly(float pan) {
        _pan = pan;
        _tilt = _tiltMem;
    }
    void setTiltOnly(float tilt) {
        _tilt = tilt;
        _tiltMem = tilt;
    }
    const glm::vec2& offset() const { return _offsetDistance; }
    const glm::vec3& modelPosition() const { return _modelPosition; }
    glm::vec3 cueTipWorldPositionInKorvuUnits() const;
    glm::vec3 cueDirection() const;
    bool visible() const;
    void setVisible(bool v);
    float shootDistance() const override { return _shootDistance; }
    // Belongs to the last UpdateCue or UpdateObstacle, so it is stale after an Only setter.
    const Utils::Obstacle& obstacle() const { return _obstacle; }
    Engine::GameObject* pivot() const { return _cuePivot; }
    Engine::GameObject* model() const { return _cueModel; }
    const std::vector<Engine::GameObject*>& chunks() const { return _chunks; }
    const std::vector<Engine::GameObject*>& cuts() const { return _cuts; }
    CueTweener* tweener() const { return _cueTweener; }
    CueTweenerFollow* followTweener() const { return _cueFollowTweener; }

private:
    Core* _core;
    // Pivot, object and model are nested in this order: the pivot sits at the cue ball, the object
    // carries distance and direction, the model the tip offset.
    Engine::GameObject* _cuePivot = nullptr;
    Engine::GameObject* _cueObject = nullptr;
    Engine::GameObject* _cueModel = nullptr;
    std::vector<Engine::GameObject*> _chunks;
    std::vector<Engine::GameObject*> _cuts;
    // Owned by the core's game object; used directly while the cue is alive.
    CueTweener* _cueTweener = nullptr;
    CueTweenerFollow* _cueFollowTweener = nullptr;
    // Tells the destructor whether the tweener still exists, which the raw pointer cannot.
    Engine::ObjectRef<CueTweener> _tweenerRef;
    Engine::ObjectRef<CueTweenerFollow> _followRef;
    glm::vec3 _pivotPosition{0.0f};
    // Relative to the pivot, derived from distance, pan and tilt.
    glm::vec3 _objectPosition{0.0f};
    // x and y hold the tip offset, z the follow distance times the cosine of the tilt.
    glm::vec3 _modelPosition{0.0f};
    float _distance;
    // The ball radius, taken once at construction.
    float _shootDistance;
    float _followDistance = 0.0f;
    // The side on which the cue stands; the shot goes the opposite way.
    float _pan = 0.0f;
    // The tilt in effect, which may be above _tiltMem after a clearance raise.
    float _tilt = 0.0f;
    float _tiltMem = 0.0f;
    // As requested, before clamping, in fractions of the ball radius.
    glm::vec2 _offsetDistance{0.0f};
    Utils::Obstacle _obstacle;
};

class CueBase;

// One mode of the cue. The handlers do nothing by default, so a state overrides only the events it
// reacts to.
class CueBaseState {
public:
    CueBaseState(Core* core, CueBase* cue) : _core(core), _cue(cue) {}
    virtual ~CueBaseState() = default;
    // The three overloads are separate entry points matching those of ChangeState; one that is not
    // overridden does nothing, and a callback passed to it is not called.
    virtual void EnterState() {}
    virtual void EnterState(bool /*immidiate*/, CallBackCueStateEntered /*callBack*/) {}
    virtual void EnterState(bool /*immidiate*/) {}
    virtual void ExitState() {}
    virtual void OnDown() {}
    virtual void OnUp() {}
    virtual void OnOver() {}
    virtual void OnOut() {}
    virtual void UpdateCueOrientation() {}
    virtual void UpdateSpectateData(const Data::CueSavedData& /*data*/) {}
    virtual const char* label() const = 0;
    bool stateEntered() const { return _stateEntered; }

protected:
    Core* _core;
    CallBackCueStateEntered _callBack;
    CueBase* _cue;
    bool _stateEntered = false;
};

// Owns the pose and the four states and is what the core sees as its CueView. The core must
// outlive it.
class CueBase : public CueView {
public:
    static constexpr float MIN_DISTANCE = 70.0f;
    static constexpr float MAX_DISTANCE = 500.0f;
    static constexpr float MAX_TILT = 1.3962635f;  // 80 degrees

    // The strike power of the cue pulled back to `distance`: 0 at MIN_DISTANCE, 1 at MAX_DISTANCE.
    static float PowerAtDistance(float distance);

    explicit CueBase(Core* core);
    ~CueBase() override;
    CueBase(const CueBase&) = delete;
    CueBase& operator=(const CueBase&) = delete;

    // The overload decides which EnterState runs. The state is not owned, so it must outlive its
    // time as the current one.
    void ChangeState(CueBaseState* state);
    void ChangeState(CueBaseState* state, bool immidiate);
    void ChangeState(CueBaseState* state, bool immidiate, CallBackCueStateEntered callBack);
    void Hide(bool immidiate);
    void Hide(bool immidiate, CallBackCueStateEntered callBack);
    void Show(bool immidiate);
    void Show(bool immidiate, CallBackCueStateEntered callBack);
    void Spectate(bool immidiate, CallBackCueStateEntered callBack);
    void Idle();

    void OnOver();
    void OnOut();
    void OnDown();
    void OnUp();

    void AnimatedShow(CueTweenCompleteCallBack callBack);
    void AnimatedHide(CueTweenCompleteCallBack callBack);
    void AnimatedShoot(CueShootCompleteCallBack callBack);
    void StopAllTweeners();
    // Takes millimetres and keeps pan and distance.
    void PlacePivotInKorvuUnits(const glm::vec3& position);
    void UpdateCue();
    void Offset(glm::vec2 distance);
    void Cut(bool doCut);
    HitDesc GenerateHit(float power) override;
    void SaveLastCueData();
    void RestoreLastSavedCueData();
    void UpdateFromSavedData(const Data::CueSavedData& data);
    void UpdateCueOrientation();
    void UpdateSpectateData(const Data::CueSavedData& data);
    void CorrectTiltBeforeShow();

    glm::vec3 strightForwardDirection() const;
    glm::vec3 pivotPosition() const { return _cueInstance->pivotPosition(); }
    float distance() const { return _cueInstance->distance(); }
    void setDistance(float d);
    float pan() const { return _cueInstance->pan(); }
    void setPan(float pan);
    float tilt() const { return _cueInstance->tilt(); }
    float tiltMem() const { return _cueInstance->tiltMem(); }
    // Clamps to 0..MAX_TILT before the clearance is applied.
    void setTilt(float tilt);
    float tiltAngle() const;
    glm::vec2 offset() const { return _cueInstance->offset(); }
    bool visible() const { return _cueInstance->visible(); }
    void setVisible(bool v) { _cueInstance->setVisible(v); }
    const Utils::Obstacle& obstacle() const { return _cueInstance->obstacle(); }
    // The pose from the latest SaveLastCueData; a restore changes its distance to MIN_DISTANCE.
    const Data::CueSavedData& lastCueSavedData() const { return _lastCueSavedData; }

    CueInstance& instance() const { return *_cueInstance; }
    // Null until the first ChangeState.
    CueBaseState* currentState() const { return _currentState; }
    CueBaseState* HiddenState() const { return _hiddenState.get(); }
    CueBaseState* ShownState() const { return _shownState.get(); }
    CueBaseState* IdleState() const { return _idleState.get(); }
    CueBaseState* SpectateState() const { return _spectateState.get(); }

private:
    // Exits the old state and switches the pointer; entering the new one is left to the caller.
    void Enter(CueBaseState* state);

    Core* _core;
    // Declared before the states, so it is destroyed after them.
    std::unique_ptr<CueInstance> _cueInstance;
    // The four states of cue/CueStates.h.
    std::unique_ptr<CueBaseState> _hiddenState;
    std::unique_ptr<CueBaseState> _shownState;
    std::unique_ptr<CueBaseState> _idleState;
    std::unique_ptr<CueBaseState> _spectateState;
    CueBaseState* _currentState = nullptr;
    Data::CueSavedData _lastCueSavedData;
};

}  // namespace Korvu::GameCore::Cue
