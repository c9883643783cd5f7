#pragma once
// Named parameters of an analytics event: integers or texts, in the order they were added.
#include <string>
#include <variant>
#include <vector>

namespace Korvu::Analytics {

struct AnalyticsParameter {
    std::string name;
    std::variant<int, std::string> value;

    bool operator==(const AnalyticsParameter&) const = default;
};

using AnalyticsParameters = std::vector<AnalyticsParameter>;

}  // namespace Korvu::Analytics
