#pragma once
// Tweens: timed interpolation of float, vec2, vec3, vec4 (colour) and quaternion (slerp) values,
// advanced once per frame in the tweens phase.
//
//   Tweens::ScaleTo(t, glm::vec3(0.9f), 0.2f).WithEase(Ease::OutQuad);
//   Sequence s = Tweens::NewSequence();
//   s.Append(Tweens::LocalMoveTo(t, a, 0.3f)).Append(Tweens::ScaleTo(t, b, 0.3f))
//    .AppendCallback([] { ... });
//   s.OnComplete([] { ... });
//
// The default ease is Ease::OutQuad. A tween reads its start value when it starts (after its delay, or when its sequence reaches
// it). It belongs to a target (any address, the Transform for the transform helpers): killing the
// target kills it, and destroying a GameObject kills the tweens of the object, its transform and
// its components. A killed tween calls no completion. Handles stay safe after the tween ends.
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Easing.h"

namespace Korvu::Engine {

class Transform;

enum class LoopMode { Restart, Yoyo };

namespace detail {
struct TweenData;
}

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenData> data) : m_data(std::move(data)) {}

    bool valid() const { return static_cast<bool>(m_data); }
    bool isActive() const;    // not yet completed or killed
    bool isPlaying() const;   // active and not paused
    bool isComplete() const;  // ran to its end
    float elapsed() const;    // in its own timeline, delay excluded, loops included
    float duration() const;   // one loop; Sequence: its whole length
    int completedLoops() const;

    // Settings. Delay, loops and timing only affect a tween while it is not inside a sequence,
    // except the delay, which then shifts its slot.
    Tween& WithEase(Ease ease);
    Tween& WithDelay(float seconds);
    // `loops` plays in all, -1 forever; 0 or 1 plays once.
    Tween& WithLoops(int loops, LoopMode mode = LoopMode::Restart);
    Tween& WithTarget(const void* target);
    Tween& WithRealTime(bool ignoreTimeScale = true);  // advance by unscaled time
    Tween& WithRelative(bool relative = true);         // end value = start + given end
    Tween& WithFrom(float start);
    Tween& WithFrom(const glm::vec2& start);
    Tween& WithFrom(const glm::vec3& start);
    Tween& WithFrom(const glm::vec4& start);
    Tween& WithFrom(const glm::quat& start);

    // Callbacks replace earlier ones; pass nullptr to remove.
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);  // each finished loop
    bool hasOnComplete() const;
    const void* target() const;

    void Pause();
    void Play();
    void Restart();  // back to the start (values as first captured), delay included, playing
    // Ends the tween. With complete, jumps to its end first and calls its completion.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    friend bool operator==(const Tween& a, const Tween& b) { return a.m_data == b.m_data; }
    const std::shared_ptr<detail::TweenData>& data() const { return m_data; }

protected:
    std::shared_ptr<detail::TweenData> m_data;
};

// A timeline of tweens and callbacks. Tweens added to it stop being independent: the sequence
// plays them, and a sequence's loops replay the whole timeline.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::TweenData> data) : Tween(std::move(data)) {}

    Sequence& Append(Tween tween);                 // at the current end
    Sequence& Join(Tween tween);                   // at the start of the last appended one
    Sequence& Insert(float atTime, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);
};

class Tweens {
public:
    template <class V> using Getter = std::function<V()>;
    template <class V> using Setter = std::function<void(const V&)>;

    static Tween To(Getter<float> get, Setter<float> set, float end, float duration);
    static Tween To(Getter<glm::vec2> get, Setter<glm::vec2> set, const glm::vec2& end, float duration);
    static Tween To(Getter<glm::vec3> get, Setter<glm::vec3> set, const glm::vec3& end, float duration);
    static Tween To(Getter<glm::vec4> get, Setter<glm::vec4> set, const glm::vec4& end, float duration);
    static Tween To(Getter<glm::quat> get, Setter<glm::quat> set, const glm::quat& end, float duration);
    // Direct targets; the pointer is also the tween's target.
    static Tween To(float* value, float end, float duration);
    static Tween To(glm::vec2* value, const glm::vec2& end, float duration);
    static Tween To(glm::vec3* value, const glm::vec3& end, float duration);
    static Tween To(glm::vec4* value, const glm::vec4& end, float duration);
    static Tween To(glm::quat* value, const glm::quat& end, float duration);

    // Transform helpers, targeted at the transform.
    static Tween MoveTo(Transform& t, const glm::vec3& world, float duration);
    static Tween LocalMoveTo(Transform& t, const glm::vec3& local, float duration);
    static Tween LocalMoveXTo(Transform& t, float x, float duration);
    static Tween LocalMoveYTo(Transform& t, float y, float duration);
    static Tween ScaleTo(Transform& t, const glm::vec3& scale, float duration);
    static Tween ScaleTo(Transform& t, float uniformScale, float duration);
    static Tween RotateTo(Transform& t, const glm::quat& world, float duration);
    static Tween LocalRotateTo(Transform& t, const glm::quat& local, float duration);

    // Empty timeline; Append and friends fill it.
    static Sequence NewSequence();
    // Just a wait; useful inside sequences.
    static Tween Interval(float seconds);

    // By target: independent tweens whose target is `target`; Kill also ends every tween or
    // sequence that animates it inside a sequence. Return how many were affected.
    static int KillTarget(const void* target, bool complete = false);
    static int PauseTarget(const void* target);
    static int PlayTarget(const void* target);
    static int KillAll(bool complete = false);
    static int ActiveCount();
    static bool IsTweening(const void* target);

    // Frame loop: advances every playing tween by the frame's scaled or real time.
    static void Update(float deltaTime, float unscaledDeltaTime);
    static void Reset();  // drops every tween without callbacks
};

}  // namespace Korvu::Engine
