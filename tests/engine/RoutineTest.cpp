/*
 * Runs coroutine routines on a test backend and checks when they resume, stop and free their
 * frames. A test starts a routine on a host component, steps frames with the backend, and reads
 * plain ints that the routine wrote through pointers. StartRoutine runs the body at once up to its
 * first wait, and later parts run inside RunFrames. Expected frame numbers count from the start of
 * the test, at 60 frames to the second. The ints are locals of the test, so they must outlive the
 * routines that hold their addresses.
 */
#include "EngineFixture.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace Korvu::Engine::Testing {
namespace {

class Host : public Behaviour {};

class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // GoogleTest builds a new fixture for each test, so stopping or deactivating this host
        // cannot affect another test. The object's name is part of the log text that
        // InactiveOwnerRefusesToStart looks for.
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

// Counts its frames; `*alive` tracks its frame's locals.
struct Guard {
    int* alive;
    explicit Guard(int* a) : alive(a) { ++*alive; }
    ~Guard() { --*alive; }
};

// Counts once before each wait and once after the loop, so a full run with frames = 3 leaves 4.
// The guard lives in the coroutine frame: *alive drops when the body ends or when a suspended
// frame is destroyed, which is how tests detect leaked frames.
Routine CountFrames(int* count, int frames, int* alive) {
    Guard g(alive);
    for (int i = 0; i < frames; ++i) {
        ++*count;
        co_await NextFrame{};
    }
    ++*count;
}

TEST_F(RoutineTest, RunsSynchronouslyThenOncePerFrame) {
    int count = 0, alive = 0;
    RoutineHandle h = host->StartRoutine(CountFrames(&count, 3, &alive));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(h.isRunning());
    for (int expected = 2; expected <= 4; ++expected) {
        // Frames 1 and 2 each pass one loop turn; frame 3 ends the loop, adds the last count and
        // finishes, so there is no extra frame between the last wait and completion.
        backend.RunFrames(1);
        EXPECT_EQ(count, expected);
    }
    EXPECT_TRUE(h.isDone());
    EXPECT_EQ(alive, 0);
    backend.RunFrames(2);
    EXPECT_EQ(count, 4);
}

Routine WaitScaled(float s, int* frameDone) {
    co_await Seconds{s};
    *frameDone = Time::frameCount();
}

Routine WaitReal(float s, int* frameDone) {
    co_await RealSeconds{s};
    *frameDone = Time::frameCount();
}

TEST_F(RoutineTest, SecondsFollowScaledTimeAndRealSecondsDoNot) {
    // At half scale one scaled second takes two real ones: 120 frames against 60 for the real-time
    // wait.
    Time::setTimeScale(0.5f);
    int scaled = -1, real = -1, oneFrame = -1;
    host->StartRoutine(WaitScaled(1.0f, &scaled));
    host->StartRoutine(WaitReal(1.0f, &real));
    // A wait of zero seconds still suspends, and resumes on frame 1 rather than within
    // StartRoutine.
    host->StartRoutine(WaitScaled(0.0f, &oneFrame));
    backend.RunFrames(130);
    EXPECT_EQ(real, 60);
    EXPECT_EQ(scaled, 120);
    EXPECT_EQ(oneFrame, 1);
}

Routine Child(int* log, int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    *log = Time::frameCount();
}

Routine Parent(Host* host, int* childDone, int* parentDone) {
    RoutineHandle child = host->StartRoutine(Child(childDone, 3));
    co_await child;
    *parentDone = Time::frameCount();
}

Routine NestedParent(int* childDone, int* parentDone) {
    // Awaits the routine object itself, without starting it through the host, so the child runs as
    // a nested level of this routine and shares its handle.
    co_await Child(childDone, 2);
    *parentDone = Time::frameCount();
    co_await Child(childDone, 1);
    *parentDone = Time::frameCount();
}

TEST_F(RoutineTest, WaitingForAnotherRoutineResumesInTheSameFrame) {
    int childDone = -1, parentDone = -1;
    host->StartRoutine(Parent(host, &childDone, &parentDone));
    backend.RunFrames(5);
    EXPECT_EQ(childDone, 3);
    EXPECT_EQ(parentDone, 3);

    int nestedChild = -1, nestedParent = -1;
    // Five frames have already run. The first child waits for frames 6 and 7, the parent resumes
    // within 7 and enters the second child at once, and that one ends on frame 8.
    RoutineHandle h = host->StartRoutine(NestedParent(&nestedChild, &nestedParent));
    backend.RunFrames(2);
    EXPECT_EQ(nestedParent, 7);
    backend.RunFrames(1);
    EXPECT_EQ(nestedChild, 8);
    EXPECT_EQ(nestedParent, 8);
    EXPECT_TRUE(h.isDone());
}

TEST_F(RoutineTest, StoppedWaitedRoutineReleasesTheWaiter) {
    int childDone = -1, parentDone = -1;
    RoutineHandle child = host->StartRoutine(Child(&childDone, 100));
    struct Local {
        // Parameters are copied into the coroutine frame, so the handle survives the suspension.
        // Captures of a lambda coroutine would stay in the closure object instead and could
        // dangle.
        static Routine Wait(RoutineHandle h, int* done) {
            co_await h;
            *done = Time::frameCount();
        }
    };
    host->StartRoutine(Local::Wait(child, &parentDone));
    backend.RunFrames(2);
    // The child is stopped between frames 2 and 3, so the waiter resumes on frame 3. The child's
    // own last line never runs, which leaves childDone at -1.
    host->StopRoutine(child);
    backend.RunFrames(1);
    EXPECT_EQ(childDone, -1);
    EXPECT_EQ(parentDone, 3);
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwner) {
    struct Case {
        const char* what;
        void (*act)(Host*);
    };
    const Case cases[] = {
        {"disabled", [](Host* h) { h->setEnabled(false); }},
        {"deactivated", [](Host* h) { h->gameObject()->SetActive(false); }},
        {"destroyed", [](Host* h) { GameObject::Destroy(h->gameObject()); }},
        {"stop all", [](Host* h) { h->StopAllRoutines(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Host* owner = GameObject::Create("Owner")->AddComponent<Host>();
        int count = 0, alive = 0;
        RoutineHandle h = owner->StartRoutine(CountFrames(&count, 100, &alive));
        owner->StartRoutine(CountFrames(&count, 100, &alive));
        backend.RunFrames(2);
        EXPECT_EQ(alive, 2);
        k.act(owner);
        // One frame passes before the checks because destroying an object is deferred; the same
        // wait serves all the cases.
        backend.RunFrames(1);
        EXPECT_EQ(alive, 0);  // suspended frames freed, locals destroyed
        EXPECT_TRUE(h.isDone());
        const int stoppedAt = count;
        backend.RunFrames(2);
        EXPECT_EQ(count, stoppedAt);
    }
}

Routine GuardedChild(int* alive) {
    Guard g(alive);
    while (true) co_await NextFrame{};
}

Routine GuardedParent(int* alive) {
    Guard g(alive);
    co_await GuardedChild(alive);
}

TEST_F(RoutineTest, StoppingANestedRoutineFreesEveryLevel) {
    int alive = 0;
    RoutineHandle h = host->StartRoutine(GuardedParent(&alive));
    backend.RunFrames(2);
    // One guard belongs to the parent and one to the child it awaits. Stopping the outer handle
    // must destroy both frames immediately, with no further frame run.
    EXPECT_EQ(alive, 2);
    host->StopRoutine(h);
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(h.isDone());
}

Routine DeactivateOwnObject(Host* host, int* after) {
    co_await NextFrame{};
    host->gameObject()->SetActive(false);  // stops this very routine
    // The frame cannot be destroyed while its body is executing, so this line still runs. The stop
    // takes hold at the next wait, and the second increment is never reached.
    ++*after;
    co_await NextFrame{};
    ++*after;
}

TEST_F(RoutineTest, RoutineStoppingItselfFinishesItsStepSafely) {
    int after = 0;
    RoutineHandle h = host->StartRoutine(DeactivateOwnObject(host, &after));
    backend.RunFrames(3);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(h.isDone());
}

TEST_F(RoutineTest, InactiveOwnerRefusesToStart) {
    host->gameObject()->SetActive(false);
    int count = 0, alive = 0;
    // Calling the coroutine only creates it; the body has not begun when the start is refused.
    // Otherwise even this short run would have raised count.
    RoutineHandle h = host->StartRoutine(CountFrames(&count, 1, &alive));
    EXPECT_FALSE(h.valid());
    EXPECT_EQ(count, 0);
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(Debug::HasLineContaining("Routine not started: object 'Host'"));
}

Routine UntilFlag(const bool* flag, int* done) {
    // The lambda copies the pointer, not the bool, so each check sees the current value. Set after
    // frame 3, the flag is noticed on frame 4.
    co_await WaitUntil{[flag] { return *flag; }};
    *done = Time::frameCount();
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
    bool flag = false;
    int done = -1;
    host->StartRoutine(UntilFlag(&flag, &done));
    backend.RunFrames(3);
    flag = true;
    backend.RunFrames(1);
    EXPECT_EQ(done, 4);
}

TEST_F(RoutineTest, ResetDestroysSuspendedRoutines) {
    int count = 0, alive = 0;
    // Started without an owner, so no host can stop it and only the engine reset ends it.
    Routines::Start(CountFrames(&count, 100, &alive));
    EXPECT_EQ(alive, 1);
    Engine::ResetForTests();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(Routines::RunningCount(), 0);
}

}  // namespace
}  // namespace Korvu::Engine::Testing
