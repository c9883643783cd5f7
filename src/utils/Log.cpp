/*
 * Builds one line of text from a time and a list of arguments and hands it to the engine log.
 * Floats and doubles, the time included, share one formatter that does not depend on the locale;
 * the other argument kinds get their text in the header.
 */
#include "utils/Log.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Korvu::Utils {
namespace {

// Plain decimal notation inside this decimal-exponent range, scientific outside it.
constexpr int kMinFixedExponent = -4;
constexpr int kMaxFixedExponent = 15;

template <typename T>
std::string ShortestText(T value) {
    // Must come before to_chars, whose text for NaN and infinity has no exponent for the parsing
    // below to find.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";

    // Shortest round-trip digits in scientific form: "-1.25e+01".
    char buf[64];
    // The digits depend on T: 0.1f gives the single digit 1, while the same value widened to
    // double would give 0.10000000149011612.
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific);
    if (ec != std::errc()) return "0";
    std::string_view sci(buf, static_cast<size_t>(end - buf));

    const bool negative = !sci.empty() && sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    const size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits += c;
    int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());

    std::string out = negative ? "-" : "";
    if (exponent >= kMinFixedExponent && exponent < kMaxFixedExponent) {
        // Count of digits before the decimal point. 12.5 has digits 125 and exponent 1, so two go
        // in front; 0.05 has digit 5 and exponent -2, so one zero follows "0."; 1500 has digits 15
        // and exponent 3, so two zeros are appended.
        const int intDigits = exponent + 1;
        if (intDigits <= 0) {
            out += "0.";
            out.append(static_cast<size_t>(-intDigits), '0');
            out += digits;
        } else if (static_cast<size_t>(intDigits) >= digits.size()) {
            out += digits;
            out.append(static_cast<size_t>(intDigits) - digits.size(), '0');
        } else {
            out += digits.substr(0, static_cast<size_t>(intDigits));
            out += '.';
            out += digits.substr(static_cast<size_t>(intDigits));
        }
        return out;
    }
    // One digit goes before the point and the exponent is padded to two digits: 1e15 becomes 1E+15
    // and 0.00001 becomes 1E-05.
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1, std::string::npos);
    }
    out += exponent < 0 ? "E-" : "E+";
    const int absExp = std::abs(exponent);
    if (absExp < 10) out += '0';
    out += std::to_string(absExp);
    return out;
}

}  // namespace

LogArg::LogArg(float value) : _text(Log::FormatNumber(value)) {}
LogArg::LogArg(double value) : _text(Log::FormatNumber(value)) {}

std::string Log::FormatNumber(float value) { return ShortestText(value); }
std::string Log::FormatNumber(double value) { return ShortestText(value); }

std::string Log::Format(float seconds, const std::vector<LogArg>& args) {
    std::string line = FormatNumber(seconds) + ":";
    for (const LogArg& arg : args) {
        // An argument with empty text still adds its separator, so 3 seconds and one null pointer
        // give "3:, ".
        line += ", ";
        line += arg.text();
    }
    return line;
}

void Log::Write(const std::vector<LogArg>& args) {
    Engine::Debug::Log(Format(Engine::Time::realtimeSinceStartup(), args));
}

}  // namespace Korvu::Utils
