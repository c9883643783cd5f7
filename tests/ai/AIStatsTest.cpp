// The record of match results in the preference store.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "ai/AIStats.h"
#include "engine/Log.h"
#include "engine/Preferences.h"

namespace {

using Korvu::Engine::Preferences;
using Korvu::Game::AI::AIStats;

// The tests seed and read the store directly under this key, so its spelling must stay the one
// under which AIStats keeps its record.
constexpr const char* KEY = "AILastResilts";
// Compared as exact text, so the order of the two members and the lack of spaces count.
constexpr const char* EMPTY = R"({"lastResults":[],"lastScore":[]})";

class AIStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Korvu::Engine::Debug::SetConsoleEnabled(false);
        Preferences::Open("");  // in memory
        Preferences::DeleteAll();
    }
    void TearDown() override {
        // The last test leaves a file open as the store. Going back to memory first keeps
        // DeleteAll away from that file.
        Preferences::Open("");
        Preferences::DeleteAll();
    }
};

TEST_F(AIStatsTest, FirstInitStoresAnEmptyRecordWithNoSuccess) {
    ASSERT_FALSE(Preferences::HasKey(KEY));
    AIStats::Init();
    EXPECT_EQ(Preferences::GetString(KEY), EMPTY);
    EXPECT_EQ(AIStats::GetCurrentSuccess(), 0.0f);
    EXPECT_EQ(AIStats::successPercent(), 0);
}

TEST_F(AIStatsTest, ResultsAreAppendedStoredAndCounted) {
    AIStats::Init();
    AIStats::AddData(true, {8, 5});
    AIStats::AddData(false, {3, 8});
    AIStats::AddData(true, {8, 7});
    EXPECT_EQ(Preferences::GetString(KEY), R"({"lastResults":[true,false,true],"lastScore":["8:5","3:8","8:7"]})");
    EXPECT_FLOAT_EQ(AIStats::GetCurrentSuccess(), 2.0f / 3.0f);
    EXPECT_EQ(AIStats::successPercent(), 66);  // truncated

    // A later start reads the stored record back.
    AIStats::Reset();
    // Reset writes the empty record to the store at once, so the new text has to be set after it
    // and before Init. Three wins out of four then give 75.
    EXPECT_EQ(Preferences::GetString(KEY), EMPTY);
    Preferences::SetString(KEY, R"({"lastResults":[false,true,true,true],"lastScore":["1:8","8:0","8:2","8:6"]})");
    AIStats::Init();
    EXPECT_EQ(AIStats::successPercent(), 75);
    EXPECT_EQ(AIStats::statsData().lastScore.back(), "8:6");
}

// The four texts are no JSON at all, numbers in place of booleans, a missing lastScore, and an
// array as the root. Init has to drop the result already in memory and still leave the stored text
// untouched.
TEST_F(AIStatsTest, AStoredValueOfAnotherFormReadsAsEmptyAndStaysStored) {
    const char* stored[] = {
        "not json",
        R"({"lastResults":[1,0],"lastScore":[]})",
        R"({"lastResults":[true]})",
        R"([true,false])",
    };
    for (const char* text : stored) {
        SCOPED_TRACE(text);
        AIStats::Init();
        AIStats::AddData(true, {8, 0});  // something to lose
        Preferences::SetString(KEY, text);
        AIStats::Init();
        EXPECT_TRUE(AIStats::statsData().lastResults.empty());
        EXPECT_EQ(AIStats::successPercent(), 0);
        EXPECT_EQ(Preferences::GetString(KEY), text);
    }
}

TEST_F(AIStatsTest, SaveReachesThePreferenceFile) {
    // The process id keeps test runs going on at the same time from sharing one file.
    const auto file = std::filesystem::temp_directory_path() / ("korvu-aistats-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(file);
    Preferences::Open(file.string());
    AIStats::Init();
    AIStats::AddData(false, {2, 8});
    Preferences::Open(file.string());  // what the disk holds
    EXPECT_EQ(Preferences::GetString(KEY), R"({"lastResults":[false],"lastScore":["2:8"]})");
    std::filesystem::remove(file);
}

}  // namespace
