// The adaptive 3D pixel budget: slow frames shrink the picture down to its floor, quick ones grow
// it back, frames in between leave it alone, and a size found too slow is not tried again soon.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/PixelBudget.h"

namespace Korvu::Engine {
namespace {

constexpr double kTarget = 1.0 / 60.0;

// Feeds `n` frames of `share` x the target; returns how often the budget changed.
int Feed(PixelBudget& budget, double share, int n) {
    int changes = 0;
    for (int i = 0; i < n; ++i) changes += budget.FrameDrawn(share * kTarget, kTarget) ? 1 : 0;
    return changes;
}

TEST(PixelBudgetTest, SlowFramesShrinkThePictureDownToItsFloorAndNoFurther) {
    PixelBudget budget(0.4f);
    EXPECT_FLOAT_EQ(budget.share(), 1.0f);
    // Not before the settling frames and a few measured ones.
    EXPECT_EQ(Feed(budget, 2.0, PixelBudget::kSettleFrames + PixelBudget::kFramesToShrink - 1), 0);
    EXPECT_EQ(Feed(budget, 2.0, 1), 1);
    const float first = budget.share();
    EXPECT_LE(first, 0.9f);  // a real step
    EXPECT_GE(first, 0.6f);  // but not all the way at once
    Feed(budget, 2.0, 2000);
    EXPECT_FLOAT_EQ(budget.share(), 0.4f);
    EXPECT_EQ(Feed(budget, 3.0, 500), 0);
}

TEST(PixelBudgetTest, FramesBetweenTheBandsKeepTheSizeAndQuickOnesGrowItBack) {
    struct Case {
        double frame;   // frame time as a share of the target
        bool grows;
    };
    for (const Case& c : {Case{1.0, false}, Case{0.8, false}, Case{0.6, true}, Case{0.2, true}}) {
        SCOPED_TRACE(c.frame);
        PixelBudget budget(0.2f);
        Feed(budget, 1.6, 60);  // down a few steps
        const float low = budget.share();
        ASSERT_LT(low, 0.7f);
        // Past the time the slow size is remembered, so only the band decides.
        Feed(budget, 1.0, PixelBudget::kCeilingFrames);
        ASSERT_FLOAT_EQ(budget.share(), low);
        Feed(budget, c.frame, 800);
        if (c.grows)
            EXPECT_FLOAT_EQ(budget.share(), 1.0f);  // all the way, and never past the whole budget
        else
            EXPECT_FLOAT_EQ(budget.share(), low);
    }
}

TEST(PixelBudgetTest, ASizeFoundTooSlowIsNotTriedAgainSoon) {
    PixelBudget budget(0.2f);
    Feed(budget, 1.5, PixelBudget::kSettleFrames + PixelBudget::kFramesToShrink);
    const float tooSlow = 1.0f;
    const float shrunk = budget.share();
    ASSERT_LT(shrunk, tooSlow);
    // Quick frames right after: it grows at most to just under the size that was too slow.
    Feed(budget, 0.5, 300);
    EXPECT_LT(budget.share(), tooSlow);
    const float held = budget.share();
    // Once that is long enough ago it tries the whole budget again.
    Feed(budget, 0.5, PixelBudget::kCeilingFrames);
    EXPECT_GT(budget.share(), held);
    EXPECT_FLOAT_EQ(budget.share(), 1.0f);
}

TEST(PixelBudgetTest, MeaninglessTimesChangeNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        double seconds, target;
    };
    for (const Case& c : {Case{nan, kTarget}, Case{-1.0, kTarget}, Case{inf, kTarget}, Case{0.1, 0.0},
                          Case{0.1, -kTarget}, Case{0.1, nan}}) {
        PixelBudget budget(0.3f);
        for (int i = 0; i < 200; ++i) EXPECT_FALSE(budget.FrameDrawn(c.seconds, c.target));
        EXPECT_FLOAT_EQ(budget.share(), 1.0f);
    }
    // A floor outside 0..1 is clamped; a budget already under a raised floor moves up to it.
    PixelBudget budget(5.0f);
    EXPECT_FLOAT_EQ(budget.minShare(), 1.0f);
    budget.SetMinShare(0.3f);
    Feed(budget, 3.0, 2000);
    EXPECT_FLOAT_EQ(budget.share(), 0.3f);
    budget.SetMinShare(0.5f);
    EXPECT_FLOAT_EQ(budget.share(), 0.5f);
}

}  // namespace
}  // namespace Korvu::Engine
