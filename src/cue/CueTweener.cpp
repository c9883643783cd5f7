/*
 * Runs the cue's motions as coroutines that write a new distance to the motion target once per
 * frame. Each start reads the current distance, stops whatever was running and launches one
 * routine; its end sets the exact final value and then runs the caller's callback. A strike
 * additionally hands over to the follow-through, a separate component with its own clock. Init
 * must supply the target first, as the motions do nothing without it.
 */
#include "cue/CueTweener.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace Korvu::GameCore::Cue {

using Engine::NextFrame;
using Engine::Routine;
using Engine::Seconds;

// Starts slowly: at half time only 1/8 of the change `c` is done.
double CubicEasing::EaseIn(double t, double b, double c, double d) {
    const double u = t / d;
    return c * u * u * u + b;
}

// Starts fast: at half time u is -0.5 and 7/8 of the change is done.
double CubicEasing::EaseOut(double t, double b, double c, double d) {
    const double u = t / d - 1.0;
    return c * (u * u * u + 1.0) + b;
}

// Two cubic halves joined at d/2: a quarter of the way in time gives 0.0625 of the change, three
// quarters gives 0.9375.
double CubicEasing::EaseInOut(double t, double b, double c, double d) {
    double u = t / (d / 2.0);
    if (u < 1.0) return c / 2.0 * u * u * u + b;
    u -= 2.0;
    return c / 2.0 * (u * u * u + 2.0) + b;
}

namespace {

// The last step usually carries t beyond the duration, where the curves exceed 1; clamping
// prevents overshoot.
float Clamp01(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }

const char* Flag(bool v) { return v ? "True" : "False"; }

}  // namespace

void CueTweener::Init(CueMotionTarget* cue, CueTweenerFollow* follow) {
    _cueInstance = cue;
    _follow = follow;
}

// Starting from the current distance lets a new motion take over a half-finished one without a
// jump. The interrupted motion's callback is replaced and does not run.
void CueTweener::StartMotion(float targetDistance, CueTweenCompleteCallBack callBack, float delay) {
    _tweenCompleteCallBack = std::move(callBack);
    _delay = delay;
    _initialDistance = _cueInstance->distance();
    _targetDistance = targetDistance;
    StopAllRoutines();
    _isHidingNow = false;
    _isShowingNow = false;
}

void CueTweener::Show(float targetDistance, CueTweenCompleteCallBack callBack, float delay) {
    // Without a cue the callback is dropped, not called.
    if (!_cueInstance) return;
    StartMotion(targetDistance, std::move(callBack), delay);
    StartRoutine(TweenerShow());
}

void CueTweener::Hide(float targetDistance, CueTweenCompleteCallBack callBack, float delay) {
    if (!_cueInstance) return;
    StartMotion(targetDistance, std::move(callBack), delay);
    StartRoutine(TweenerHide());
}

void CueTweener::Shoot(CueShootCompleteCallBack callBack) {
    if (!_cueInstance) return;
    _shootCompletecallBack = std::move(callBack);
    _initialDistance = _cueInstance->distance();
    StopAllRoutines();
    _isHidingNow = false;
    _isShowingNow = false;
    StartRoutine(ShootTweener());
}

// A stopped routine never reaches its completion step, so the flags are cleared here. The pending
// callback is not run.
void CueTweener::StopTweener() {
    StopAllRoutines();
    _isHidingNow = false;
    _isShowingNow = false;
}

void CueTweener::TweenComplete() {
    if (_cueInstance) _cueInstance->setDistance(_targetDistance);
    _isHidingNow = false;
    // The callback is moved out before it runs, so it fires once and may itself start a motion
    // that stores a new one.
    if (auto cb = std::exchange(_tweenCompleteCallBack, nullptr)) cb();
}

void CueTweener::Shootcomplete() {
    if (_cueInstance) _cueInstance->setDistance(_cueInstance->shootDistance());
    _isShootingNow = false;
    if (auto cb = std::exchange(_shootCompletecallBack, nullptr)) cb();
}

void CueTweener::OnDisable() {
    Engine::Debug::Log(std::string("_isShootingNow ") + Flag(_isShootingNow));
    Engine::Debug::Log(std::string("_isShowingNow ") + Flag(_isShowingNow));
    Engine::Debug::Log(std::string("_isHidingNow ") + Flag(_isHidingNow));
    // Going with its scene, the motion is not completed: its callbacks lead into the controller and
    // the game, which the same unload may have taken down already.
    if (gameObject()->isDestroyPending()) return;
    // Disabled in mid-slide, the cue jumps to its target and the callback still runs, so a state
    // waiting for it is not left hanging.
    if (_isHidingNow || _isShowingNow) TweenComplete();
}

Routine CueTweener::TweenerShow() {
    // Set before the delay, so the wait already counts as showing.
    _isShowingNow = true;
    if (_delay > 0.0f) co_await Seconds{_delay};
    float t = 0.0f;
    while (t < _duration) {
        t += Engine::Time::fixedDeltaTime();
        const float e = Clamp01(CubicEasing::EaseOut(t, 0.0, 1.0, _duration));
        _cueInstance->setDistance(_initialDistance + (_targetDistance - _initialDistance) * e);
        _cueInstance->Cut(true);
        co_await NextFrame{};
    }
    TweenComplete();
}

Routine CueTweener::TweenerHide() {
    _isHidingNow = true;
    if (_delay > 0.0f) co_await Seconds{_delay};
    float t = 0.0f;
    while (t < _duration) {
        t += Engine::Time::fixedDeltaTime();
        const float e = Clamp01(CubicEasing::EaseIn(t, 0.0, 1.0, _duration));
        _cueInstance->setDistance(_initialDistance + (_targetDistance - _initialDistance) * e);
        co_await NextFrame{};
    }
    TweenComplete();
}

Routine CueTweener::ShootTweener() {
    const float shoot = _cueInstance->shootDistance();
    // A third of the strike's travel, halved again for the follow-through: a travel of 60 gives 20
    // here and a follow of 10.
    const float shootLength = (_initialDistance - shoot) / 3.0f;
    float t = 0.0f;
    float e = 0.0f;
    // Ends once the eased value reaches 1. With a time step of 0.03 that takes four frames: 0.027,
    // 0.216, 0.729, then 1 by clamping.
    do {
        t += Engine::Time::fixedDeltaTime();
        e = Clamp01(CubicEasing::EaseIn(t, 0.0, 1.0, SHOOT_DURATION));
        _cueInstance->setDistance(_initialDistance + (shoot - _initialDistance) * e);
        co_await NextFrame{};
    } while (e < 1.0f);
    Shootcomplete();
    // Comes after the completion callback, so the follow-through begins only when the strike has
    // been reported.
    if (_follow) _follow->Follow(shootLength * 0.5f);
}

void CueTweenerFollow::Follow(float targetDistance) {
    if (!_cueInstance) return;
    _initialDistance = 0.0f;
    _targetDistance = targetDistance;
    StopAllRoutines();
    StartRoutine(TweenerFollow());
}

Routine CueTweenerFollow::TweenerFollow() {
    float t = 0.0f;
    while (t < _duration) {
        t += Engine::Time::fixedDeltaTime();
        const float e = Clamp01(CubicEasing::EaseOut(t, 0.0, 1.0, _duration));
        _cueInstance->setFollowDistance(_initialDistance + (_targetDistance - _initialDistance) * e);
        co_await NextFrame{};
    }
    _cueInstance->setFollowDistance(_targetDistance);
}

}  // namespace Korvu::GameCore::Cue
