// Saves that survive kill -9: a writer process saves the settings and the quest progress in a loop
// and is killed with SIGKILL at a random moment, hundreds of times over one data folder, at times
// beside a second writer. Every file left is a complete version a writer wrote (never a cut or
// mixed one), the next start reads it without a word, and the next writer carries on from it.
#include "ShellTestSupport.h"

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/PlayerProgress.h"
#include "shell/ProgressFile.h"

using Korvu::Engine::Debug;
using Korvu::Engine::Preferences;
using Korvu::Managers::Settings;
using Korvu::Player::PlayerProgress;
using Korvu::Player::ProgressData;

namespace {

constexpr int kLevels = 30;
constexpr int kDifficulties = ProgressData::DIFFICULTY_COUNT;

class SaveKillTest : public KorvuTest::ShellTest {
protected:
    // As the game starts: the settings, then the progress for the build's quest levels.
    void Start() {
        Settings::ResetToDefaults();
        Preferences::Open((dir / "prefs.json").string());
        Settings::Init();
        PlayerProgress::Init();
    }

    // The writer: from what the last one left, each round one more volume and one more won level
    // (difficulty by difficulty, level by level), each saved at once; all won, it starts afresh.
    // `started` gets a byte once the writer has started and begins its loop.
    [[noreturn]] void Write(int round, int started) {
        Start();
        const char byte = 1;
        (void)!::write(started, &byte, 1);
        for (;; ++round) {
            Settings::setSoundVolume(static_cast<float>(round % 1000) / 1000.0f);
            const int won = WonLevels(PlayerProgress::progressData());
            if (won == kDifficulties * kLevels) {
                Korvu::Engine::WriteFileAtomically(PlayerProgress::filePath(),
                                                   Korvu::Player::ProgressFile::Encode(ProgressData(kLevels)));
                PlayerProgress::Init();
            } else {
                PlayerProgress::SaveLevelData(won / kLevels, won % kLevels, 3);
            }
        }
    }

    // The levels won, when they are the first ones in the writer's order; -1 when they are not.
    static int WonLevels(const ProgressData& p) {
        int won = 0;
        bool gap = false;
        for (int d = 0; d < kDifficulties; ++d)
            for (int l = 0; l < kLevels; ++l) {
                const bool three = p.data.at(d, l, ProgressData::STARS) == 3;
                if (three && gap) return -1;
                gap = gap || !three;
                won += three;
            }
        return won;
    }
};

TEST_F(SaveKillTest, EveryFileAKilledWriterLeavesIsAWholeVersionTheNextStartReads) {
    SetQuestLevels(kLevels);
    Start();
    ASSERT_EQ(Settings::questLevelCount(), kLevels);
    std::mt19937 rng(917u);
    int settingsSeen = 0, progressSeen = 0, lastWon = 0;
    for (int kill = 0; kill < 300; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        // Every third round two writers save into the folder at once, as two copies of the game.
        // Every fourth kill may fall while a writer starts (its start saves too); the others fall in
        // the writers' loops however slowly a loaded machine starts them.
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        std::vector<pid_t> writers;
        for (int w = 0; w < (kill % 3 == 0 ? 2 : 1); ++w) {
            const pid_t writer = ::fork();
            ASSERT_GE(writer, 0);
            if (writer == 0) Write(kill * 7 + w * 500, started[1]);
            writers.push_back(writer);
        }
        ::close(started[1]);  // a writer that dies before it starts ends the read
        if (kill % 4 != 0) {
            char byte = 0;
            for (size_t w = 0; w < writers.size(); ++w) EXPECT_EQ(::read(started[0], &byte, 1), 1);
        }
        ::close(started[0]);
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 8000)(rng));
        for (pid_t writer : writers) {
            ::kill(writer, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(writer, &status, 0), writer);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";
        }

        // The settings: the writer's file whole, its volume one the writer set.
        const nlohmann::json prefs = nlohmann::json::parse(KorvuTest::ReadBytes(dir / "prefs.json"), nullptr, false);
        ASSERT_TRUE(prefs.is_object()) << KorvuTest::ReadBytes(dir / "prefs.json");
        ASSERT_EQ(prefs.size(), static_cast<size_t>(Settings::KEY_COUNT));
        const double volume = prefs["SoundVolume"]["float"].get<double>();
        EXPECT_NEAR(volume * 1000.0, std::round(volume * 1000.0), 1e-3) << volume;
        settingsSeen += volume != 1.0;

        // The progress: a record that decodes, its won levels the first ones in the writer's order.
        std::string error;
        const auto stored = Korvu::Player::ProgressFile::Decode(KorvuTest::ReadBytes(PlayerProgress::filePath()), error);
        ASSERT_TRUE(stored) << error;
        const int won = WonLevels(*stored);
        ASSERT_GE(won, 0);
        // Won levels only grow, but for a fresh start once all were won (a round saves a few dozen at most).
        EXPECT_TRUE(won >= lastWon || lastWon > kDifficulties * kLevels - 40) << won << " after " << lastWon;
        progressSeen += won != lastWon;
        lastWon = won;
        EXPECT_FALSE(std::filesystem::exists(PlayerProgress::filePath() + PlayerProgress::DAMAGED_SUFFIX));

        // The next start reads both without a warning and holds what the files hold.
        Debug::ClearCaptured();
        Start();
        for (const auto& line : Debug::CapturedLines()) EXPECT_NE(line.level, Korvu::Engine::LogLevel::Warning) << line.text;
        EXPECT_FLOAT_EQ(Settings::soundVolume(), static_cast<float>(volume));
        EXPECT_EQ(PlayerProgress::progressData(), *stored);
    }
    // The writers got to save, not only to start.
    EXPECT_GT(settingsSeen, 100);
    EXPECT_GT(progressSeen, 100);
}

}  // namespace
