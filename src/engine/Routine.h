#pragma once
// Routines: C++20 coroutines resumed once per frame by the engine, on the main thread.
//
//   Routine Blink(Light* l) { while (true) { l->Toggle(); co_await Seconds{0.5f}; } }
//   RoutineHandle h = behaviour->StartRoutine(Blink(light));
//
// A routine runs synchronously until its first co_await when started. Awaitables: NextFrame{},
// Seconds{s} (scaled time), RealSeconds{s}, WaitUntil{pred}, WaitWhile{pred}, a RoutineHandle
// (until that routine ends or is stopped) and a Routine value (runs nested, inline).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace Korvu::Engine {

class Behaviour;
class Routine;

namespace detail {

enum class RoutineWait { None, NextFrame, ScaledTime, RealTime, Other, Until, While };

struct RoutineState {
    uint64_t id = 0;
    std::coroutine_handle<> root;     // owned; destroyed when the routine ends or stops
    std::coroutine_handle<> current;  // innermost frame to resume
    Behaviour* owner = nullptr;
    RoutineWait wait = RoutineWait::None;
    int resumeFrame = 0;
    double until = 0.0;
    std::shared_ptr<RoutineState> other;
    std::function<bool()> predicate;
    bool finished = false;  // ran to its end or was stopped
    bool running = false;   // inside resume(); frame destruction waits until it returns

    ~RoutineState();
};

}  // namespace detail

// The coroutine type. Owns its frame until started or awaited.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;  // the awaiting routine, when nested
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }
    bool valid() const { return static_cast<bool>(m_handle); }
    Handle release() { return std::exchange(m_handle, {}); }

    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
        ~NestedAwaiter() {
            if (child) child.destroy();
        }
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{release()}; }

private:
    explicit Routine(Handle h) : m_handle(h) {}
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

// Weak view of a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> s) : m_state(std::move(s)) {}
    bool valid() const { return static_cast<bool>(m_state); }
    bool isRunning() const { return m_state && !m_state->finished; }
    bool isDone() const { return !m_state || m_state->finished; }
    uint64_t id() const { return m_state ? m_state->id : 0; }
    explicit operator bool() const { return isRunning(); }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
        return a.m_state == b.m_state;
    }

    // co_await handle: resumes the awaiting routine once this one has finished.
    bool await_ready() const noexcept { return isDone(); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}

    const std::shared_ptr<detail::RoutineState>& state() const { return m_state; }

private:
    std::shared_ptr<detail::RoutineState> m_state;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the scaled time has advanced by `seconds` (resumes in the first frame at or past it).
struct Seconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Same, in real (unscaled) time.
struct RealSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Checked once per frame in the routine phase; true at the await continues at once.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || !predicate(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// The routine scheduler. Behaviour::StartRoutine is the usual entry; `owner` null makes a routine
// that only stops by itself, through its handle or at reset.
class Routines {
public:
    static RoutineHandle Start(Routine routine, Behaviour* owner = nullptr);
    static void Stop(const RoutineHandle& handle);
    static void StopAll(const Behaviour* owner);
    static int RunningCount();
    static int RunningCount(const Behaviour* owner);

    // Frame loop: resumes every routine whose wait is over, in start order.
    static void ResumeAll();
    static void Reset();  // stops everything
};

}  // namespace Korvu::Engine
