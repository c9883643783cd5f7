#pragma once
// Looping tutorial pointers, pop-in info texts, pulsing counters, waiting dots, the main menu's
// entrance and the camera cart. Motion is relative to the resting local position, scale or text
// colour taken when the component wakes. Each stops its own motion when its object is destroyed.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Easing.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/ui/Widgets.h"

namespace Korvu::UIControllers::Controllers {

// Offsets are local x, y in interface units from the resting position.
struct PointerMotion {
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
    float duration = 1.0f;
    Engine::Ease ease = Engine::Ease::InOutSine;
    Engine::LoopMode loop = Engine::LoopMode::Yoyo;
    float pauseAfter = 0.0f;  // a rest at the end of each run (restart loops)
};

// Starts from its resting place whenever its object becomes active, loops forever and pauses while
// the object is inactive. With two `images`, the first shows while moving and the second (a press)
// once the pointer has arrived.
class PointerAnimation : public Engine::Behaviour {
public:
    explicit PointerAnimation(PointerMotion motion) : _motion(motion) {}
    std::vector<Engine::ObjectRef<Engine::GameObject>> images;
    const PointerMotion& motion() const { return _motion; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowImage(int index);
    PointerMotion _motion;
    glm::vec3 _rest{0.0f};
    Engine::Sequence _sequence;
};

#define KORVU_POINTER_ANIMATION(Name, ...)                              \
    class Name : public PointerAnimation {                              \
    public:                                                             \
        Name() : PointerAnimation(PointerMotion{__VA_ARGS__}) {}       \
    }

using Engine::Ease;
using Engine::LoopMode;
KORVU_POINTER_ANIMATION(SmallArrowAnimation, {0, 0}, {10, 0}, 1.2f, Ease::InOutSine, LoopMode::Yoyo);
KORVU_POINTER_ANIMATION(TutorialAimingFingerAnimation, {0, 0}, {-200, 0}, 3.0f, Ease::OutSine, LoopMode::Restart);
KORVU_POINTER_ANIMATION(TutorialAroundFingerAnimation, {100, 0}, {-200, 0}, 2.0f, Ease::InOutSine, LoopMode::Yoyo);
KORVU_POINTER_ANIMATION(TutorialFingerArrowAnimation, {0, 0}, {20, 0}, 1.5f, Ease::InOutSine, LoopMode::Yoyo);
KORVU_POINTER_ANIMATION(TutorialPowerPercentArrowAnimation, {0, 0}, {10, 0}, 1.0f, Ease::InOutSine, LoopMode::Yoyo);
KORVU_POINTER_ANIMATION(TutorialTipPointArrowAnimation, {0, 0}, {12, 0}, 1.0f, Ease::InOutSine, LoopMode::Yoyo);
KORVU_POINTER_ANIMATION(TutorialPreciseAimingFingerAnimation, {0, -100}, {0, 200}, 2.0f, Ease::InOutSine,
                        LoopMode::Restart);
KORVU_POINTER_ANIMATION(TutorialSetOffsetFingerAnimation, {0, 0}, {0, -200}, 3.0f, Ease::InOutSine, LoopMode::Restart);
KORVU_POINTER_ANIMATION(TutorialSetPowerFingerAnimation, {0, 0}, {0, -300}, 1.7f, Ease::InOutSine, LoopMode::Restart);
KORVU_POINTER_ANIMATION(TutorialSetTiltFingerAnimation, {0, 0}, {0, 300}, 2.0f, Ease::InOutSine, LoopMode::Restart);
KORVU_POINTER_ANIMATION(TutorialSetMasseOffsetFingerAnimation, {0, 0}, {-150, -200}, 2.0f, Ease::InOutSine,
                        LoopMode::Restart);
KORVU_POINTER_ANIMATION(TutorialFingerConfirmOffsetAnimation, {150, -150}, {0, 0}, 1.5f, Ease::OutSine,
                        LoopMode::Restart, 1.0f);
KORVU_POINTER_ANIMATION(TutorialFingerToOffsetModeAnimation, {-150, -150}, {0, 0}, 1.5f, Ease::OutSine,
                        LoopMode::Restart, 1.0f);
#undef KORVU_POINTER_ANIMATION

// Pops in once per activation: scale 0 -> 1.1 x in 0.5 s, -> 1 x in 0.3 s.
class TutorialScaleFingerAnimation : public Engine::Behaviour {
protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    glm::vec3 _rest{1.0f};
    Engine::Sequence _sequence;
};

// Info texts. The text is the object's own Text; `sequence()` is the running entrance.
class InfoTextAnimation : public Engine::Behaviour {
public:
    const Engine::Sequence& sequence() const { return _sequence; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Stop();
    void SetTextColour(const glm::vec4& c);
    // Appends the pop-in (scale 0 -> 1.1 in 0.5 s, -> 1 in 0.3 s).
    void AppendPopIn();
    void AppendFadeOut(float seconds);
    glm::vec3 _restScale{1.0f};
    glm::vec3 _restPosition{0.0f};
    glm::vec4 _ownColour{1.0f};
    Engine::Sequence _sequence;
};

// On activation: opaque white text popping in.
class TutorialInfoAnimController : public InfoTextAnimation {
protected:
    void OnEnable() override;
};
class SmallArrowInfoAnimation : public TutorialInfoAnimController {};

// The same pop-in; GetOff() fades the text out in 0.5 s after it.
class ShortInfoFirstGoalController : public TutorialInfoAnimController {
public:
    void GetOff();
};
class ShortInfoSelectCueballAnimController : public ShortInfoFirstGoalController {};

// Own colour, pop in, 1.5 s, fade out in 0.5 s.
class ShortInfoAnimController : public InfoTextAnimation {
protected:
    void OnEnable() override;
};

// Opaque white, slides down 50 units to its place in 0.8 s, 2 s, fades out in 0.5 s.
class HintInfoAnimController : public InfoTextAnimation {
protected:
    void OnEnable() override;
};

class GoalBallAnimationController : public Engine::Behaviour {
public:
    void PlayBall();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    glm::vec3 _rest{1.0f};
    Engine::Sequence _sequence;
};

class GoalHeartAnimationController : public Engine::Behaviour {
public:
    void PlayHeartDecrease();
    void PlayHeartIncrease();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Sequence Fresh();
    glm::vec3 _rest{1.0f};
    Engine::Sequence _sequence;
};

// Three child dots grow in turn, then shrink in turn, forever.
class WaitingDotsAnimationController : public Engine::Behaviour {
protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Sequence _sequence;
};

// The main menu's items pop in one after another; only the first entrance waits startDelay.
class MainMenuAnimationController : public Engine::Behaviour {
public:
    float startDelay = 0.3f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    std::vector<glm::vec3> _initialScales;
    std::vector<Engine::Sequence> _sequences;
    struct Faded {
        Engine::ObjectRef<Engine::Visual> visual;
        float alpha;
    };
    std::vector<Faded> _faded;
    float _opacity = 1.0f;
    Engine::Tween _fade;
};

// A camera rig along a path of points; position runs 0 -> 1 at `speed` per second, the rig's place
// along the path following `ease` of it. With `lookAt` the rig turns to that point as it goes.
class CameraCart : public Engine::Behaviour {
public:
    std::vector<glm::vec3> path;
    float speed = 0.25f;
    Engine::Ease ease = Engine::Ease::Linear;
    std::optional<glm::vec3> lookAt;
    float position() const { return _position; }
    void SetPosition(float p);

protected:
    void Update() override;

private:
    float _position = 0.0f;
};

// While in action every frame asks for 60 fps; at the end of the path 30 and out of action.
class CameraCartController : public Engine::Behaviour {
public:
    Engine::ObjectRef<CameraCart> _cart;
    bool _inAction = false;

protected:
    void Update() override;
};

}  // namespace Korvu::UIControllers::Controllers
