/*
 * Gives the shell tests a common fixture and helpers that read and write files byte for byte. The
 * settings, preferences, log and clock are static and outlive a test, so SetUp resets them and
 * points them at a new temporary folder, which TearDown removes. Tests then choose the build's
 * levels, run a start and look at the captured log lines or the files left in the folder.
 */
#pragma once
// A fresh data folder, preference store and shell state for each test.
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "shell/AnalyticsManager.h"
#include "shell/LocalBackend.h"
#include "shell/PlayerProgress.h"
#include "shell/Settings.h"
#include "support/AnalyticsSink.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace KorvuTest {

namespace fs = std::filesystem;

// A file that is missing or can't be opened gives an empty string, just like an empty file.
inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream closes on return, so a reader that opens the file next sees all the bytes; a failed
// write is not reported.
inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = MakeTempFolder("shell-test");
        // A fatal failure here ends SetUp and gtest skips the test body, so no test runs with an
        // empty folder path.
        ASSERT_FALSE(dir.empty());
        Korvu::Engine::Application::InitDataPath(dir.string());
        Korvu::Engine::Preferences::Open((dir / "prefs.json").string());
        Korvu::Engine::Debug::SetConsoleEnabled(false);
        Korvu::Engine::Time::Reset();
        Korvu::Managers::Settings::ResetToDefaults();
        SetQuestLevels(0);
        Korvu::Backend::LocalBackend::Reset();
        Korvu::Analytics::AnalyticsManager::ResetAdapters();
        // Comes last so that lines logged by the resets above don't count in a test.
        Korvu::Engine::Debug::ClearCaptured();
    }

    void TearDown() override {
        Korvu::Managers::Settings::SetSceneInBuildQuery({});
        RemoveTempFolder(dir);
    }

    // A start with `levels` quest levels in the build: the settings, then the progress, whose
    // lines alone are captured.
    static void StartProgress(int levels) {
        SetQuestLevels(levels);
        // Must follow SetQuestLevels and precede the progress, which takes its number of levels
        // from the count made here.
        Korvu::Managers::Settings::Init();
        Korvu::Engine::Debug::ClearCaptured();
        Korvu::Player::PlayerProgress::Init();
    }

    // The build holds "GoalGameLevel_01" .. "GoalGameLevel_<count>".
    static void SetQuestLevels(int count) {
        std::set<std::string> scenes;
        for (int n = 1; n <= count; ++n) scenes.insert(Korvu::Managers::Settings::QuestLevelSceneName(n));
        SetScenes(scenes);
    }
    static void SetScenes(std::set<std::string> scenes) {
        // The query owns its set, so it stays valid after the caller's set is gone.
        Korvu::Managers::Settings::SetSceneInBuildQuery(
            [scenes = std::move(scenes)](const std::string& name) { return scenes.count(name) != 0; });
    }

    std::vector<SinkLine> Sink(const std::string& service) const {
        return ReadAnalyticsSink(dir, service, SinkCheck::ExpectJson);
    }

    // Counts lines, not occurrences: a line holding the text twice adds one.
    static int CountLinesContaining(const std::string& part) {
        int n = 0;
        for (const auto& l : Korvu::Engine::Debug::CapturedLines())
            if (l.text.find(part) != std::string::npos) ++n;
        return n;
    }

    // TearDown removes whichever folder this names at the end, so a test that switches to another
    // must remove the first itself, as SettingsFileTest does.
    fs::path dir;
};

}  // namespace KorvuTest
