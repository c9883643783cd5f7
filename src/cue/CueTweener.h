#pragma once
// The cue's distance animations: slide in, slide out and the strike (CueTweener), and the
// follow-through after the strike (CueTweenerFollow). Frame-counted: each rendered frame advances
// the clock by the engine's fixed time step.
#include <functional>

#include "engine/Behaviour.h"

namespace Korvu::GameCore::Cue {

using CueTweenCompleteCallBack = std::function<void()>;
using CueShootCompleteCallBack = std::function<void()>;

// What the motions move. The cue instance implements it; setters run the cue's update cycle.
class CueMotionTarget {
public:
    virtual ~CueMotionTarget() = default;
    virtual float distance() const = 0;
    virtual void setDistance(float distance) = 0;
    virtual float shootDistance() const = 0;
    virtual void setFollowDistance(float distance) = 0;
    virtual void UpdateCue() = 0;
    virtual void Cut(bool doCut) = 0;
};

// Robert Penner's cubic equations on (t, b, c, d), in double precision.
struct CubicEasing {
    static double EaseIn(double t, double b, double c, double d);
    static double EaseOut(double t, double b, double c, double d);
    static double EaseInOut(double t, double b, double c, double d);
};

class CueTweenerFollow;

class CueTweener : public Engine::Behaviour {
public:
    void Init(CueMotionTarget* cue, CueTweenerFollow* follow);

    void Show(float targetDistance, CueTweenCompleteCallBack callBack, float delay);
    void Hide(float targetDistance, CueTweenCompleteCallBack callBack, float delay);
    void Shoot(CueShootCompleteCallBack callBack);
    void StopTweener();
    void TweenComplete();
    void Shootcomplete();

    bool isHidingNow() const { return _isHidingNow; }
    bool isShowingNow() const { return _isShowingNow; }
    bool isShootingNow() const { return _isShootingNow; }

    static constexpr float SHOOT_DURATION = 0.1f;

protected:
    void OnDisable() override;

private:
    Engine::Routine TweenerShow();
    Engine::Routine TweenerHide();
    Engine::Routine ShootTweener();
    void StartMotion(float targetDistance, CueTweenCompleteCallBack callBack, float delay);

    CueMotionTarget* _cueInstance = nullptr;
    CueTweenerFollow* _follow = nullptr;
    CueTweenCompleteCallBack _tweenCompleteCallBack;
    CueShootCompleteCallBack _shootCompletecallBack;
    float _duration = 1.0f;
    float _delay = 0.0f;
    float _initialDistance = 0.0f;
    float _targetDistance = 0.0f;
    bool _isHidingNow = false;
    bool _isShowingNow = false;
    bool _isShootingNow = false;  // never set by the strike; see OnDisable
};

class CueTweenerFollow : public Engine::Behaviour {
public:
    void Init(CueMotionTarget* cue) { _cueInstance = cue; }
    void Follow(float targetDistance);
    void StopTweener() { StopAllRoutines(); }

private:
    Engine::Routine TweenerFollow();

    CueMotionTarget* _cueInstance = nullptr;
    float _duration = 0.1f;
    float _initialDistance = 0.0f;
    float _targetDistance = 0.0f;
};

}  // namespace Korvu::GameCore::Cue
