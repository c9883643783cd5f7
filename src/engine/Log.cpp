/*
 * Sends each log line two ways: into a list in memory and through one shared spdlog logger to its
 * sinks. The three Debug log calls all go through Write, and the state behind them is created on
 * first use. The console sink can be silenced on its own, and a file sink can join the logger
 * later. The query methods look only at the list in memory.
 */
#include "engine/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>

namespace Korvu::Engine {
namespace {

constexpr size_t kMaxCaptured = 20000;  // older lines are dropped past this

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console;
    std::vector<LogLine> captured;
    bool consoleEnabled = true;

    // The pattern reaches only sinks already attached, so a file sink added later sets its own.
    // Flushing from info upwards means each line Write sends is flushed at once.
    LogState() {
        console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        logger = std::make_shared<spdlog::logger>("korvu", console);
        logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::info);
    }
};

// A local static is built on the first call, so logging also works from the constructors of other
// static objects.
LogState& State() {
    static LogState state;
    return state;
}

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // At 20000 lines the oldest 10000 go in one move, so the costly shift happens once per 10000
    // lines and not on each new one.
    if (s.captured.size() >= kMaxCaptured) s.captured.erase(s.captured.begin(), s.captured.begin() + kMaxCaptured / 2);
    s.captured.push_back({level, std::string(text)});
    switch (level) {
        // The text is passed as an argument, not as the format, so braces in it are printed as
        // they stand.
        case LogLevel::Info: s.logger->info("{}", text); break;
        case LogLevel::Warning: s.logger->warn("{}", text); break;
        case LogLevel::Error: s.logger->error("{}", text); break;
    }
}

}  // namespace

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

// Each success adds one more sink, so opening the same path twice would write each line twice. On
// failure the logger keeps its present sinks and the warning goes to those.
bool Debug::OpenLogFile(const std::string& path) {
    try {
        auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        State().logger->sinks().push_back(file);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        LogWarning(std::string("Log file ") + path + " cannot be opened: " + e.what());
        return false;
    }
}

void Debug::SetConsoleEnabled(bool enabled) {
    LogState& s = State();
    s.consoleEnabled = enabled;
    // This changes the level of the console sink alone; the logger's own info level still applies
    // before it.
    s.console->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

// Refers to the live list: a later log line or ClearCaptured can invalidate references to its
// elements.
const std::vector<LogLine>& Debug::CapturedLines() { return State().captured; }

// Compares the bare text, without the time and level that the sinks print.
bool Debug::HasLine(std::string_view text) {
    for (const LogLine& l : State().captured)
        if (l.text == text) return true;
    return false;
}

bool Debug::HasLineContaining(std::string_view part) {
    for (const LogLine& l : State().captured)
        if (l.text.find(part) != std::string::npos) return true;
    return false;
}

void Debug::ClearCaptured() { State().captured.clear(); }

}  // namespace Korvu::Engine
