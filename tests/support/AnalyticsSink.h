#pragma once
// The lines an analytics service's local sink wrote to a data folder.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace KorvuTest {

struct SinkLine {
    std::string event;
    nlohmann::json parameters;
};

// "mobile" is the second service; lines that are not JSON are left out.
inline std::vector<SinkLine> ReadAnalyticsSink(const std::filesystem::path& dataFolder,
                                               const std::string& service = "mobile") {
    std::vector<SinkLine> lines;
    std::ifstream in(dataFolder / "analytics" / (service + ".jsonl"));
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) lines.push_back({j.value("event", ""), j.value("parameters", nlohmann::json::object())});
    }
    return lines;
}

}  // namespace KorvuTest
