// The progress file's values: a value no writer produces (a negative current level, a state other
// than locked or open, stars outside 0..3, a data array not 4 x levels x 2) makes the record
// damaged: progress starts afresh, a warning says so, and the damaged file stays beside the new one
// as player.dat.damaged. A current level past the build's last level is what a build with more
// levels wrote: it is kept.
#include "ShellTestSupport.h"

#include <climits>
#include <functional>
#include <random>

#include "shell/PlayerProgress.h"
#include "shell/ProgressFile.h"

namespace {

namespace fs = std::filesystem;
using Korvu::Engine::Debug;
using Korvu::Engine::LogLevel;
using Korvu::Managers::Settings;
using Korvu::Player::PlayerProgress;
using Korvu::Player::ProgressData;
using Korvu::Player::ProgressFile;

class ProgressRangeTest : public KorvuTest::ShellTest {
protected:
    static void Start(int levels) { StartProgress(levels); }
    static std::string Path() { return PlayerProgress::filePath(); }
    static std::string Damaged() { return Path() + PlayerProgress::DAMAGED_SUFFIX; }

    // The record of `levels` levels with some progress, changed by `edit`, as the writer writes it.
    static std::string Written(int levels, const std::function<void(ProgressData&)>& edit) {
        ProgressData p(levels);
        p.currentLevel = {2, 1, 0, 0};
        p.data.at(0, 1, ProgressData::STATE) = 1;
        p.data.at(0, 1, ProgressData::STARS) = 3;
        p.data.at(0, 2, ProgressData::STATE) = 1;
        edit(p);
        return ProgressFile::Encode(p);
    }
};

TEST_F(ProgressRangeTest, AValueNoWriterProducesIsADamagedRecordKeptBesideTheFreshOne) {
    struct Case {
        const char* name;
        std::function<void(ProgressData&)> edit;
    };
    const Case cases[] = {
        {"negative current level", [](ProgressData& p) { p.currentLevel[1] = -1; }},
        {"most negative current level", [](ProgressData& p) { p.currentLevel[3] = INT_MIN; }},
        {"state 2", [](ProgressData& p) { p.data.at(2, 3, ProgressData::STATE) = 2; }},
        {"state -1", [](ProgressData& p) { p.data.at(0, 0, ProgressData::STATE) = -1; }},
        {"four stars", [](ProgressData& p) { p.data.at(0, 1, ProgressData::STARS) = 4; }},
        {"negative stars", [](ProgressData& p) { p.data.at(3, 4, ProgressData::STARS) = -3; }},
        {"largest stars", [](ProgressData& p) { p.data.at(1, 0, ProgressData::STARS) = INT_MAX; }},
        {"five difficulties", [](ProgressData& p) { p.data = Korvu::Player::Int32Array3(5, 6, 2); }},
        {"three entries a level", [](ProgressData& p) { p.data = Korvu::Player::Int32Array3(4, 6, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = Written(6, c.edit);
        KorvuTest::WriteBytes(Path(), bytes);
        std::error_code ec;
        fs::remove(Damaged(), ec);
        Start(6);
        EXPECT_EQ(PlayerProgress::progressData(), ProgressData(6));
        ASSERT_EQ(Debug::CapturedLines().size(), 1u);
        EXPECT_EQ(Debug::CapturedLines()[0].level, LogLevel::Warning);
        EXPECT_NE(Debug::CapturedLines()[0].text.find("player.dat.damaged"), std::string::npos)
            << Debug::CapturedLines()[0].text;
        EXPECT_EQ(KorvuTest::ReadBytes(Damaged()), bytes);  // kept as it was, to recover by hand
        EXPECT_EQ(KorvuTest::ReadBytes(Path()), ProgressFile::Encode(ProgressData(6)));
    }
}

TEST_F(ProgressRangeTest, ACurrentLevelPastTheLastLevelIsKept) {
    for (const int current : {6, 29, INT_MAX}) {
        SCOPED_TRACE(current);
        KorvuTest::WriteBytes(Path(), Written(6, [current](ProgressData& p) { p.currentLevel[0] = current; }));
        Start(6);
        EXPECT_TRUE(Debug::CapturedLines().empty());
        EXPECT_EQ(PlayerProgress::GetCurrentLevel(0), current);
        EXPECT_EQ(PlayerProgress::GetLevelsData(0).size(), 6u);
        EXPECT_EQ(PlayerProgress::GetLevelsData(0)[1].stars, 3);
        EXPECT_FALSE(fs::exists(Damaged()));
    }
}

// Thousands of files with their numbers replaced by the values that break readers: either the
// record read is one a writer could have written, or the file is damaged; through the start-up,
// a damaged file is kept and progress starts afresh, and the original is replaced only by that
// fallback.
TEST_F(ProgressRangeTest, ExtremeNumbersGiveAValidRecordOrTheDamagedFallback) {
    const std::string good = Written(6, [](ProgressData&) {});
    const int32_t extremes[] = {0, 1, 2, 3, 4, -1, -2, 6, 7, 255, 65536, INT_MAX, INT_MIN, INT_MAX - 1};
    std::mt19937 rng(17u);
    auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    auto mutate = [&] {
        std::string bytes = good;
        const int edits = 1 + static_cast<int>(pick(3));
        for (int e = 0; e < edits; ++e) {
            const size_t at = pick(bytes.size() - 4);
            const int32_t v = extremes[pick(std::size(extremes))];
            for (int b = 0; b < 4; ++b) bytes[at + static_cast<size_t>(b)] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * b));
        }
        return bytes;
    };
    auto valid = [](const ProgressData& p) {
        if (p.data.lengths[0] != 4 || p.data.lengths[2] != 2) return false;
        for (int d = 0; d < 4; ++d) {
            if (p.currentLevel[d] < 0) return false;
            for (int l = 0; l < p.data.lengths[1]; ++l) {
                const int32_t state = p.data.at(d, l, 0), stars = p.data.at(d, l, 1);
                if ((state != 0 && state != 1) || stars < 0 || stars > 3) return false;
            }
        }
        return true;
    };
    int damaged = 0, read = 0;
    for (int i = 0; i < 4000; ++i) {
        std::string error;
        const std::optional<ProgressData> p = ProgressFile::Decode(mutate(), error);
        if (p) {
            ++read;
            EXPECT_TRUE(valid(*p)) << "mutation " << i;
        } else {
            ++damaged;
            EXPECT_FALSE(error.empty());
        }
    }
    EXPECT_GT(damaged, 0);
    EXPECT_GT(read, 0);

    // The start-up on a sample of them.
    for (int i = 0; i < 150; ++i) {
        const std::string bytes = mutate();
        std::string error;
        const bool readable = ProgressFile::Decode(bytes, error).has_value();
        KorvuTest::WriteBytes(Path(), bytes);
        std::error_code ec;
        fs::remove(Damaged(), ec);
        Start(6);
        const ProgressData& p = PlayerProgress::progressData();
        EXPECT_TRUE(valid(p)) << "sample " << i;
        EXPECT_EQ(fs::exists(Damaged()), !readable) << "sample " << i;
        if (!readable) {
            EXPECT_EQ(KorvuTest::ReadBytes(Damaged()), bytes) << "sample " << i;
            EXPECT_EQ(p, ProgressData(6)) << "sample " << i;
        }
        EXPECT_EQ(KorvuTest::ReadBytes(Path()), ProgressFile::Encode(p)) << "sample " << i;
    }
}

}  // namespace
