#pragma once
// Engine log: info / warning / error lines to the console and a file in the data folder.
// Every line is also kept in memory so tests can read what was logged.
#include <string>
#include <string_view>
#include <vector>

namespace Korvu::Engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);

    // Adds a file sink at `path` (created or appended). Returns false if it cannot be opened.
    static bool OpenLogFile(const std::string& path);
    // Silences the console (tests, simulations); the capture and the file still receive lines.
    static void SetConsoleEnabled(bool enabled);

    static const std::vector<LogLine>& CapturedLines();
    static bool HasLine(std::string_view text);  // exact match of a captured line
    static bool HasLineContaining(std::string_view part);
    static void ClearCaptured();
};

}  // namespace Korvu::Engine
