#pragma once
// The build's version and the comparison of dotted version numbers ("1.2.10" > "1.2.9").
#include <optional>
#include <string>
#include <vector>

namespace Korvu::Platform {

class AppVersion {
public:
    // The version this build was made as ("0.1.0").
    static const char* Current();
    // The numbers of "1.2.10": one to four decimal parts; nullopt for anything else.
    static std::optional<std::vector<int>> Parse(const std::string& text);
    // Whether `candidate` is a later version than `current` (missing parts count as 0).
    static bool IsNewer(const std::vector<int>& candidate, const std::vector<int>& current);
};

}  // namespace Korvu::Platform
