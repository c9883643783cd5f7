#pragma once
// Damages a text file (JSON mostly) the way a disk, an editor or an attacker does: bytes flipped,
// the text cut, structure characters inserted, a number swapped for an extreme or a value of
// another kind, an object repeated thousands of times, a value nested thousands deep or a string
// made huge. Seeded, so a failing case is found again by its number.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>

namespace KorvuTest {

class TextMutator {
public:
    explicit TextMutator(uint32_t seed) : _rng(seed) {}

    size_t Pick(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(_rng); }

    // One to three damages of `good`.
    std::string Mutate(const std::string& good) {
        std::string text = good;
        for (int e = 0, edits = 1 + static_cast<int>(Pick(3)); e < edits && !text.empty(); ++e) {
            switch (Pick(9)) {
                case 0: text[Pick(text.size())] = static_cast<char>(Pick(256)); break;
                case 1: text.resize(Pick(text.size() + 1)); break;
                case 2: text.insert(Pick(text.size() + 1), std::string(1 + Pick(4), "{[]}\",:0e-"[Pick(10)])); break;
                case 3:
                case 4: ReplaceNumber(text, kExtremes[Pick(std::size(kExtremes))]); break;
                case 5: RepeatObject(text); break;
                case 6: ReplaceNumber(text, Nested(1 + Pick(20000))); break;
                case 7: ReplaceNumber(text, "\"" + std::string(1 + Pick(200000), 'x') + "\""); break;
                default: ReplaceString(text); break;
            }
        }
        return text;
    }

private:
    static constexpr const char* kExtremes[] = {
        "2147483648", "-2147483649", "1e39", "-1e39", "1e400", "-1e400", "NaN", "Infinity", "null", "\"x\"", "\"\"",
        "[]", "{}", "true", "false", "-0", "0.5", "-1", "0", "1e-45", "9223372036854775807", "18446744073709551616",
        "[[[[[[[[[[[[1]]]]]]]]]]]]", "3.4028235e38", "-3.4028235e38", "1e7", "-1e7", "65536", "\"\\u0000\""};

    static std::string Nested(size_t depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

    void ReplaceNumber(std::string& text, const std::string& value) {
        const size_t at = text.find_first_of("-0123456789", Pick(text.size()));
        if (at == std::string::npos) return;
        const size_t end = text.find_first_not_of("-+0123456789.eE", at);
        text.replace(at, (end == std::string::npos ? text.size() : end) - at, value);
    }

    // A string value or key swapped for another kind, or for text that is nearly right.
    void ReplaceString(std::string& text) {
        static const char* const kValues[] = {"1", "null", "[]", "{}", "\"\"", "\"screenshot\"", "\"../../x\"", "\"%s%n\""};
        const size_t at = text.find('"', Pick(text.size()));
        if (at == std::string::npos) return;
        const size_t end = text.find('"', at + 1);
        if (end == std::string::npos) return;
        text.replace(at, end - at + 1, kValues[Pick(std::size(kValues))]);
    }

    // An object repeated up to a few thousand times after itself (a list far longer than any), in
    // at most a quarter of a megabyte.
    void RepeatObject(std::string& text) {
        const size_t open = text.find('{', Pick(text.size()));
        if (open == std::string::npos) return;
        int depth = 0;
        size_t close = open;
        for (; close < text.size(); ++close) {
            if (text[close] == '{') ++depth;
            if (text[close] == '}' && --depth == 0) break;
        }
        if (close >= text.size()) return;
        const std::string object = text.substr(open, close - open + 1);
        std::string many;
        const size_t most = std::max<size_t>(2, std::min<size_t>(3000, (256u << 10) / object.size()));
        for (size_t i = 0, n = 1 + Pick(most); i < n; ++i) many += "," + object;
        text.insert(close + 1, many);
    }

    std::mt19937 _rng;
};

}  // namespace KorvuTest
