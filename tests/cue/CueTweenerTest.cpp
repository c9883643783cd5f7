/*
 * Runs the cue's slide-in, slide-out and strike animations against a fake cue that records the
 * distances it is given. The tweener moves the distance and hands over to the follow component
 * after the strike; both work on the same fake cue and need Init before an animation starts. Time
 * passes through the headless backend's frames of 1/60 s, so durations are checked as frame counts
 * with a little slack. The easing curves are tested separately, without engine or cue.
 */
#include "cue/CueTweener.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"

using namespace Korvu::GameCore::Cue;
using Korvu::Engine::GameObject;

namespace {

constexpr float R = 34.0f;

struct FakeCue : CueMotionTarget {
    float dist = 0.0f;
    float follow = 0.0f;
    int updates = 0;
    int cuts = 0;
    float distance() const override { return dist; }
    void setDistance(float d) override {
        dist = d;
        ++updates;
    }
    float shootDistance() const override { return R; }
    void setFollowDistance(float d) override {
        follow = d;
        ++updates;
    }
    void UpdateCue() override { ++updates; }
    // Counts requests to cut and ignores those to restore, so a slide that never cuts leaves it at
    // zero.
    void Cut(bool doCut) override { cuts += doCut ? 1 : 0; }
};

class CueTweenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Korvu::Engine::Engine::ResetForTests();
        GameObject* game = GameObject::Create("Game");
        tweener = game->AddComponent<CueTweener>();
        follow = game->AddComponent<CueTweenerFollow>();
        tweener->Init(&cue, follow);
        follow->Init(&cue);
    }
    // TearDown runs before the fixture's members are destroyed, so the cue and the backend still
    // exist during the reset.
    void TearDown() override { Korvu::Engine::Engine::ResetForTests(); }

    // Frames until `done`, or -1 when it does not happen within `limit`.
    int FramesUntil(const std::function<bool()>& done, int limit = 200) {
        // The condition is tested before each frame, so something already done gives 0; the check
        // after the loop catches an event in the last frame.
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            backend.RunFrames(1);
        }
        return done() ? limit : -1;
    }

    Korvu::Engine::HeadlessBackend backend;
    FakeCue cue;
    CueTweener* tweener = nullptr;
    CueTweenerFollow* follow = nullptr;
};

TEST(CubicEasing, PennerCubics) {
    struct Case {
        double t;
        double in, out, inOut;
    };
    const Case cases[] = {{0.0, 0.0, 0.0, 0.0},
                          {0.25, 0.015625, 0.578125, 0.0625},
                          {0.5, 0.125, 0.875, 0.5},
                          {0.75, 0.421875, 0.984375, 0.9375},
                          {1.0, 1.0, 1.0, 1.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(CubicEasing::EaseIn(c.t, 0, 1, 1), c.in, 1e-12) << c.t;
        EXPECT_NEAR(CubicEasing::EaseOut(c.t, 0, 1, 1), c.out, 1e-12) << c.t;
        EXPECT_NEAR(CubicEasing::EaseInOut(c.t, 0, 1, 1), c.inOut, 1e-12) << c.t;
    }
    // Arguments are time, start, change and duration. Time 1 of 2 is half-way, where the ease-out
    // has covered 0.875 of the change: 10 - 3.5 = 6.5.
    EXPECT_NEAR(CubicEasing::EaseOut(1.0, 10.0, -4.0, 2.0), 10.0 - 4.0 * 0.875, 1e-12);
}

TEST_F(CueTweenerTest, SlideInTakesOneSecondAndMovesFromTheFirstFrame) {
    cue.dist = 300.0f;
    int done = 0;
    tweener->Show(70.0f, [&] { ++done; }, 0.0f);
    // No frame has run yet, so the first step must be taken inside Show itself.
    EXPECT_LT(cue.dist, 300.0f);
    EXPECT_GT(cue.dist, 70.0f);
    EXPECT_TRUE(tweener->isShowingNow());

    const int frames = FramesUntil([&] { return done > 0; });
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 61);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(cue.dist, 70.0f);
    // One cut per step over about 60 frames: the camera cut has to follow the cue as it moves in.
    EXPECT_GE(cue.cuts, 59);
    // The flag outlives a completed slide-in until the next start or stop.
    EXPECT_TRUE(tweener->isShowingNow());
    tweener->StopTweener();
    EXPECT_FALSE(tweener->isShowingNow());

    backend.RunFrames(90);
    EXPECT_EQ(done, 1);
}

TEST_F(CueTweenerTest, SlideOutEasesInWithoutCutting) {
    cue.dist = 70.0f;
    int done = 0;
    tweener->Hide(400.0f, [&] { ++done; }, 0.0f);
    backend.RunFrames(30);
    // Half-way in time an ease-in has covered an eighth of the way.
    EXPECT_NEAR(cue.dist, 70.0f + 330.0f * 0.125f, 330.0f * 0.02f);
    EXPECT_EQ(cue.cuts, 0);
    EXPECT_NE(FramesUntil([&] { return done > 0; }), -1);
    EXPECT_EQ(cue.dist, 400.0f);
    EXPECT_FALSE(tweener->isHidingNow());
}

TEST_F(CueTweenerTest, HidingDuringASlideInAbandonsIt) {
    cue.dist = 300.0f;
    int shown = 0, hidden = 0;
    tweener->Show(70.0f, [&] { ++shown; }, 0.0f);
    backend.RunFrames(20);
    tweener->Hide(250.0f, [&] { ++hidden; }, 0.0f);
    // Long enough for both slides to have ended, so a slide-in still running would have called
    // back by now.
    backend.RunFrames(120);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(cue.dist, 250.0f);
}

TEST_F(CueTweenerTest, DelayHoldsTheSlide) {
    cue.dist = 300.0f;
    tweener->Show(70.0f, nullptr, 0.5f);
    backend.RunFrames(20);
    // Half a second is 30 frames. After 20 the cue has not moved, not even by the first step that
    // an undelayed Show takes at once; after 50 the slide is under way.
    EXPECT_EQ(cue.dist, 300.0f);
    backend.RunFrames(30);
    EXPECT_LT(cue.dist, 300.0f);
}

TEST_F(CueTweenerTest, StrikeReachesTheBallThenFollowsThroughASixthOfThePullBack) {
    struct Case {
        float pullBack;
    };
    // The strike takes equally long from each pull-back, and the follow-through grows with it: 6
    // mm, 36 mm and about 77.7 mm.
    for (const Case c : {Case{70.0f}, Case{250.0f}, Case{500.0f}}) {
        cue.dist = c.pullBack;
        cue.follow = 0.0f;
        int struck = 0;
        float distAtStrike = -1.0f, followAtStrike = -1.0f;
        tweener->Shoot([&] {
            ++struck;
            distAtStrike = cue.dist;
            followAtStrike = cue.follow;
        });
        const int frames = FramesUntil([&] { return struck > 0; });
        // 0.1 s of 1/60 s steps, then the strike in the following frame.
        EXPECT_GE(frames, 6) << c.pullBack;
        EXPECT_LE(frames, 8) << c.pullBack;
        EXPECT_EQ(distAtStrike, R) << c.pullBack;
        EXPECT_EQ(followAtStrike, 0.0f) << c.pullBack;

        backend.RunFrames(12);
        EXPECT_FLOAT_EQ(cue.follow, (c.pullBack - R) / 6.0f) << c.pullBack;
        EXPECT_EQ(struck, 1) << c.pullBack;
    }
}

TEST_F(CueTweenerTest, DisablingCompletesASlideButNotAStrike) {
    cue.dist = 300.0f;
    int shown = 0;
    tweener->Show(70.0f, [&] { ++shown; }, 0.0f);
    backend.RunFrames(5);
    tweener->setEnabled(false);
    // Disabling jumps to the end of the slide and calls back within the call, so whoever waits for
    // it is not left hanging.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(cue.dist, 70.0f);

    tweener->setEnabled(true);
    cue.dist = 200.0f;
    int struck = 0;
    tweener->Shoot([&] { ++struck; });
    tweener->setEnabled(false);
    backend.RunFrames(20);
    // Twenty frames are well past the tenth of a second a strike takes, so the dropped callback is
    // gone for good.
    EXPECT_EQ(struck, 0);

    // Going with its object (a scene unloaded, the game quit) a slide stays unfinished: what its
    // callback would reach may be gone already.
    tweener->setEnabled(true);
    cue.dist = 300.0f;
    tweener->Show(70.0f, [&] { ++shown; }, 0.0f);
    backend.RunFrames(5);
    GameObject::Destroy(tweener->gameObject());
    backend.RunFrames(1);
    // The count is still the one from the disabled slide above.
    EXPECT_EQ(shown, 1);
    EXPECT_GT(cue.dist, 70.0f);
}

}  // namespace
