/*
 * Checks how player progress is stored, loaded and changed, from single file bytes up to whole
 * start-ups. Start loads the file into the record held by PlayerProgress, fits it to the level
 * count and leaves a matching file behind; an accepted SaveLevelData then changes that record,
 * rewrites the file and queues a level_up event. Many tests compare the record in memory with one
 * decoded afresh from disk, so a change that reaches only one of them is noticed. A file to be
 * loaded must be written before Start.
 */
#include "ShellTestSupport.h"

#include "game/LaunchData.h"
#include "shell/AnalyticsAdapters.h"
#include "shell/PlayerProgress.h"
#include "shell/ProgressFile.h"

#include <random>
#include <csignal>
#include <sys/resource.h>

using Korvu::Analytics::FirebaseAnalyticsController;
using Korvu::Engine::Debug;
using Korvu::Game::TutorialGameLaunchData;
using Korvu::Managers::Settings;
using Korvu::Player::PlayerProgress;
using Korvu::Player::ProgressData;
using Korvu::Player::ProgressFile;

namespace {

// Reads two hex digits per byte and skips other characters, so the spaces in the record text only
// group it: "0c 02" gives the bytes 12 and 2. A last digit without a partner is dropped.
std::string FromHex(std::string_view hex) {
    std::string out;
    int nibbles = 0, value = 0;
    for (char c : hex) {
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else continue;
        value = value * 16 + v;
        if (++nibbles == 2) {
            out.push_back(static_cast<char>(value));
            nibbles = value = 0;
        }
    }
    return out;
}

// The fresh file for two quest levels, record by record.
const char* const kFreshTwoLevels =
    // stream header: type, root id 1, header id -1, version 1.0
    "00 01000000 ffffffff 01000000 00000000"
    // library: type, id 2, name (67 bytes) "KorvuPyramid, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"
    "0c 02000000 43"
    "4b6f72767550797261 6d6964 2c2056657273696f6e3d312e302e302e30 2c2043756c747572653d6e65757472616c"
    "2c205075626c69634b6579546f6b656e3d6e756c6c"
    // class with members and types: type, object id 1, "Korvu.Player.ProgressData", 2 members
    "05 01000000 19 4b6f7276752e506c617965722e50726f6772657373446174 61 02000000"
    // member names "currentLevel", "data"
    "0c 63757272656e744c6576656c 04 64617461"
    // binary types: primitive array, system class; Int32; "System.Int32[,,]"; library 2
    "07 03 08 10 53797374656d2e496e7433325b2c2c5d 02000000"
    // member values: references to objects 3 and 4
    "09 03000000 09 04000000"
    // currentLevel: single primitive array, id 3, length 4, Int32, [0 0 0 0]
    "0f 03000000 04000000 08 00000000 00000000 00000000 00000000"
    // data: binary array, id 4, rectangular, rank 3, lengths 4 2 2, primitive Int32
    "07 04000000 02 03000000 04000000 02000000 02000000 00 08"
    // values, last index fastest: per difficulty (level 0: open, 0 stars) (level 1: locked, 0 stars)
    "01000000 00000000 00000000 00000000"
    "01000000 00000000 00000000 00000000"
    "01000000 00000000 00000000 00000000"
    "01000000 00000000 00000000 00000000"
    // message end
    "0b";

// A record with a distinct value in every slot.
ProgressData Numbered(int levels) {
    ProgressData p(levels);
    p.currentLevel = {3, 5, 0, levels - 1};
    for (int d = 0; d < 4; ++d)
        for (int l = 0; l < levels; ++l) {
            // Open flags alternate and stars run through 0 to 3, so that mixed-up indices show. At
            // difficulty 2, level 3 the values are (3 + 2) % 2 = 1 and (21 + 2) % 4 = 3.
            p.data.at(d, l, 0) = (l + d) % 2;
            p.data.at(d, l, 1) = (l * 7 + d) % 4;
        }
    return p;
}

class PlayerProgressTest : public KorvuTest::ShellTest {
protected:
    static void Start(int levels) { StartProgress(levels); }
    std::string FileBytes() const { return KorvuTest::ReadBytes(PlayerProgress::filePath()); }
    void WriteFile(const std::string& bytes) const { KorvuTest::WriteBytes(PlayerProgress::filePath(), bytes); }
    // Decodes the file on disk, not the record in memory. If that fails, the test is marked as
    // failed but goes on with a default record.
    ProgressData FileRecord() const {
        std::string error;
        auto p = ProgressFile::Decode(FileBytes(), error);
        EXPECT_TRUE(p.has_value()) << error;
        return p.value_or(ProgressData());
    }
    // Counts in the back-end queue, which no test here drains, so tests compare the count before
    // and after a save.
    static int LevelUpsQueued() {
        int n = 0;
        for (const auto& e : FirebaseAnalyticsController::instance().eventsQueue()) n += e.eventName == "level_up";
        return n;
    }
};

TEST_F(PlayerProgressTest, FreshFileMatchesTheRecordSequenceByteForByte) {
    Start(2);
    EXPECT_EQ(FileBytes(), FromHex(kFreshTwoLevels));
    EXPECT_TRUE(Debug::CapturedLines().empty());
}

TEST_F(PlayerProgressTest, ValuesAreReadWithTheLastIndexFastest) {
    std::string bytes = FromHex(kFreshTwoLevels);
    // currentLevel[2] and data[2, 1, stars] patched in place.
    const size_t currentLevelAt = bytes.size() - 1 - 64 - 24 - 16 + 8;
    // Index of [2, 1, 1] with lengths 4, 2, 2: (2 * 2 + 1) * 2 + 1 = 11, so byte 44 of the 64
    // value bytes that end just before the closing byte.
    const size_t starsAt = bytes.size() - 1 - 64 + ((2 * 2 + 1) * 2 + 1) * 4;
    // The offset is counted back from the end of the file: closing byte, 64 value bytes, the
    // 24-byte header of data, then the 16 bytes of currentLevel, whose element 2 starts 8 bytes
    // in. Integers are little-endian and this one is 0, so setting its lowest byte sets the whole
    // value.
    bytes[currentLevelAt] = 1;
    bytes[starsAt] = 3;
    std::string error;
    auto p = ProgressFile::Decode(bytes, error);
    ASSERT_TRUE(p) << error;
    EXPECT_EQ(p->currentLevel, (std::array<int32_t, 4>{0, 0, 1, 0}));
    EXPECT_EQ(p->data.at(2, 1, 1), 3);
    EXPECT_EQ(ProgressFile::Encode(*p), bytes);
}

TEST_F(PlayerProgressTest, FileGrowsByThirtyTwoBytesPerLevel) {
    // One more level adds 4 difficulties * 2 values * 4 bytes = 32.
    EXPECT_EQ(ProgressFile::Encode(ProgressData(21)).size() - ProgressFile::Encode(ProgressData(20)).size(), 32u);
}

TEST_F(PlayerProgressTest, MoreLevelsKeepStoredPairsAndAddLockedOnes) {
    WriteFile(ProgressFile::Encode(Numbered(20)));
    Start(25);
    const ProgressData& p = PlayerProgress::progressData();
    const ProgressData old = Numbered(20);
    EXPECT_EQ(p.currentLevel, old.currentLevel);
    for (int d = 0; d < 4; ++d) {
        for (int l = 0; l < 20; ++l) {
            EXPECT_EQ(p.data.at(d, l, 0), old.data.at(d, l, 0));
            EXPECT_EQ(p.data.at(d, l, 1), old.data.at(d, l, 1));
        }
        for (int l = 20; l < 25; ++l) {
            EXPECT_EQ(p.data.at(d, l, 0), 0);
            EXPECT_EQ(p.data.at(d, l, 1), 0);
        }
    }
    // Start must also have brought the file to 25 levels, without waiting for the first save.
    EXPECT_EQ(FileRecord(), p);
    EXPECT_EQ(FileRecord().data.lengths[1], 25);
    EXPECT_TRUE(Debug::CapturedLines().empty());
}

TEST_F(PlayerProgressTest, FewerLevelsDropTheLevelsPastTheCount) {
    WriteFile(ProgressFile::Encode(Numbered(25)));
    Start(20);
    const ProgressData old = Numbered(25);
    const ProgressData stored = FileRecord();
    EXPECT_EQ(stored.data.lengths, (std::array<int32_t, 3>{4, 20, 2}));
    for (int d = 0; d < 4; ++d)
        for (int l = 0; l < 20; ++l) EXPECT_EQ(stored.data.at(d, l, 1), old.data.at(d, l, 1));
    // Current levels are carried over unclamped: entry 3 is still 24 although the levels now end
    // at 19.
    EXPECT_EQ(stored.currentLevel, old.currentLevel);
    EXPECT_EQ(PlayerProgress::GetLevelsData(0).size(), 20u);
}

TEST_F(PlayerProgressTest, UnreadableFilesAreLoggedOnceAndReplacedByTheFreshRecord) {
    const std::string good = ProgressFile::Encode(Numbered(6));
    const size_t valuesAt = good.size() - 1 - 6 * 32;
    // The replacements used below are as long as the text they replace, so length prefixes and
    // offsets stay right and only the name differs.
    auto replace = [](std::string s, std::string_view from, std::string_view to) {
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    auto patchInt = [](std::string s, size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
        return s;
    };
    // The values, 6 * 32 = 192 bytes, follow two type bytes, and before those stand the three
    // lengths of 4 bytes each: difficulties, levels, values per level.
    const size_t lengthsAt = valuesAt - 2 - 12;
    struct Case {
        const char* name;
        std::string bytes;
    };
    // For the currentLevel of five, the offset steps back from the lengths over the first 10 bytes
    // of the data record and the 26 bytes of the currentLevel record, then 5 forward past its type
    // and id, which lands on its length. The huge lengths give element counts beyond 32 bits, and
    // such a file must be refused like the others.
    const Case cases[] = {
        {"cut inside the data values", good.substr(0, valuesAt + 50)},
        {"cut before the message end", good.substr(0, good.size() - 1)},
        {"empty", ""},
        {"another format", "{\"currentLevel\": [0, 0, 0, 0]}"},
        {"another object type", replace(good, "Korvu.Player.ProgressData", "Korvu.Player.ProgressDatb")},
        {"another library", replace(good, "KorvuPyramid", "KorvuPyramie")},
        {"member renamed", replace(good, "currentLevel", "currentLevex")},
        {"negative level count", patchInt(good, lengthsAt + 4, -6)},
        {"huge level count", patchInt(good, lengthsAt + 4, 0x7fffffff)},
        {"huge lengths", patchInt(patchInt(good, lengthsAt, 0x7fffffff), lengthsAt + 8, 0x7fffffff)},
        {"currentLevel of five", patchInt(good, lengthsAt - 10 - 26 + 5, 5)},
        {"trailing value bytes lost", good.substr(0, good.size() - 3)},
    };
    for (const Case& c : cases) {
        WriteFile(c.bytes);
        Start(6);
        EXPECT_EQ(PlayerProgress::progressData(), ProgressData(6)) << c.name;
        EXPECT_EQ(FileRecord(), ProgressData(6)) << c.name;
        ASSERT_EQ(Debug::CapturedLines().size(), 1u) << c.name;
        EXPECT_NE(Debug::CapturedLines()[0].text.find(":, Progress file"), std::string::npos)
            << c.name << ": " << Debug::CapturedLines()[0].text;
    }
}

TEST_F(PlayerProgressTest, AMissingFileGivesTheFreshRecordSilently) {
    Start(3);
    EXPECT_EQ(PlayerProgress::progressData(), ProgressData(3));
    EXPECT_EQ(FileRecord(), ProgressData(3));
    EXPECT_TRUE(Debug::CapturedLines().empty());
    const auto levels = PlayerProgress::GetLevelsData(1);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0], (PlayerProgress::LevelData{1, 0}));
    EXPECT_EQ(levels[1], (PlayerProgress::LevelData{0, 0}));
}

TEST_F(PlayerProgressTest, StarsNeverDrop) {
    Start(5);
    PlayerProgress::SaveLevelData(1, 0, 3);
    EXPECT_EQ(PlayerProgress::GetCurrentLevel(1), 1);
    const ProgressData before = PlayerProgress::progressData();
    const int levelUps = LevelUpsQueued();

    // With the file gone, a write by the next save would bring it back, so even rewriting the same
    // content would be noticed.
    std::filesystem::remove(PlayerProgress::filePath());
    PlayerProgress::SaveLevelData(1, 0, 2);
    EXPECT_EQ(PlayerProgress::progressData(), before);
    EXPECT_FALSE(std::filesystem::exists(PlayerProgress::filePath())) << "nothing may be written";
    EXPECT_EQ(LevelUpsQueued(), levelUps);
}

TEST_F(PlayerProgressTest, EqualStarsRewriteAndReportAgain) {
    Start(5);
    PlayerProgress::SaveLevelData(0, 0, 2);
    const int levelUps = LevelUpsQueued();
    // Removed so that FileRecord below can only read what the second save wrote.
    std::filesystem::remove(PlayerProgress::filePath());
    PlayerProgress::SaveLevelData(0, 0, 2);
    EXPECT_EQ(LevelUpsQueued(), levelUps + 1);
    EXPECT_EQ(FileRecord(), PlayerProgress::progressData());
    EXPECT_EQ(PlayerProgress::GetCurrentLevel(0), 1) << "the level below the current one opens nothing";
}

TEST_F(PlayerProgressTest, WinsOpenTheNextLevelOnlyFromTheCurrentOne) {
    Start(3);
    // Opening depends on finishing the current level, not on stars: level 0 with 1 star moves the
    // current level from 0 to 1, and level 1 with 0 stars moves it to 2.
    PlayerProgress::SaveLevelData(2, 0, 1);
    PlayerProgress::SaveLevelData(2, 1, 0);  // skipped by a rewarded ad
    auto levels = PlayerProgress::GetLevelsData(2);
    EXPECT_EQ(levels[1], (PlayerProgress::LevelData{1, 0}));
    EXPECT_EQ(levels[2], (PlayerProgress::LevelData{1, 0}));
    EXPECT_EQ(PlayerProgress::GetCurrentLevel(2), 2);

    // The last level opens nothing but still reports the level-up with l + 1 = N.
    PlayerProgress::SaveLevelData(2, 2, 3);
    EXPECT_EQ(PlayerProgress::GetCurrentLevel(2), 2);
    EXPECT_EQ(PlayerProgress::GetLevelsData(2)[2], (PlayerProgress::LevelData{1, 3}));
    const auto& last = FirebaseAnalyticsController::instance().eventsQueue().back();
    EXPECT_EQ(last.eventName, "level_up");
    ASSERT_TRUE(last.parameters);
    // Parameters are read by position: level 2 + 1 = 3 first, then difficulty 2. std::get throws
    // unless the value is held as an int.
    EXPECT_EQ(std::get<int>((*last.parameters)[0].value), 3);
    EXPECT_EQ(std::get<int>((*last.parameters)[1].value), 2);
    EXPECT_EQ(FileRecord(), PlayerProgress::progressData());
}

TEST_F(PlayerProgressTest, TutorialWinsAreRecordedInDifficultyZero) {
    Start(4);
    // The expected slot shows that this tutorial shares difficulty 0, level 0 with the ordinary
    // game, so its 2 stars count there and level 1 opens.
    const TutorialGameLaunchData tutorial(0, true);
    PlayerProgress::SaveLevelData(tutorial.difficulty, tutorial.level, 2);
    EXPECT_EQ(PlayerProgress::GetLevelsData(0)[0], (PlayerProgress::LevelData{1, 2}));
    EXPECT_EQ(PlayerProgress::GetCurrentLevel(0), 1);
}

TEST_F(PlayerProgressTest, ResultsOutsideTheRecordChangeNothing) {
    Start(3);
    const ProgressData before = PlayerProgress::progressData();
    // One step past each end of both indices: difficulties run from 0 to 3, and levels from 0 to 2
    // here.
    for (auto [d, l] : {std::pair{4, 0}, std::pair{-1, 0}, std::pair{0, 3}, std::pair{0, -1}}) {
        PlayerProgress::SaveLevelData(d, l, 3);
        EXPECT_EQ(PlayerProgress::progressData(), before) << d << "," << l;
    }
    EXPECT_EQ(PlayerProgress::GetCurrentLevel(7), 0);
    EXPECT_TRUE(PlayerProgress::GetLevelsData(-1).empty());
}

TEST_F(PlayerProgressTest, MaxLevelIsTheLargestCurrentLevel) {
    struct Case {
        std::array<int32_t, 4> current;
        int expected;
    };
    // The all-negative case expects 0, not -1: the result does not fall below zero.
    for (const Case& c : {Case{{2, 5, 0, 1}, 5}, Case{{0, 0, 0, 0}, 0}, Case{{-3, -1, -2, -4}, 0}}) {
        ProgressData p(8);
        p.currentLevel = c.current;
        WriteFile(ProgressFile::Encode(p));
        Start(8);
        EXPECT_EQ(PlayerProgress::maxLevel(), c.expected);
    }
}

TEST_F(PlayerProgressTest, AnInterruptedSaveLeavesThePreviousFileIntact) {
    Start(4);
    PlayerProgress::SaveLevelData(0, 0, 3);
    const std::string previous = FileBytes();

    // A crash mid-write leaves a partial temporary file; the next start reads the real one.
    KorvuTest::WriteBytes(PlayerProgress::filePath() + ".tmp", previous.substr(0, 40));
    Start(4);
    EXPECT_EQ(PlayerProgress::GetLevelsData(0)[0].stars, 3);
    EXPECT_TRUE(Debug::CapturedLines().empty());

    // A write that fails part-way keeps the previous file and the new record in memory (every
    // save writes a temporary file of its own: a file-size limit below the record stops it).
    std::filesystem::remove(PlayerProgress::filePath() + ".tmp");
    {
        rlimit limit{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        // Only the soft limit is lowered; the hard one stays, so the old limit can be put back.
        // Forty bytes is far below the record, whose values alone take 4 * 32 = 128.
        const rlimit small{40, limit.rlim_max};
        // Going over the limit raises SIGXFSZ, which ends the process by default; ignored, it lets
        // the write fail with an error instead. The old handler comes back only after the limit
        // has been restored.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        PlayerProgress::SaveLevelData(0, 1, 2);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, previousHandler);
    }
    EXPECT_EQ(FileBytes(), previous);
    EXPECT_EQ(PlayerProgress::GetLevelsData(0)[1].stars, 2);
    for (const auto& line : Debug::CapturedLines()) EXPECT_EQ(line.text, "GOAL_GAME_LEVEL_UP");  // the write failed silently

    // The next change writes everything once the file can be written again.
    std::filesystem::remove_all(PlayerProgress::filePath() + ".tmp");
    PlayerProgress::SaveLevelData(0, 2, 1);
    EXPECT_EQ(FileRecord(), PlayerProgress::progressData());
    // Level 1 was saved while writing was impossible; its 2 stars reach the file now because a
    // save writes the whole record.
    EXPECT_EQ(FileRecord().data.at(0, 1, 1), 2);
}

// Thousands of damaged files: the reader never crashes or hangs, and whatever it accepts is
// exactly what the bytes say (it encodes back to the same bytes).
TEST_F(PlayerProgressTest, MutatedFilesGiveTheFreshRecordOrTheRightOne) {
    const std::string good = ProgressFile::Encode(Numbered(5));
    std::mt19937 rng(20261223u);
    // Picks from 0 to n - 1. n must not be 0, since n - 1 would wrap to the largest size_t and the
    // index could lie far outside the string.
    auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    int accepted = 0;
    for (int i = 0; i < 5000; ++i) {
        std::string bytes = good;
        const int edits = 1 + static_cast<int>(pick(3));
        for (int e = 0; e < edits; ++e) {
            switch (pick(5)) {
                case 0: bytes[pick(bytes.size())] = static_cast<char>(pick(256)); break;
                case 1: bytes[pick(bytes.size())] ^= static_cast<char>(1 << pick(8)); break;
                case 2: bytes.resize(pick(bytes.size() + 1)); break;
                case 3: bytes.insert(pick(bytes.size() + 1), 1, static_cast<char>(pick(256))); break;
                case 4: if (!bytes.empty()) bytes.erase(pick(bytes.size()), 1 + pick(8)); break;
            }
            // An edit may have emptied the string, and the next pick(bytes.size()) needs at least
            // one byte.
            if (bytes.empty()) bytes = std::string(1, static_cast<char>(pick(256)));
        }
        std::string error;
        auto p = ProgressFile::Decode(bytes, error);
        if (!p) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        ++accepted;
        const std::string again = ProgressFile::Encode(*p);
        // Bytes may be left over after the closing one, so the encoding may be shorter than the
        // file; it must then match the start of the file exactly.
        ASSERT_LE(again.size(), bytes.size());
        EXPECT_EQ(bytes.substr(0, again.size()), again) << "mutation " << i;
    }
    EXPECT_GT(accepted, 0);  // value bytes are mutated too, and such files stay readable

    // The whole start-up path on a sample of them.
    std::mt19937 rng2(7u);
    for (int i = 0; i < 200; ++i) {
        std::string bytes = good;
        bytes[std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(rng2)] ^= 0x5A;
        std::string error;
        // Decoding the same bytes directly tells which outcome Start must show: the stored record,
        // or a fresh one with one logged line.
        auto decoded = ProgressFile::Decode(bytes, error);
        WriteFile(bytes);
        Start(5);
        if (decoded) {
            EXPECT_EQ(PlayerProgress::progressData(), ProgressData(5, *decoded));
            EXPECT_TRUE(Debug::CapturedLines().empty());
        } else {
            EXPECT_EQ(PlayerProgress::progressData(), ProgressData(5));
            EXPECT_EQ(Debug::CapturedLines().size(), 1u);
        }
        // Either way the file must decode to the record in memory afterwards, so a rejected file
        // has been replaced.
        EXPECT_EQ(FileRecord(), PlayerProgress::progressData());
    }
}

}  // namespace
