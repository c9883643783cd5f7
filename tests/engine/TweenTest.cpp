/*
 * Checks easing curves as pure functions, then tweens and sequences that write into variables and
 * transforms as frames run. Creating a tween registers it with a global set, the With calls
 * configure it before its first update, and RunFrames advances it by a sixtieth of a second per
 * frame. Expected values come from that step: 30 frames are half a second. Tweens keep raw
 * pointers to their targets, so a target must live as long as its tween is active. Linear easing
 * is chosen where a value is checked midway.
 */
#include <glm/gtc/quaternion.hpp>

#include "EngineFixture.h"
#include "engine/Easing.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace Korvu::Engine::Testing {
namespace {

TEST(EasingTest, KnownValues) {
    struct Case {
        Ease ease;
        float x, expected;
    };
    // Some entries leave the range 0 to 1 on purpose: the back and elastic curves overshoot.
    // Mirrored curves agree with each other: InBounce at 0.5 is 1 - 0.765625, and InOutBounce at
    // 0.25 is half of that, 0.1171875.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 0.13397460f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::OutElastic, 0.1f, 1.25f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.ease));
        EXPECT_NEAR(Easing::Evaluate(k.ease, k.x), k.expected, 1e-5f);
    }
    // Every curve starts at b and ends at b + c, in the (t, b, c, d) form too.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        // The loop walks the enum's integer values from 0, so a curve declared after InOutBounce
        // would not be covered.
        SCOPED_TRACE(e);
        // With b = 2 and c = 3 the ends are 2 and 5. The tolerance demands exact ends: a bare
        // 2^(10x - 10) is about 0.001 at x = 0, which times 3 would fail.
        EXPECT_NEAR(Easing::Evaluate(static_cast<Ease>(e), 0.0f, 2.0f, 3.0f, 0.5f), 2.0f, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(static_cast<Ease>(e), 0.5f, 2.0f, 3.0f, 0.5f), 5.0f, 1e-5f);
    }
    // The third argument is the change, not the end value: x = 1/4 gives 4x³ = 0.0625, and 10 - 4
    // * 0.0625 = 9.75.
    EXPECT_NEAR(Easing::InOutCubic(1.0f, 10.0f, -4.0f, 4.0f), 9.75f, 1e-5f);
}

class TweenTest : public EngineTest {};

TEST_F(TweenTest, ValueReachesEndOnTimeAndCompletesOnce) {
    float v = 0.0f;
    int completions = 0;
    Tween t = Tweens::To(&v, 10.0f, 1.0f).WithEase(Ease::Linear).OnComplete([&] { ++completions; });
    backend.RunFrames(30);
    EXPECT_NEAR(v, 5.0f, 1e-3f);
    EXPECT_TRUE(t.isPlaying());
    backend.RunFrames(30);
    EXPECT_FLOAT_EQ(v, 10.0f);
    EXPECT_EQ(completions, 1);
    // The handle still answers after the tween has finished: no longer active, but complete.
    EXPECT_FALSE(t.isActive());
    EXPECT_TRUE(t.isComplete());
    backend.RunFrames(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, StartValueIsReadAfterTheDelay) {
    float v = 0.0f;
    Tweens::To(&v, 10.0f, 0.5f).WithEase(Ease::Linear).WithDelay(0.5f);
    backend.RunFrames(10);
    EXPECT_FLOAT_EQ(v, 0.0f);
    v = 4.0f;  // changed before the tween starts
    backend.RunFrames(35);
    // Frame 45 is 0.75 s, less the 0.5 s delay, so the tween is halfway from 4 to 10. A start
    // value read at creation would give 5.
    EXPECT_NEAR(v, 7.0f, 1e-3f);  // a quarter second into the half-second tween, from 4
}

TEST_F(TweenTest, KilledTweenCallsNoCompletion) {
    float v = 0.0f;
    bool completed = false;
    Tween t = Tweens::To(&v, 1.0f, 1.0f).OnComplete([&] { completed = true; });
    backend.RunFrames(10);
    const float at = v;
    t.Kill();
    backend.RunFrames(60);
    EXPECT_FALSE(completed);
    EXPECT_FLOAT_EQ(v, at);

    Tween c = Tweens::To(&v, 3.0f, 1.0f).OnComplete([&] { completed = true; });
    // Takes effect within the call; no frame runs before the checks.
    c.Kill(true);  // completing kill jumps to the end and completes
    EXPECT_FLOAT_EQ(v, 3.0f);
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, PausePlayByTargetAndKillByTarget) {
    float a = 0.0f, b = 0.0f;
    // Only the address is used, as a key that groups tweens; the value is never read.
    int owner = 0;
    Tweens::To(&a, 1.0f, 1.0f).WithEase(Ease::Linear).WithTarget(&owner);
    Tweens::To(&b, 1.0f, 1.0f).WithEase(Ease::Linear);
    backend.RunFrames(6);
    // The count returned covers tweens with this key only. The second tween has no target and runs
    // on, so b reaches 0.2 while a waits at 0.1.
    EXPECT_EQ(Tweens::PauseTarget(&owner), 1);
    backend.RunFrames(6);
    EXPECT_NEAR(a, 0.1f, 1e-4f);
    EXPECT_NEAR(b, 0.2f, 1e-4f);
    Tweens::PlayTarget(&owner);
    backend.RunFrames(6);
    EXPECT_NEAR(a, 0.2f, 1e-4f);
    EXPECT_EQ(Tweens::KillTarget(&owner), 1);
    EXPECT_FALSE(Tweens::IsTweening(&owner));
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTest, LoopsRestartYoyoAndForever) {
    struct Case {
        LoopMode mode;
        int loops;
        int frames;
        float expected;
        bool active;
        int steps;
    };
    // One loop lasts 60 frames. 75 frames are one loop and a quarter: 0.25 when restarting, 0.75
    // when coming back. The endless case has finished seven loops, so the eighth runs backwards
    // and is at 0.5 halfway. The final loop also counts as a step.
    const Case cases[] = {
        {LoopMode::Restart, 2, 75, 0.25f, true, 1},   // second loop, a quarter in
        {LoopMode::Yoyo, 2, 75, 0.75f, true, 1},      // coming back
        {LoopMode::Yoyo, 2, 130, 0.0f, false, 2},     // yoyo ends where it started
        {LoopMode::Restart, 3, 200, 1.0f, false, 3},
        {LoopMode::Yoyo, -1, 60 * 7 + 30, 0.5f, true, 7},  // forever
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.frames);
        // Some cases leave their tween active and pointing at a v whose scope has ended, so it
        // must be dropped before more frames run.
        Engine::ResetForTests();
        float v = 0.0f;
        int steps = 0;
        Tween t = Tweens::To(&v, 1.0f, 1.0f).WithEase(Ease::Linear).WithLoops(k.loops, k.mode);
        t.OnStepComplete([&] { ++steps; });
        backend.RunFrames(k.frames);
        EXPECT_NEAR(v, k.expected, 1e-3f);
        EXPECT_EQ(t.isActive(), k.active);
        EXPECT_EQ(steps, k.steps);
    }
}

TEST_F(TweenTest, SequencePlaysInOrderWithJoinsIntervalsAndCallbacks) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    std::vector<std::string> events;
    // The timeline in seconds: a from 0 to 0.5 with b joined at 0, the mid callback at 0.5, a gap
    // until 1, then c until 1.5. InsertCallback takes an absolute time, so its event comes first
    // although it is added last.
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::To(&a, 1.0f, 0.5f).WithEase(Ease::Linear))
        .Join(Tweens::To(&b, 1.0f, 0.25f).WithEase(Ease::Linear))
        .AppendCallback([&] { events.push_back("mid@" + std::to_string(Time::frameCount())); })
        .AppendInterval(0.5f)
        .Append(Tweens::To(&c, 2.0f, 0.5f).WithEase(Ease::Linear)
                    .OnComplete([&] { events.push_back("c done"); }))
        .InsertCallback(0.25f, [&] { events.push_back("quarter"); });
    s.OnComplete([&] { events.push_back("sequence done"); });
    EXPECT_FLOAT_EQ(s.duration(), 1.5f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // children belong to the sequence

    backend.RunFrames(15);
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"quarter"}));
    backend.RunFrames(45);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_NEAR(c, 0.0f, 1e-4f);  // c waits for the interval
    // The callback at 0.5 s ran during frame 30, not at the end of the 45-frame batch.
    EXPECT_EQ(events, (std::vector<std::string>{"quarter", "mid@30"}));
    backend.RunFrames(30);
    EXPECT_FLOAT_EQ(c, 2.0f);
    // At frame 90 both end together, and the child's completion is reported before that of the
    // sequence.
    EXPECT_EQ(events, (std::vector<std::string>{"quarter", "mid@30", "c done", "sequence done"}));
    EXPECT_FALSE(s.isActive());
}

TEST_F(TweenTest, SequenceLoopsAndKill) {
    float a = 0.0f;
    int callbacks = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::To(&a, 1.0f, 0.5f).WithEase(Ease::Linear)).AppendCallback([&] { ++callbacks; });
    s.WithLoops(-1, LoopMode::Restart);
    // 105 frames are three passes of 30 and half of a fourth. A callback takes no time, so it
    // fires at the end of each finished pass.
    backend.RunFrames(30 * 3 + 15);
    EXPECT_EQ(callbacks, 3);
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    bool done = false;
    s.OnComplete([&] { done = true; });
    s.Kill();
    backend.RunFrames(60);
    EXPECT_FALSE(done);
    EXPECT_EQ(callbacks, 3);

    Sequence y = Tweens::NewSequence();
    float b = 0.0f;
    y.Append(Tweens::To(&b, 1.0f, 0.5f).WithEase(Ease::Linear)).WithLoops(2, LoopMode::Yoyo);
    // 30 frames forward and 15 back leave b at 0.5; the second pass ends at 0, at frame 60.
    backend.RunFrames(45);
    EXPECT_NEAR(b, 0.5f, 1e-3f);
    backend.RunFrames(20);
    EXPECT_FLOAT_EQ(b, 0.0f);

}

TEST_F(TweenTest, TweenDiesWithItsObject) {
    GameObject* obj = GameObject::Create("Button");
    bool completed = false;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::ScaleTo(obj->transform(), 0.9f, 0.2f));
    // The steps total 0.3 s, or 18 frames, so the 30 frames run after the destruction would have
    // completed a surviving sequence.
    s.Append(Tweens::ScaleTo(obj->transform(), 1.0f, 0.1f));
    s.OnComplete([&] { completed = true; });
    backend.RunFrames(3);
    GameObject::Destroy(obj);
    backend.RunFrames(30);  // would write into a freed transform if still alive
    EXPECT_FALSE(completed);
    EXPECT_FALSE(s.isActive());
}

TEST_F(TweenTest, TransformAndQuaternionTargets) {
    GameObject* obj = GameObject::Create("Mover");
    Transform& t = obj->transform();
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    Tweens::LocalMoveTo(t, {0, 2, 0}, 0.5f).WithEase(Ease::Linear);
    Tweens::LocalRotateTo(t, turn, 0.5f).WithEase(Ease::Linear);
    backend.RunFrames(15);
    EXPECT_NEAR(t.localPosition().y, 1.0f, 1e-3f);
    EXPECT_NEAR(t.localEulerAngles().y, 45.0f, 1e-2f);  // slerp halfway
    backend.RunFrames(15);
    EXPECT_NEAR(t.localEulerAngles().y, 90.0f, 1e-2f);
}

TEST_F(TweenTest, RealTimeTweensIgnoreTimeScale) {
    float scaled = 0.0f, real = 0.0f;
    // Scaled time stands still, so the first tween never moves while the real-time one finishes.
    Time::setTimeScale(0.0f);
    Tweens::To(&scaled, 1.0f, 1.0f);
    Tweens::To(&real, 1.0f, 1.0f).WithRealTime();
    backend.RunFrames(60);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(real, 1.0f);
}

TEST_F(TweenTest, KillAllFromACallbackIsSafe) {
    float a = 0.0f, b = 0.0f;
    bool bCompleted = false;
    // Both tweens end in the same update, and this one comes first. Its callback empties the set
    // while it is being updated, so the second must be skipped, completion included.
    Tweens::To(&a, 1.0f, 0.1f).OnComplete([] { Tweens::KillAll(); });
    Tweens::To(&b, 1.0f, 0.1f).OnComplete([&] { bCompleted = true; });
    backend.RunFrames(10);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FALSE(bCompleted);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, FromRelativeInstantAndRestart) {
    float from = 5.0f, rel = 2.0f, instant = 0.0f;
    Tweens::To(&from, 0.0f, 1.0f).WithEase(Ease::Linear).WithFrom(10.0f);
    EXPECT_FLOAT_EQ(from, 10.0f);  // jumps to the given start at once
    // Relative makes the end value an offset from the start: 2 + 3 = 5.
    Tweens::To(&rel, 3.0f, 1.0f).WithEase(Ease::Linear).WithRelative();
    int instantDone = 0;
    // A duration of zero must not be divided by; the tween completes on the first frame and
    // reports it once.
    Tweens::To(&instant, 4.0f, 0.0f).OnComplete([&] { ++instantDone; });
    backend.RunFrames(1);
    EXPECT_FLOAT_EQ(instant, 4.0f);
    EXPECT_EQ(instantDone, 1);
    backend.RunFrames(59);
    EXPECT_FLOAT_EQ(from, 0.0f);
    EXPECT_FLOAT_EQ(rel, 5.0f);

    float v = 0.0f;
    int done = 0;
    Tween t = Tweens::To(&v, 1.0f, 0.25f).WithEase(Ease::Linear).OnComplete([&] { ++done; });
    backend.RunFrames(20);
    EXPECT_FALSE(t.isActive());
    // The value is reset within the call, before a frame runs, and completion is reported again
    // for the second run.
    t.Restart();  // a finished tween plays again from its first start value
    EXPECT_FLOAT_EQ(v, 0.0f);
    backend.RunFrames(20);
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_EQ(done, 2);
}

TEST_F(TweenTest, FinishedTweenLeavesTheExactEndValue) {
    glm::vec3 v(0.1f, 0.2f, 0.3f);
    const glm::vec3 end(0.7f, -0.35f, 1.1f);
    Tweens::To(&v, end, 0.3f).WithEase(Ease::InOutSine);
    backend.RunFrames(20);
    // Compared exactly: start + (end - start) can miss the end by a rounding error, so the last
    // step has to store the end value itself.
    EXPECT_EQ(v, end);
}

TEST_F(TweenTest, DelayShiftsASlotInsideASequence) {
    float a = 0.0f;
    Sequence s = Tweens::NewSequence();
    s.Insert(0.5f, Tweens::To(&a, 1.0f, 0.5f).WithEase(Ease::Linear).WithDelay(0.25f));
    // The slot is 0.5 + 0.25 + 0.5 s, so the delay lengthens the sequence. Movement begins at 0.75
    // s, which is frame 45.
    EXPECT_FLOAT_EQ(s.duration(), 1.25f);
    backend.RunFrames(45);
    EXPECT_NEAR(a, 0.0f, 1e-4f);
    backend.RunFrames(15);
    EXPECT_NEAR(a, 0.5f, 1e-3f);
}

TEST_F(TweenTest, TweenMadeInACallbackStartsWithTheNextUpdate) {
    float a = 0.0f, b = 0.0f;
    Tweens::To(&a, 1.0f, 0.1f).OnComplete([&] { Tweens::To(&b, 1.0f, 0.5f).WithEase(Ease::Linear); });
    backend.RunFrames(6);
    // The new tween is created during frame 6 and must not advance in that same update, or b would
    // already be about 0.03. Fifteen frames later it is halfway.
    EXPECT_FLOAT_EQ(b, 0.0f);
    backend.RunFrames(15);
    EXPECT_NEAR(b, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace Korvu::Engine::Testing
