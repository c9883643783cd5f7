#pragma once
// The game's own debug line: "<seconds since start-up>:" then ", <text>" per argument, written to
// the engine log at info level. Log::Push("Lobby started") at 12.5 s writes "12.5:, Lobby started".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Korvu::Utils {

// One argument of Log::Push turned into its text. Null pointers and empty optionals are absent
// arguments and give an empty text.
class LogArg {
public:
    LogArg(std::nullptr_t) {}
    LogArg(const char* text) : _text(text ? text : "") {}
    LogArg(std::string_view text) : _text(text) {}
    LogArg(const std::string& text) : _text(text) {}
    LogArg(bool value) : _text(value ? "True" : "False") {}
    LogArg(char c) : _text(1, c) {}
    LogArg(float value);
    LogArg(double value);
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                               !std::is_same_v<T, char>, int> = 0>
    LogArg(T value) : _text(std::to_string(value)) {}
    template <typename T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    LogArg(T value) : _text(std::to_string(static_cast<std::underlying_type_t<T>>(value))) {}
    template <typename T>
    LogArg(const std::optional<T>& value) : _text(value ? LogArg(*value).text() : std::string()) {}

    const std::string& text() const { return _text; }

private:
    std::string _text;
};

class Log {
public:
    template <typename... Args>
    static void Push(const Args&... args) {
        Write({LogArg(args)...});
    }

    // The line Push would write at `seconds` since start-up.
    static std::string Format(float seconds, const std::vector<LogArg>& args);

    // Shortest text that reads back as the same value: 12.5, 0.1, 3, -0.25, 3.4028235E+38.
    static std::string FormatNumber(float value);
    static std::string FormatNumber(double value);

private:
    static void Write(const std::vector<LogArg>& args);
};

}  // namespace Korvu::Utils
