// The replay table against the game itself, in process: the world's order of bodies as the game
// left it, and the frames as the game ran them.
#include "ReplayFixture.h"
#include "replay/ShotTable.h"

namespace KorvuTest {
namespace {

class ShotTableTest : public ReplayFixture {
protected:
    // The last shot played again on its own table: it ends as the game's balls rested.
    void ExpectReplayedExactly() {
        const Replay::ShotRecord shot = LastShotFile();
        std::string error;
        auto table = Replay::ShotTable::Create(shot, error);
        ASSERT_NE(table, nullptr) << error;
        table->Strike();
        ASSERT_TRUE(table->RunToRest());
        EXPECT_TRUE(Replay::EndDifferences(table->Layout(), restedLayout).empty());
        EXPECT_EQ(table->frames(), static_cast<int>(shot.frameSteps.size()));
    }
};

// A ball put back on the table goes to the end of the world's list, as after it left the table:
// the file keeps that order and the replay steps the balls in it.
TEST_F(ShotTableTest, TheWorldsOrderOfBodiesIsKept) {
    StartAt(1);
    for (int i : {3, 9, 1}) balls().PutonBall(i, balls().ball(i).body().position());
    Strike(-1.5707964f, 1.0f, {0.0f, 0.0f}, 0.0f);
    const Replay::ShotRecord shot = LastShotFile();
    ASSERT_GE(shot.world.size(), 3u);
    EXPECT_EQ(std::vector<int>(shot.world.end() - 3, shot.world.end()), (std::vector<int>{3, 9, 1}));
    ExpectReplayedExactly();
}

// Frames of other lengths than 1/60 s run other numbers of steps, and a ball that leaves the table
// is taken out of the world at the end of the frame it fell in, so where it stops depends on the
// frames: the file keeps each frame's steps and the replay follows them.
TEST_F(ShotTableTest, FramesOfAnyLengthAreReplayed) {
    for (const int fps : {37, 60, 144}) {
        SCOPED_TRACE(std::to_string(fps) + " frames per second");
        SetUp();
        backend.SetFrameRate(fps);
        StartAt(0);
        // A jump at the side cushion: one ball flies off the table.
        LayOut({{0.0f, 0.0f}, {300.0f, 0.0f}});
        Strike(PanTowards({700.0f, 0.0f}), 1.0f, {0.0f, 0.0f}, 0.8f);
        int out = 0;
        for (const auto& e : restedLayout) out += e.state == Replay::BallPlace::OUT;
        EXPECT_EQ(out, 1);
        const Replay::ShotRecord shot = LastShotFile();
        // The last frame stops part way.
        bool otherThanFive = false;
        for (size_t i = 0; i + 1 < shot.frameSteps.size(); ++i)
            otherThanFive = otherThanFive || shot.frameSteps[i] != Replay::ShotRecord::STEPS_PER_FRAME;
        EXPECT_EQ(otherThanFive, fps != 60);
        ExpectReplayedExactly();
        TearDown();
    }
}

}  // namespace
}  // namespace KorvuTest
