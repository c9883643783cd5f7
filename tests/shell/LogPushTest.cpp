/*
 * Checks the text that the log helper builds: seconds, a colon, then each argument after a comma,
 * with numbers in their shortest form.
 */
#include "utils/Log.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using Korvu::Engine::Debug;
using Korvu::Engine::Time;
using Korvu::Utils::Log;

TEST(LogPush, WritesSecondsThenEachArgumentAtInfoLevel) {
    Debug::SetConsoleEnabled(false);
    Debug::ClearCaptured();
    Time::Reset();
    Time::BeginFrame(12.5f);
    Log::Push("Lobby started");
    ASSERT_FALSE(Debug::CapturedLines().empty());
    EXPECT_EQ(Debug::CapturedLines().back().text, "12.5:, Lobby started");
    EXPECT_EQ(Debug::CapturedLines().back().level, Korvu::Engine::LogLevel::Info);

    const char* absent = nullptr;
    // A null string and an empty optional become empty text but keep their separators, hence three
    // commas between 3 and 0.25.
    Log::Push("Отправляю", std::string("BOOT_START"), 3, absent, std::optional<int>{}, 0.25f, true);
    EXPECT_EQ(Debug::CapturedLines().back().text, "12.5:, Отправляю, BOOT_START, 3, , , 0.25, True");

    // Without arguments only the time and the colon remain, with no trailing comma.
    Log::Push();
    EXPECT_EQ(Debug::CapturedLines().back().text, "12.5:");
    Time::Reset();
}

// Plain notation holds down to 0.0001, and 0.00001 switches to an exponent; 1/3 stops at eight
// digits, enough to give the same float back.
TEST(LogPush, NumbersUseTheirShortestNaturalForm) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0"},
        {12.5f, "12.5"},
        {0.1f, "0.1"},
        {3.0f, "3"},
        {-0.25f, "-0.25"},
        {1.0f / 3.0f, "0.33333334"},
        {100000.0f, "100000"},
        {123456.7f, "123456.7"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {3.4028235e38f, "3.4028235E+38"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(Log::FormatNumber(c.value), c.text) << c.text;
    EXPECT_EQ(Log::FormatNumber(0.1), "0.1");
    EXPECT_EQ(Log::Format(1.5f, {42, "x"}), "1.5:, 42, x");
}
