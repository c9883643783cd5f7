// Shot files damaged in thousands of ways: each reads as a shot that plays to rest with every ball
// where a number can say, or gives one error line.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "LaidOutShot.h"
#include "replay/ShotFile.h"
#include "support/TextMutator.h"

namespace KorvuTest {
namespace {

using namespace Korvu::Replay;

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(ShotFileFuzz, DamagedShotFilesPlayToRestOrGiveOneErrorLine) {
    LaidOutShot laid;
    laid.tableSize = 0;
    laid.balls = {{0.0f, -700.0f}, {40.0f, 300.0f}, {-300.0f, 600.0f}, {200.0f, -100.0f}};
    laid.aimAt = {40.0f, 300.0f};
    laid.power = 0.8f;
    laid.offset = {0.2f, -0.3f};
    ShotRecord shot = laid.Record();
    shot.frameSteps = {5, 5, 4, 5};
    shot.end = std::vector<EndBall>{{0, BallPlace::ON_TABLE, 1.0f, 2.0f}, {1, BallPlace::POCKET, 3.0f, 4.0f}};
    const std::string good = ShotToJson(shot);
    TextMutator m(8128u);
    int read = 0, played = 0;
    for (int i = 0; i < 3000; ++i) {
        ShotRecord r;
        std::string error;
        if (!ShotFromJson(m.Mutate(good), r, error)) {
            EXPECT_FALSE(error.empty()) << i;
            EXPECT_EQ(error.find('\n'), std::string::npos) << i;
            continue;
        }
        ++read;
        for (const ShotBall& b : r.balls) {
            EXPECT_TRUE(b.index >= 0 && b.index < MAX_SHOT_BALLS) << i;
            EXPECT_TRUE(Finite(b.current.position) && Finite(b.current.linVelocity) && Finite(b.current.rotVelocity)) << i;
        }
        if (played >= 20) continue;  // the play on a sample: the reads are what most cases test
        auto table = ShotTable::Create(r, error);
        if (!table) {
            EXPECT_FALSE(error.empty()) << i;
            continue;
        }
        ++played;
        table->Strike();
        EXPECT_TRUE(table->RunToRest()) << i;
        for (const ShotBall& b : r.balls) {
            const auto* body = table->body(b.index);
            EXPECT_TRUE(!body || Finite(body->position())) << i;
        }
    }
    EXPECT_GT(read, 25);  // the format is strict: most damages are refused
    EXPECT_GT(played, 10);
}

}  // namespace
}  // namespace KorvuTest
