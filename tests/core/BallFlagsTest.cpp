/*
 * Checks the flags a ball gathers from contacts and the arithmetic behind its sounds. The fixture
 * builds two balls on a headless backend and drives them by direct calls instead of shots:
 * CollideBalls and CollideBorder stand for contacts, and moving the body stands for rolling. Later
 * flags depend on earlier ones, so the order of the calls matters. The BallSounds tests pass plain
 * numbers to static functions.
 */
#include <gtest/gtest.h>

#include "core/BallBase.h"
#include "core/BallSounds.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"

namespace {

using Korvu::GameCore::Balls::BallBase;
using Korvu::GameCore::Balls::BallSounds;
using Korvu::GameCore::Balls::PyramidBall;

class BallFlagsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Korvu::Engine::Engine::ResetForTests(3);
        for (int i = 0; i < 2; ++i) {
            auto* obj = Korvu::Engine::GameObject::Create("Ball " + std::to_string(i));
            balls[i] = obj->AddComponent<PyramidBall>();
            balls[i]->Init(i, 34.0f, Korvu::GameCore::Physics::BallSettings{0.3f, 0.05f, 0.93f});
            balls[i]->body().MoveTo(0.0f, 34.0f, -100.0f);
            balls[i]->UpdateTransformInSceneWorld();
            // ResetFlags comes last so that the placement above leaves no flag behind; both balls
            // start unmarked in the near half.
            balls[i]->ResetFlags();
        }
    }
    void MoveTo(BallBase& b, float z) {
        b.body().MoveTo(0.0f, 34.0f, z);
        b.UpdateTransformInSceneWorld();
    }
    Korvu::Engine::HeadlessBackend backend;
    BallBase* balls[2] = {nullptr, nullptr};
};

TEST_F(BallFlagsTest, CushionBeforeAnyBallContactSetsNothing) {
    BallBase& b = *balls[0];
    b.CollideBorder(2);
    // Going from z = -100 to 100 crosses the centre line, which counts for nothing without an
    // earlier ball contact.
    MoveTo(b, 100.0f);
    EXPECT_FALSE(b.marked());
    EXPECT_FALSE(b.border());
    EXPECT_FALSE(b.crossX());
    EXPECT_EQ(b.borders()[2], 0);
}

TEST_F(BallFlagsTest, SameSideTwiceStaysMarkedAnotherSideIsDone) {
    BallBase& b = *balls[0];
    BallBase::CollideBalls(b, *balls[1]);
    b.CollideBorder(1);
    EXPECT_TRUE(b.marked());
    EXPECT_FALSE(b.done());
    // A second touch of side 1 raises its count to 2 but does not complete the ball; that takes a
    // different side, here 3.
    b.CollideBorder(1);
    EXPECT_TRUE(b.marked());
    EXPECT_FALSE(b.done());
    EXPECT_EQ(b.borders()[1], 2);
    b.CollideBorder(3);
    EXPECT_TRUE(b.done());
    EXPECT_TRUE(b.border());
}

TEST_F(BallFlagsTest, CentreLineCrossingMarksThenCompletes) {
    BallBase& b = *balls[0];
    BallBase::CollideBalls(b, *balls[1]);
    MoveTo(b, 0.0f);  // resting on z = 0 is the near half
    EXPECT_FALSE(b.crossX());
    MoveTo(b, 5.0f);
    EXPECT_TRUE(b.crossX());
    EXPECT_TRUE(b.marked());
    EXPECT_FALSE(b.done());
    MoveTo(b, 0.0f);
    EXPECT_TRUE(b.done());
}

TEST_F(BallFlagsTest, TouchingAMarkedBallMarksBoth) {
    BallBase::CollideBalls(*balls[0], *balls[1]);
    balls[0]->CollideBorder(0);
    ASSERT_TRUE(balls[0]->marked());
    ASSERT_FALSE(balls[1]->marked());
    // Ball 0, which carries the mark, is the second argument, so the mark has to pass to the
    // first.
    BallBase::CollideBalls(*balls[1], *balls[0]);
    EXPECT_TRUE(balls[1]->marked());
}

TEST_F(BallFlagsTest, ResetFlagsBeforeAStrike) {
    BallBase& b = *balls[0];
    BallBase::CollideBalls(b, *balls[1]);
    b.CollideBorder(2);
    b.Pocket(4);
    b.ResetFlags();
    EXPECT_FALSE(b.collided() || b.marked() || b.done() || b.border() || b.crossX());
    EXPECT_EQ(b.borders(), (std::array<int, 4>{0, 0, 0, 0}));
    // 0 is also the index of a real pocket, so this number alone does not tell whether a ball was
    // pocketed.
    EXPECT_EQ(b.pocketNumber(), 0);
    EXPECT_EQ(b.rackNumber(), -1);
}

TEST(BallSounds, ClipIndexNeverPastTheList) {
    struct Case {
        int count;
        float power;
        int clip;
    };
    // The expected clips equal count times power cut to a whole number and held to the last index:
    // 8 x 0.99 = 7.92 gives 7, while 4 x 1.0 would give 4 and is held to 3.
    for (const Case c : {Case{4, 1.0f, 3}, Case{4, 0.0f, 0}, Case{4, 0.5f, 2}, Case{8, 0.99f, 7}, Case{1, 1.0f, 0}})
        EXPECT_EQ(BallSounds::CueToBall(c.count, c.power).clip, c.clip) << c.count << " clips, power " << c.power;
    EXPECT_EQ(BallSounds::CueToBall(4, 1.0f).volume, 0.6f);
    EXPECT_EQ(BallSounds::CueToBall(0, 1.0f).clip, -1);
    // Pocket-jaw and back-wall touches cap the cushion list at 5 and 7.
    EXPECT_EQ(BallSounds::BallBorder(10, 100000.0f, 5, 0.0f).clip, 5);
    EXPECT_EQ(BallSounds::BallBorder(10, 100000.0f, 7, 0.0f).clip, 7);
    EXPECT_EQ(BallSounds::BallBorder(4, 100000.0f, 7, 0.0f).clip, 3);
    EXPECT_EQ(BallSounds::BallToBall(20, 1300.0f, 0.0f).clip, 3);
    EXPECT_EQ(BallSounds::BallToTable(6, 500.0f, 0.0f).clip, 0);
}

TEST(BallSounds, DistanceFactor) {
    EXPECT_FLOAT_EQ(BallSounds::SoundTransform(1.0f, 450.0f), 3.0f);
    EXPECT_FLOAT_EQ(BallSounds::SoundTransform(1.0f, 1800.0f), 1.5f);
    EXPECT_FLOAT_EQ(BallSounds::SoundTransform(0.5f, 900.0f), 1.5f);
}

TEST(BallSounds, OverlappingClicksDropTheTenth) {
    float count = 0.0f;
    EXPECT_TRUE(BallSounds::AdmitBallClick(false, count));
    int played = 0;
    // Of these twelve clicks the last four are dropped; a call with no click running then starts
    // the count at 1 again.
    for (int i = 0; i < 12; ++i) played += BallSounds::AdmitBallClick(true, count) ? 1 : 0;
    EXPECT_EQ(played, 8);  // counts 2..9 play over the running click
    EXPECT_TRUE(BallSounds::AdmitBallClick(false, count));
    EXPECT_EQ(count, 1.0f);
}

}  // namespace
