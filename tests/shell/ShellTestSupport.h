#pragma once
// A fresh data folder, preference store and shell state for each test.
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "shell/AnalyticsManager.h"
#include "shell/LocalBackend.h"
#include "shell/Settings.h"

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

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// One parsed line of an analytics sink.
struct SinkLine {
    std::string event;
    nlohmann::json parameters;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/korvu-shell-test-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        ASSERT_NE(made, nullptr);
        dir = made;
        Korvu::Engine::Application::InitDataPath(dir.string());
        Korvu::Engine::Preferences::Open((dir / "prefs.json").string());
        Korvu::Engine::Debug::SetConsoleEnabled(false);
        Korvu::Engine::Time::Reset();
        Korvu::Managers::Settings::ResetToDefaults();
        SetQuestLevels(0);
        Korvu::Backend::LocalBackend::Reset();
        Korvu::Analytics::AnalyticsManager::ResetAdapters();
        Korvu::Engine::Debug::ClearCaptured();
    }

    void TearDown() override {
        Korvu::Managers::Settings::SetSceneInBuildQuery({});
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The build holds "GoalGameLevel_01" .. "GoalGameLevel_<count>".
    static void SetQuestLevels(int count) {
        std::set<std::string> scenes;
        for (int n = 1; n <= count; ++n) scenes.insert(Korvu::Managers::Settings::QuestLevelSceneName(n));
        SetScenes(scenes);
    }
    static void SetScenes(std::set<std::string> scenes) {
        Korvu::Managers::Settings::SetSceneInBuildQuery(
            [scenes = std::move(scenes)](const std::string& name) { return scenes.count(name) != 0; });
    }

    std::vector<SinkLine> Sink(const std::string& service) const {
        std::vector<SinkLine> lines;
        std::ifstream in(dir / "analytics" / (service + ".jsonl"));
        std::string line;
        while (std::getline(in, line)) {
            nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << line;
            if (j.is_discarded()) continue;
            lines.push_back({j.value("event", ""), j.value("parameters", nlohmann::json::object())});
        }
        return lines;
    }

    static int CountLinesContaining(const std::string& part) {
        int n = 0;
        for (const auto& l : Korvu::Engine::Debug::CapturedLines())
            if (l.text.find(part) != std::string::npos) ++n;
        return n;
    }

    fs::path dir;
};

}  // namespace KorvuTest
