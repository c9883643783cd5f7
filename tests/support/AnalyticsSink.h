#pragma once
// The lines an analytics service's local sink wrote to a data folder.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace KorvuTest {

struct SinkLine {
    std::string event;
    nlohmann::json parameters;
};

// What a line that is not JSON does: it is left out, and with ExpectJson it also fails the test.
enum class SinkCheck { SkipMalformed, ExpectJson };

// "mobile" is the second service.
inline std::vector<SinkLine> ReadAnalyticsSink(const std::filesystem::path& dataFolder,
                                               const std::string& service = "mobile",
                                               SinkCheck check = SinkCheck::SkipMalformed) {
    std::vector<SinkLine> lines;
    std::ifstream in(dataFolder / "analytics" / (service + ".jsonl"));
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (check == SinkCheck::ExpectJson) {
            EXPECT_FALSE(j.is_discarded()) << line;
        }
        if (!j.is_discarded()) lines.push_back({j.value("event", ""), j.value("parameters", nlohmann::json::object())});
    }
    return lines;
}

}  // namespace KorvuTest
