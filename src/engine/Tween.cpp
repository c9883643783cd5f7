/*
 * Runs timed changes of values, alone or nested in sequences. The factory functions put a new
 * tween in s_tweens, where Update steps it without a start call. Step uses up the delay and
 * Advance plays forward with callbacks, while Goto places a tween silently for rewinds and
 * backward loops. Both draw through Render, which for a sequence calls Advance or Goto on the
 * children. Pausing, killing or restarting through a child's handle acts on its outermost
 * sequence. Callbacks may kill or add tweens, so `killed` is checked again after them.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Transform.h"

namespace Korvu::Engine {

namespace detail {

// Hides the value type, so TweenData can hold a float, vector or quaternion tween through one
// pointer.
struct ValueBase {
    virtual ~ValueBase() = default;
    virtual void Capture() = 0;          // reads the start value (unless one was given)
    virtual void Apply(float eased) = 0;  // writes start + (end - start) * eased
};

template <class V>
struct ValueTween final : ValueBase {
    Tweens::Getter<V> get;
    Tweens::Setter<V> set;
    V start{};
    V end{};
    V givenEnd{};
    bool hasFrom = false;
    bool relative = false;

    void Capture() override {
        // Read when the tween first plays, not when it is made, so a tween later in a sequence
        // starts from what the earlier ones left.
        if (!hasFrom && get) start = get();
        if constexpr (std::is_same_v<V, glm::quat>)
            end = relative ? start * givenEnd : givenEnd;
        else
            end = relative ? start + givenEnd : givenEnd;
    }
    void Apply(float eased) override {
        if (!set) return;
        // The ends are written exactly, so a finished tween leaves the very value it was given.
        if (eased == 1.0f) return set(end);
        if (eased == 0.0f) return set(start);
        if constexpr (std::is_same_v<V, glm::quat>)
            set(glm::normalize(glm::slerp(start, end, eased)));
        else
            set(start + (end - start) * eased);
    }
};

enum class TweenKind { Value, Interval, Sequence };

struct SequenceItem {
    std::shared_ptr<TweenData> tween;  // or
    std::function<void()> callback;
    double at = 0.0;
};

struct TweenData : std::enable_shared_from_this<TweenData> {
    TweenKind kind = TweenKind::Value;
    // Settings
    Ease ease = Ease::OutQuad;
    float delay = 0.0f;
    float duration = 0.0f;
    // -1 means endless; WithLoops keeps other values at 1 or more.
    int loops = 1;
    LoopMode loopMode = LoopMode::Restart;
    bool realTime = false;
    const void* target = nullptr;
    std::function<void()> onComplete, onUpdate, onStepComplete;
    std::unique_ptr<ValueBase> value;
    // Sequence
    std::vector<SequenceItem> items;
    double lastAppendAt = 0.0;
    // -1 lies before any item, so a callback at 0 still satisfies cursor < at.
    double cursor = -1.0;  // last rendered time of the current loop, for callbacks
    // State
    bool started = false;
    bool complete = false;
    bool killed = false;
    bool paused = false;
    bool inList = false;
    // Weak, because the sequence already owns its children and a strong link back would keep both
    // alive for good.
    std::weak_ptr<TweenData> parent;  // the sequence holding it
    float delayElapsed = 0.0f;
    double position = 0.0;  // own timeline, loops included, delay excluded
    int completedLoops = 0;
};

}  // namespace detail

using detail::TweenData;
using detail::TweenKind;

namespace {

// Example: a 1 second tween at 0.9999995 counts as finished instead of waiting another frame.
constexpr double kEndTolerance = 1e-6;  // summed frame times reach an end they should reach

std::vector<std::shared_ptr<TweenData>> s_tweens;  // independent tweens, in creation order

double OneLoop(const TweenData& d);

double TotalOf(const TweenData& d) {
    const double one = OneLoop(d);
    if (d.loops < 0) return std::numeric_limits<double>::infinity();
    return one * std::max(1, d.loops);
}

// Inside a sequence a tween with endless loops plays once.
double SlotLength(const TweenData& d) {
    return d.delay + (d.loops < 0 ? OneLoop(d) : TotalOf(d));
}

double OneLoop(const TweenData& d) {
    if (d.kind != TweenKind::Sequence) return d.duration;
    double end = 0.0;
    for (auto& item : d.items)
        end = std::max(end, item.at + (item.tween ? SlotLength(*item.tween) : 0.0));
    return end;
}

// While a sequence runs, the update holds it; a child whose sequence is gone stands alone.
TweenData& RootOf(TweenData& d) {
    TweenData* r = &d;
    while (auto p = r->parent.lock()) r = p.get();
    return *r;
}

void MarkKilled(TweenData& d) {
    d.killed = true;
    for (auto& item : d.items)
        if (item.tween) MarkKilled(*item.tween);
}

// Looks inside nested sequences too. Two null targets would match, so callers rule out null first.
bool Animates(const TweenData& d, const void* target) {
    if (d.target == target) return true;
    for (auto& item : d.items)
        if (item.tween && Animates(*item.tween, target)) return true;
    return false;
}

// Captures once in a tween's life; Restart keeps `started`, so a replay runs from the first start
// value again.
void Begin(TweenData& d) {
    if (d.started) return;
    d.started = true;
    if (d.value) d.value->Capture();
}

void Goto(TweenData& d, double pos);
void Advance(TweenData& d, double pos);

void RenderValue(TweenData& d, double local, double one) {
    if (!d.value) return;
    const float t = static_cast<float>(std::clamp(local, 0.0, one));
    d.value->Apply(Easing::Evaluate(d.ease, t, 0.0f, 1.0f, static_cast<float>(one)));
}

void RenderSequence(TweenData& seq, double t, bool backwards, bool callbacks) {
    // Forward, items run in the order they were added. A child not yet reached is left alone, so
    // that it does not capture its start value early.
    if (!backwards) {
        for (auto& item : seq.items) {
            if (seq.killed) return;
            if (item.callback) {
                // Example: with cursor 0.48 and t 0.52 a callback at 0.5 runs; the next frame
                // begins from cursor 0.52 and passes it by.
                if (callbacks && seq.cursor < item.at && item.at <= t + kEndTolerance) item.callback();
                continue;
            }
            TweenData& child = *item.tween;
            const double childStart = item.at + child.delay;
            if (!child.started && t + kEndTolerance < childStart) continue;
            const double slot = child.loops < 0 ? OneLoop(child) : TotalOf(child);
            // childStart already includes the delay, so `pos` is on the child's own timeline. A
            // child starting at 1 with length 2 is at 0.5 when t is 1.5, and stays at 2 once t
            // passes 3.
            const double pos = std::clamp(t - childStart, 0.0, slot);
            if (callbacks)
                Advance(child, pos);
            else
                Goto(child, pos);
        }
    } else {
        // Last first, so that of two tweens on one value the earlier one writes last. Say A goes
        // from 0 to 1 and then B from 1 to 2, both linear: halfway back through A, B writes 1 and
        // then A writes 0.5, where the other order would leave 1. Goto keeps the children's
        // callbacks silent on the way back.
        for (auto it = seq.items.rbegin(); it != seq.items.rend(); ++it) {
            if (seq.killed) return;
            if (!it->tween || !it->tween->started) continue;
            TweenData& child = *it->tween;
            const double slot = child.loops < 0 ? OneLoop(child) : TotalOf(child);
            Goto(child, std::clamp(t - (it->at + child.delay), 0.0, slot));
        }
    }
    seq.cursor = t;
}

// Draws loop `loop` at local time `local` (0..one).
void Render(TweenData& d, double local, int loop, bool callbacks) {
    const double one = OneLoop(d);
    // Odd loops of a yoyo run backwards: with a length of 2, local 0.5 of loop 1 draws t = 1.5. An
    // Interval draws nothing and just takes up time.
    const bool backwards = d.loopMode == LoopMode::Yoyo && (loop % 2) == 1;
    const double t = backwards ? one - local : local;
    if (d.kind == TweenKind::Value)
        RenderValue(d, t, one);
    else if (d.kind == TweenKind::Sequence)
        RenderSequence(d, t, backwards, callbacks && !backwards);
}

// A restarted loop of a sequence puts every child back to its start, last first.
void RewindChildren(TweenData& seq) {
    // Goto also clears `complete` on a child that has a length; otherwise Advance would return at
    // once in the next loop. The cursor reset lets callbacks run again.
    for (auto it = seq.items.rbegin(); it != seq.items.rend(); ++it)
        if (it->tween && it->tween->started) Goto(*it->tween, 0.0);
    seq.cursor = -1.0;
}

int LoopCount(const TweenData& d) { return d.loops < 0 ? INT_MAX : std::max(1, d.loops); }

// Places a tween at `pos` without callbacks (rewinds, yoyo returns, restarts).
void Goto(TweenData& d, double pos) {
    Begin(d);
    const double one = OneLoop(d);
    if (one <= 0.0) {
        Render(d, 0.0, 0, false);
        return;
    }
    const int total = LoopCount(d);
    int loop = static_cast<int>(std::floor(pos / one));
    // Keeps the very end in the last loop: length 2, 3 loops and pos 6 give floor 3, clamped to
    // loop 2 with local 2, so completedLoops becomes 3 and the tween is complete. At pos 3 it is
    // loop 1 with local 1.
    loop = std::clamp(loop, 0, total - 1);
    double local = std::clamp(pos - loop * one, 0.0, one);
    if (d.kind == TweenKind::Sequence && d.loopMode == LoopMode::Restart) d.cursor = -1.0;
    Render(d, local, loop, false);
    d.position = pos;
    d.completedLoops = loop + (local + kEndTolerance >= one && loop == total - 1 ? 1 : 0);
    d.complete = d.completedLoops >= total;
    if (d.kind == TweenKind::Sequence) d.cursor = d.loopMode == LoopMode::Yoyo && loop % 2 ? -1.0 : local;
}

// Plays a tween forward to `pos`, with loop, update and completion callbacks.
void Advance(TweenData& d, double pos) {
    if (d.complete || d.killed) return;
    Begin(d);
    TweenData& root = RootOf(d);
    const double one = OneLoop(d);
    const int total = LoopCount(d);
    // A zero-length tween finishes in one call, even with endless loops, since the loop below
    // could make no progress through it. onStepComplete is not called here.
    if (one <= 0.0) {
        Render(d, 0.0, 0, true);
        if (root.killed) return;
        d.completedLoops = total == INT_MAX ? 1 : total;
        d.complete = true;
    } else {
        // One long frame can finish several loops, and each is drawn at its end and reported. From
        // the start with a length of 0.5 and at least 3 loops, pos 1.2 ends loops 0 and 1, runs
        // onStepComplete twice and draws loop 2 at 0.2.
        while (!root.killed) {
            const double loopStart = static_cast<double>(d.completedLoops) * one;
            if (pos + kEndTolerance < loopStart + one) {
                Render(d, pos - loopStart, d.completedLoops, true);
                break;
            }
            Render(d, one, d.completedLoops, true);
            // Drawing a sequence can run a callback that kills it, and then nothing more may be
            // reported.
            if (root.killed) return;
            ++d.completedLoops;
            if (d.onStepComplete) d.onStepComplete();
            if (d.completedLoops >= total) {
                d.complete = true;
                break;
            }
            if (d.kind == TweenKind::Sequence) {
                if (d.loopMode == LoopMode::Restart) RewindChildren(d);
                else d.cursor = -1.0;
            }
        }
        if (root.killed) return;
        d.position = d.complete ? static_cast<double>(total) * one : pos;
    }
    // onUpdate comes before onComplete and may itself kill, hence another check. `complete` is
    // already set when onComplete runs, so that callback can call Restart.
    if (d.onUpdate) d.onUpdate();
    if (d.complete && !root.killed && d.onComplete) d.onComplete();
}

void Step(TweenData& d, float dt) {
    // The part of a frame left over after the delay is played at once: delay 0.5, elapsed 0.48 and
    // dt 0.05 leave 0.03 for Advance. Setting delayElapsed to the delay makes later frames skip
    // this block.
    if (d.delayElapsed < d.delay) {
        d.delayElapsed += dt;
        if (d.delayElapsed < d.delay) return;
        dt = d.delayElapsed - d.delay;
        d.delayElapsed = d.delay;
    }
    Advance(d, d.position + dt);
}

std::shared_ptr<TweenData> NewTween(TweenKind kind, float duration, const void* target) {
    auto d = std::make_shared<TweenData>();
    d->kind = kind;
    d->duration = duration < 0.0f ? 0.0f : duration;
    d->target = target;
    // The list shares ownership, so a tween plays on when the caller drops its handle.
    d->inList = true;
    s_tweens.push_back(d);
    return d;
}

template <class V>
Tween MakeValue(Tweens::Getter<V> get, Tweens::Setter<V> set, const V& end, float duration,
                const void* target) {
    auto d = NewTween(TweenKind::Value, duration, target);
    auto v = std::make_unique<detail::ValueTween<V>>();
    v->get = std::move(get);
    v->set = std::move(set);
    v->givenEnd = end;
    d->value = std::move(v);
    return Tween(d);
}

template <class V>
Tween MakePointer(V* ptr, const V& end, float duration) {
    // Gives an empty handle, on which the settings calls do nothing. Otherwise the pointer is also
    // the target, and it must stay valid while the tween runs.
    if (!ptr) return Tween();
    return MakeValue<V>([ptr] { return *ptr; }, [ptr](const V& v) { *ptr = v; }, end, duration, ptr);
}

template <class V>
void SetFrom(TweenData* d, const V& start) {
    if (!d) return;
    auto* v = dynamic_cast<detail::ValueTween<V>*>(d->value.get());
    if (!v) {
        Debug::LogError("Tween start value of the wrong type ignored");
        return;
    }
    v->start = start;
    v->hasFrom = true;
    // Shown at once, even when a delay or an earlier sequence item still holds the tween back.
    if (v->set) v->set(start);
}

bool Active(const TweenData& d) { return !d.killed && !d.complete; }

void KillData(TweenData& d, bool complete) {
    TweenData& root = RootOf(d);
    if (!Active(root)) return;
    if (complete) {
        // TotalOf is infinite for endless loops, so the tween is placed at the end of its first
        // loop, which runs forward even in a yoyo.
        if (root.loops < 0) {
            Begin(root);
            Render(root, OneLoop(root), 0, true);
            if (!root.killed) {
                root.complete = true;
                if (root.onComplete) root.onComplete();
            }
        } else {
            Advance(root, TotalOf(root));
        }
    }
    // Marked killed even when it has just completed, so Restart refuses it from now on.
    MarkKilled(root);
}

}  // namespace

// ---- Tween handle ----

bool Tween::isActive() const { return m_data && Active(RootOf(*m_data)) && Active(*m_data); }
bool Tween::isPlaying() const { return isActive() && !RootOf(*m_data).paused; }
bool Tween::isComplete() const { return m_data && m_data->complete; }
float Tween::elapsed() const { return m_data ? static_cast<float>(m_data->position) : 0.0f; }
float Tween::duration() const { return m_data ? static_cast<float>(OneLoop(*m_data)) : 0.0f; }
int Tween::completedLoops() const { return m_data ? m_data->completedLoops : 0; }

Tween& Tween::WithEase(Ease ease) {
    if (m_data) m_data->ease = ease;
    return *this;
}
Tween& Tween::WithDelay(float seconds) {
    if (m_data) m_data->delay = seconds < 0.0f ? 0.0f : seconds;
    return *this;
}
Tween& Tween::WithLoops(int loops, LoopMode mode) {
    if (m_data) {
        m_data->loops = loops < 0 ? -1 : std::max(1, loops);
        m_data->loopMode = mode;
    }
    return *this;
}
Tween& Tween::WithTarget(const void* target) {
    if (m_data) m_data->target = target;
    return *this;
}
Tween& Tween::WithRealTime(bool ignoreTimeScale) {
    // Update reads this from listed tweens, so inside a sequence the outermost sequence's setting
    // decides.
    if (m_data) m_data->realTime = ignoreTimeScale;
    return *this;
}
Tween& Tween::WithRelative(bool relative) {
    if (m_data && m_data->value) {
        // At most one cast matches the stored type. The flag is read in Capture, so it has no
        // effect once the tween has started.
        if (auto* v = dynamic_cast<detail::ValueTween<float>*>(m_data->value.get())) v->relative = relative;
        if (auto* v = dynamic_cast<detail::ValueTween<glm::vec2>*>(m_data->value.get())) v->relative = relative;
        if (auto* v = dynamic_cast<detail::ValueTween<glm::vec3>*>(m_data->value.get())) v->relative = relative;
        if (auto* v = dynamic_cast<detail::ValueTween<glm::vec4>*>(m_data->value.get())) v->relative = relative;
        if (auto* v = dynamic_cast<detail::ValueTween<glm::quat>*>(m_data->value.get())) v->relative = relative;
    }
    return *this;
}
Tween& Tween::WithFrom(float start) {
    SetFrom(m_data.get(), start);
    return *this;
}
Tween& Tween::WithFrom(const glm::vec2& start) {
    SetFrom(m_data.get(), start);
    return *this;
}
Tween& Tween::WithFrom(const glm::vec3& start) {
    SetFrom(m_data.get(), start);
    return *this;
}
Tween& Tween::WithFrom(const glm::vec4& start) {
    SetFrom(m_data.get(), start);
    return *this;
}
Tween& Tween::WithFrom(const glm::quat& start) {
    SetFrom(m_data.get(), start);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (m_data) m_data->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (m_data) m_data->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (m_data) m_data->onStepComplete = std::move(fn);
    return *this;
}
bool Tween::hasOnComplete() const { return m_data && static_cast<bool>(m_data->onComplete); }
const void* Tween::target() const { return m_data ? m_data->target : nullptr; }

void Tween::Pause() {
    if (m_data) RootOf(*m_data).paused = true;
}
void Tween::Play() {
    if (m_data) RootOf(*m_data).paused = false;
}

void Tween::Restart() {
    if (!m_data) return;
    TweenData& d = RootOf(*m_data);
    if (d.killed) return;
    // Writes the start values back without callbacks. A tween that has not started is skipped, so
    // it still captures its start when it first plays.
    if (d.started) Goto(d, 0.0);
    d.position = 0.0;
    d.completedLoops = 0;
    d.complete = false;
    d.paused = false;
    d.delayElapsed = 0.0f;
    d.cursor = -1.0;
    // A tween restarted before the update sweeps it is still listed and must not be added again,
    // or it would be stepped twice a frame.
    if (!d.inList) {
        d.inList = true;
        s_tweens.push_back(d.shared_from_this());
    }
}

void Tween::Kill(bool complete) {
    if (m_data) KillData(*m_data, complete);
}

// ---- Sequence ----

namespace {
bool Adopt(TweenData& seq, const std::shared_ptr<TweenData>& child) {
    if (!child) return false;
    if (child.get() == &seq || !child->parent.expired() || Animates(*child, &seq) || !Active(*child)) {
        Debug::LogError("A tween can join one sequence once, and not itself");
        return false;
    }
    child->parent = seq.weak_from_this();
    // Pausing works through the outermost sequence, so a pause set earlier on the child is dropped
    // here.
    child->paused = false;
    child->inList = false;  // dropped from the independent list at the next update
    return true;
}
}  // namespace

Sequence& Sequence::Append(Tween tween) {
    if (m_data && Adopt(*m_data, tween.data())) {
        // Taken before the push, and equal to the latest end so far: after Append of 1 second and
        // Join of 3, the next Append starts at 3. Set a tween's delay and loops before adding it,
        // since the places of later items are fixed from its length at that time.
        const double at = OneLoop(*m_data);
        m_data->lastAppendAt = at;
        m_data->items.push_back({tween.data(), nullptr, at});
    }
    return *this;
}
Sequence& Sequence::Join(Tween tween) {
    // Starts with the last appended tween, or at 0 when nothing was appended; Insert does not
    // change that point.
    if (m_data && Adopt(*m_data, tween.data()))
        m_data->items.push_back({tween.data(), nullptr, m_data->lastAppendAt});
    return *this;
}
Sequence& Sequence::Insert(float atTime, Tween tween) {
    if (m_data && Adopt(*m_data, tween.data()))
        m_data->items.push_back({tween.data(), nullptr, std::max(0.0, static_cast<double>(atTime))});
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (m_data) Append(Tweens::Interval(seconds));
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (m_data && fn) m_data->items.push_back({nullptr, std::move(fn), OneLoop(*m_data)});
    return *this;
}
// A time past the current end makes the sequence longer, and a negative one becomes 0.
Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    if (m_data && fn)
        m_data->items.push_back({nullptr, std::move(fn), std::max(0.0, static_cast<double>(atTime))});
    return *this;
}

// ---- Tweens ----

Tween Tweens::To(Getter<float> get, Setter<float> set, float end, float duration) {
    return MakeValue<float>(std::move(get), std::move(set), end, duration, nullptr);
}
Tween Tweens::To(Getter<glm::vec2> get, Setter<glm::vec2> set, const glm::vec2& end, float duration) {
    return MakeValue<glm::vec2>(std::move(get), std::move(set), end, duration, nullptr);
}
Tween Tweens::To(Getter<glm::vec3> get, Setter<glm::vec3> set, const glm::vec3& end, float duration) {
    return MakeValue<glm::vec3>(std::move(get), std::move(set), end, duration, nullptr);
}
Tween Tweens::To(Getter<glm::vec4> get, Setter<glm::vec4> set, const glm::vec4& end, float duration) {
    return MakeValue<glm::vec4>(std::move(get), std::move(set), end, duration, nullptr);
}
Tween Tweens::To(Getter<glm::quat> get, Setter<glm::quat> set, const glm::quat& end, float duration) {
    return MakeValue<glm::quat>(std::move(get), std::move(set), end, duration, nullptr);
}
Tween Tweens::To(float* value, float end, float duration) { return MakePointer(value, end, duration); }
Tween Tweens::To(glm::vec2* value, const glm::vec2& end, float duration) {
    return MakePointer(value, end, duration);
}
Tween Tweens::To(glm::vec3* value, const glm::vec3& end, float duration) {
    return MakePointer(value, end, duration);
}
Tween Tweens::To(glm::vec4* value, const glm::vec4& end, float duration) {
    return MakePointer(value, end, duration);
}
Tween Tweens::To(glm::quat* value, const glm::quat& end, float duration) {
    return MakePointer(value, end, duration);
}

Tween Tweens::MoveTo(Transform& t, const glm::vec3& world, float duration) {
    // The Transform is held by plain pointer and is the target as well, so kill by that target
    // before it is destroyed. World positions are converted at each step, so the path holds under
    // a moving parent.
    Transform* p = &t;
    return MakeValue<glm::vec3>([p] { return p->position(); },
                                [p](const glm::vec3& v) { p->setPosition(v); }, world, duration, p);
}
Tween Tweens::LocalMoveTo(Transform& t, const glm::vec3& local, float duration) {
    Transform* p = &t;
    return MakeValue<glm::vec3>([p] { return p->localPosition(); },
                                [p](const glm::vec3& v) { p->setLocalPosition(v); }, local, duration, p);
}
Tween Tweens::LocalMoveXTo(Transform& t, float x, float duration) {
    Transform* p = &t;
    return MakeValue<float>([p] { return p->localPosition().x; },
                            [p](const float& v) {
                                // Reads the position afresh and changes x alone, so separate x and
                                // y tweens can run on one Transform together.
                                glm::vec3 lp = p->localPosition();
                                lp.x = v;
                                p->setLocalPosition(lp);
                            },
                            x, duration, p);
}
Tween Tweens::LocalMoveYTo(Transform& t, float y, float duration) {
    Transform* p = &t;
    return MakeValue<float>([p] { return p->localPosition().y; },
                            [p](const float& v) {
                                glm::vec3 lp = p->localPosition();
                                lp.y = v;
                                p->setLocalPosition(lp);
                            },
                            y, duration, p);
}
Tween Tweens::ScaleTo(Transform& t, const glm::vec3& scale, float duration) {
    Transform* p = &t;
    return MakeValue<glm::vec3>([p] { return p->localScale(); },
                                [p](const glm::vec3& v) { p->setLocalScale(v); }, scale, duration, p);
}
Tween Tweens::ScaleTo(Transform& t, float uniformScale, float duration) {
    return ScaleTo(t, glm::vec3(uniformScale), duration);
}
Tween Tweens::RotateTo(Transform& t, const glm::quat& world, float duration) {
    Transform* p = &t;
    return MakeValue<glm::quat>([p] { return p->rotation(); },
                                [p](const glm::quat& v) { p->setRotation(v); }, world, duration, p);
}
Tween Tweens::LocalRotateTo(Transform& t, const glm::quat& local, float duration) {
    Transform* p = &t;
    return MakeValue<glm::quat>([p] { return p->localRotation(); },
                                [p](const glm::quat& v) { p->setLocalRotation(v); }, local, duration, p);
}

// An empty sequence has no length and completes as soon as it is played, so add its items before
// the next update.
Sequence Tweens::NewSequence() { return Sequence(NewTween(TweenKind::Sequence, 0.0f, nullptr)); }

Tween Tweens::Interval(float seconds) { return Tween(NewTween(TweenKind::Interval, seconds, nullptr)); }

// A match inside a sequence kills all of it and counts as one.
int Tweens::KillTarget(const void* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // By index, holding each tween: a completing kill runs callbacks that may add tweens.
    for (size_t i = 0; i < s_tweens.size(); ++i) {
        if (!s_tweens[i]->inList || !Active(*s_tweens[i]) || !Animates(*s_tweens[i], target)) continue;
        std::shared_ptr<TweenData> d = s_tweens[i];
        KillData(*d, complete);
        ++n;
    }
    return n;
}

// Compares the outer tween's own target, without looking at children as KillTarget does; null
// matches nothing.
int Tweens::PauseTarget(const void* target) {
    int n = 0;
    for (auto& d : s_tweens)
        if (d->inList && Active(*d) && d->target == target && target) {
            d->paused = true;
            ++n;
        }
    return n;
}

int Tweens::PlayTarget(const void* target) {
    int n = 0;
    for (auto& d : s_tweens)
        if (d->inList && Active(*d) && d->target == target && target) {
            d->paused = false;
            ++n;
        }
    return n;
}

int Tweens::KillAll(bool complete) {
    // Works on a copy, so tweens that completion callbacks add are left running.
    auto all = s_tweens;
    int n = 0;
    for (auto& d : all)
        if (d->inList && Active(*d)) {
            KillData(*d, complete);
            ++n;
        }
    return n;
}

int Tweens::ActiveCount() {
    int n = 0;
    for (auto& d : s_tweens) n += (d->inList && Active(*d)) ? 1 : 0;
    return n;
}

bool Tweens::IsTweening(const void* target) {
    for (auto& d : s_tweens)
        if (d->inList && Active(*d) && target && Animates(*d, target)) return true;
    return false;
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
    // Tweens made by callbacks of this update start with the next one.
    const size_t n = s_tweens.size();
    for (size_t i = 0; i < n; ++i) {
        // Held by its own pointer, since a callback may add tweens and make the vector reallocate.
        std::shared_ptr<TweenData> d = s_tweens[i];
        if (!d->inList || !Active(*d) || d->paused) continue;
        Step(*d, d->realTime ? unscaledDeltaTime : deltaTime);
    }
    // Finished tweens are dropped after the stepping, so that this does not shift indexes in the
    // loop above. Clearing inList tells Restart to add the tween again.
    std::erase_if(s_tweens, [](const std::shared_ptr<TweenData>& d) {
        const bool keep = d->inList && Active(*d);
        if (!keep) d->inList = false;
        return !keep;
    });
}

void Tweens::Reset() {
    // Drops the listed tweens without writing end values or running callbacks; handles to them
    // then read as inactive.
    for (auto& d : s_tweens) {
        d->killed = true;
        d->inList = false;
    }
    s_tweens.clear();
}

}  // namespace Korvu::Engine
