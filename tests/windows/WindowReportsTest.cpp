/*
 * Taps through the pause and exit windows and compares the analytics lines written to the sink
 * with the expected event names and parameters. The kind of game set on the recording host decides
 * the event prefix and the parameters. The sink keeps growing during a test, so the first test
 * remembers how many lines it has already checked.
 */
#include "WindowsFixture.h"

#include "shell/Settings.h"

namespace KorvuTest {
namespace {

using nlohmann::json;

class WindowReportsTest : public WindowsTest {};

// Pause, resume, pause, restart, pause, menu, leave: every report of the running game.
TEST_F(WindowReportsTest, PauseAndExitWindowsReportTheRunningGameWithItsParameters) {
    // These two settings supply the match's Difficulty and TableSize; its scores, play time and
    // percentage match the recording host's fixed answers.
    Korvu::Managers::Settings::setPVEDifficulty(3);
    Korvu::Managers::Settings::setTableSize(1);
    const json match = {{"Level", 0},      {"Difficulty", 3}, {"TableSize", 1},      {"PlayerScore", 5},
                        {"AIScore", 3},    {"PlayTime", 120}, {"SuccesPercent", 40}};
    const json quest = {{"Level", 7}, {"Difficulty", 2}};
    const json training = {{"Level", 0}, {"Difficulty", 1}};
    struct Case {
        RunningGame game;
        const char* prefix;
        json parameters;
    };
    const Case cases[] = {
        {RunningGame::Match, "PVE_GAME_", match},
        {RunningGame::Quest, "GOAL_GAME_", quest},
        {RunningGame::Training, "TRAINING_GAME_", training},
        {RunningGame::Tutorial02, "TUTORIAL_02_", json::object()},
        {RunningGame::Tutorial03, "TUTORIAL_03_", json::object()},
    };
    size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        host->game = c.game;
        Tap(WindowManager::ShowPauseWindow(), "Panel/ResumeButton");
        Tap(WindowManager::ShowPauseWindow(), "Panel/RestartButton");
        Tap(WindowManager::ShowPauseWindow(), "Panel/HomeButton");
        // The home button has opened the exit confirmation over the pause window, so it is the
        // last in the list.
        Tap(WindowManager::OpenWindows().back(), "Panel/ExitButton");
        EXPECT_TRUE(WindowManager::OpenWindows().empty());

        const auto lines = Sink();
        ASSERT_EQ(lines.size(), seen + 6);
        const std::string p = c.prefix;
        const std::vector<std::string> expected = {p + "PAUSED", p + "RESUMED",     p + "PAUSED",     p + "RESTARTED",
                                                   p + "PAUSED", p + "INTERRUPTED"};
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(lines[seen + i].event, expected[i]) << i;
            EXPECT_EQ(lines[seen + i].parameters, c.parameters) << i;
        }
        seen = lines.size();
    }
}

TEST_F(WindowReportsTest, NoGameAndTheSecondPartOfTheSecondTutorialReportNothing) {
    for (RunningGame game : {RunningGame::None, RunningGame::Tutorial022}) {
        host->game = game;
        Tap(WindowManager::ShowPauseWindow(), "Panel/RestartButton");
    }
    EXPECT_TRUE(Sink().empty());
    // The restart itself still reaches the host once per game; only the report is left out.
    EXPECT_EQ(host->calls, (std::vector<std::string>{"RestartScene", "RestartScene"}));
}

}  // namespace
}  // namespace KorvuTest
