/*
 * Runs coroutines as cooperative routines. Start moves the frame into a shared state, lists it and
 * runs it at once to its first suspension, where an awaiter records in that state what to wait
 * for. ResumeAll checks the recorded waits, steps the routines whose wait is over and prunes
 * finished ones. When a routine runs to its end, those waiting on it continue in the same call;
 * when it is stopped from outside, they continue through ResumeAll.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <exception>
#include <vector>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Time.h"

namespace Korvu::Engine {

namespace {

// Resumes at the first frame whose clock is at or past the wait's end; the tolerance absorbs the
// rounding of summed frame times (60 frames of 1/60 s make one second).
constexpr double kTimeTolerance = 1e-6;

uint64_t s_nextRoutineId = 0;
std::vector<std::shared_ptr<detail::RoutineState>> s_routines;  // in start order

detail::RoutineState& StateOf(Routine::Handle h) { return *h.promise().state; }

// Clears both handles before destroying, since destructors in the frame may call back in and must
// not find the frame again.
void DestroyFrame(detail::RoutineState& s) {
    if (s.root) {
        std::coroutine_handle<> root = s.root;
        s.root = {};
        s.current = {};
        root.destroy();  // also destroys nested frames held by the awaiters
    }
}

// A coroutine that is executing cannot be destroyed, so a routine that stops itself is only marked
// here, and Step frees its frame once resume() returns.
void Finish(detail::RoutineState& s) {
    s.finished = true;
    s.other.reset();
    s.predicate = nullptr;
    if (!s.running) DestroyFrame(s);
}

bool WaitOver(const detail::RoutineState& s) {
    switch (s.wait) {
        case detail::RoutineWait::None: return true;
        case detail::RoutineWait::NextFrame: return Time::frameCount() >= s.resumeFrame;
        case detail::RoutineWait::ScaledTime: return Time::timeAsDouble() + kTimeTolerance >= s.until;
        case detail::RoutineWait::RealTime: return Time::realtimeAsDouble() + kTimeTolerance >= s.until;
        case detail::RoutineWait::Other: return !s.other || s.other->finished;
        case detail::RoutineWait::Until: return !s.predicate || s.predicate();
        case detail::RoutineWait::While: return !s.predicate || !s.predicate();
    }
    return true;
}

// Runs the routine until its next suspension; finishes it if it ran to its end.
void Step(const std::shared_ptr<detail::RoutineState>& keep) {
    detail::RoutineState& s = *keep;
    if (s.finished || !s.current) return;
    // The old wait is cleared before resuming, because the next awaiter records a new one during
    // resume().
    s.wait = detail::RoutineWait::None;
    s.other.reset();
    s.predicate = nullptr;
    s.running = true;
    s.current.resume();
    s.running = false;
    if (s.finished) {
        DestroyFrame(s);  // stopped while it ran
    } else if (s.root.done()) {
        Finish(s);
    }
}

// Routines waiting on one that just ended continue at once, in start order.
void ResumeWaitersOf(const detail::RoutineState* ended) {
    // By index, with a copied pointer: Step may start routines, and the growing vector would
    // invalidate iterators and references.
    for (size_t i = 0; i < s_routines.size(); ++i) {
        auto s = s_routines[i];
        if (!s->finished && !s->running && s->wait == detail::RoutineWait::Other &&
            s->other.get() == ended) {
            Step(s);
            if (s->finished) ResumeWaitersOf(s.get());
        }
    }
}

void Prune() {
    // Erasing shifts the list, so ResumeAll does it last; Finish leaves the entry in place because
    // an index loop such as StopAll's may be under way.
    std::erase_if(s_routines, [](const auto& s) { return s->finished; });
}

}  // namespace

namespace detail {
RoutineState::~RoutineState() {
    if (root) {
        std::coroutine_handle<> r = root;
        root = {};
        r.destroy();
    }
}
}  // namespace detail

// A nested routine makes its parent current again and hands control straight to it; a root has no
// continuation, so control returns to Step, which then sees done().
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.state) p.state->current = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() const {
    // Rethrows to learn the type; swallowing the exception lets the coroutine reach its final
    // suspension instead of throwing out of resume().
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(fmt::format("Routine ended by an exception: {}", e.what()));
    } catch (...) {
        Debug::LogError("Routine ended by an unknown exception");
    }
}

// The child shares the parent's state and becomes current, so when it waits two seconds, the next
// Step resumes the child directly, while root stays unchanged.
std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    detail::RoutineState* s = parent.promise().state;
    child.promise().state = s;
    child.promise().continuation = parent;
    if (s) s->current = child;
    return child;
}

void RoutineHandle::await_suspend(Routine::Handle h) const noexcept {
    auto& s = StateOf(h);
    s.wait = detail::RoutineWait::Other;
    s.other = m_state;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& s = StateOf(h);
    s.wait = detail::RoutineWait::NextFrame;
    // Awaited in frame 10, this ends in frame 11, even if ResumeAll has yet to run in frame 10.
    s.resumeFrame = Time::frameCount() + 1;
}

void Seconds::await_suspend(Routine::Handle h) const noexcept {
    auto& s = StateOf(h);
    s.wait = detail::RoutineWait::ScaledTime;
    s.until = Time::timeAsDouble() + static_cast<double>(seconds);
}

void RealSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& s = StateOf(h);
    s.wait = detail::RoutineWait::RealTime;
    s.until = Time::realtimeAsDouble() + static_cast<double>(seconds);
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    auto& s = StateOf(h);
    s.wait = detail::RoutineWait::Until;
    s.predicate = predicate;
}

void WaitWhile::await_suspend(Routine::Handle h) noexcept {
    auto& s = StateOf(h);
    s.wait = detail::RoutineWait::While;
    s.predicate = predicate;
}

RoutineHandle Routines::Start(Routine routine, Behaviour* owner) {
    if (!routine.valid()) return {};
    auto state = std::make_shared<detail::RoutineState>();
    state->id = ++s_nextRoutineId;
    state->owner = owner;
    Routine::Handle h = routine.release();
    h.promise().state = state.get();
    state->root = h;
    state->current = h;
    s_routines.push_back(state);
    Step(state);
    if (state->finished) ResumeWaitersOf(state.get());
    return RoutineHandle(state);
}

void Routines::Stop(const RoutineHandle& handle) {
    if (handle.state() && !handle.state()->finished) Finish(*handle.state());
}

void Routines::StopAll(const Behaviour* owner) {
    if (!owner) return;
    // By index, holding each state: destroying a frame runs destructors that may start routines.
    for (size_t i = 0; i < s_routines.size(); ++i) {
        if (s_routines[i]->owner != owner || s_routines[i]->finished) continue;
        std::shared_ptr<detail::RoutineState> s = s_routines[i];
        Finish(*s);
    }
}

int Routines::RunningCount() {
    return static_cast<int>(std::count_if(s_routines.begin(), s_routines.end(),
                                          [](const auto& s) { return !s->finished; }));
}

int Routines::RunningCount(const Behaviour* owner) {
    return static_cast<int>(std::count_if(s_routines.begin(), s_routines.end(), [owner](const auto& s) {
        return !s->finished && s->owner == owner;
    }));
}

void Routines::ResumeAll() {
    // Only routines present when the phase starts; new ones wait for the next frame.
    auto batch = s_routines;
    for (auto& s : batch) {
        // Tested at each turn, since an earlier routine in the batch may have stopped or resumed
        // this one.
        if (s->finished || s->running || !WaitOver(*s)) continue;
        Step(s);
        if (s->finished) ResumeWaitersOf(s.get());
    }
    Prune();
}

void Routines::Reset() {
    // The list is emptied first, so a routine started by a destructor during the loop lands in the
    // new list.
    auto all = std::move(s_routines);
    s_routines.clear();
    for (auto& s : all)
        if (!s->finished) Finish(*s);
}

}  // namespace Korvu::Engine
