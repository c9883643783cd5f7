/*
 * Reads dotted version text into a list of numbers and compares two such lists part by part, the
 * first difference deciding.
 */
#include "shell/platform/AppVersion.h"

#include <algorithm>
#include <charconv>

#ifndef KORVU_VERSION
#define KORVU_VERSION "0.0.0"
#endif

namespace Korvu::Platform {

const char* AppVersion::Current() { return KORVU_VERSION; }

std::optional<std::vector<int>> AppVersion::Parse(const std::string& text) {
    std::vector<int> parts;
    const char* p = text.data();
    const char* end = p + text.size();
    while (true) {
        int value = 0;
        const auto [next, ec] = std::from_chars(p, end, value);
        // from_chars fails on an empty range and on a number too large for int, so "1.", "1..2"
        // and an oversized part are all refused; it does accept a minus sign, hence the separate
        // test for negative values.
        if (ec != std::errc() || next == p || value < 0) return std::nullopt;
        parts.push_back(value);
        if (parts.size() > 4) return std::nullopt;
        if (next == end) return parts;
        if (*next != '.') return std::nullopt;
        p = next + 1;
    }
}

bool AppVersion::IsNewer(const std::vector<int>& candidate, const std::vector<int>& current) {
    const size_t n = std::max(candidate.size(), current.size());
    for (size_t i = 0; i < n; ++i) {
        const int a = i < candidate.size() ? candidate[i] : 0;
        const int b = i < current.size() ? current[i] : 0;
        if (a != b) return a > b;
    }
    return false;
}

}  // namespace Korvu::Platform
