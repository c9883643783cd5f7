/*
 * Turns an event into one line of JSON and appends it to the service's file. The path is worked
 * out and the file opened anew for each event, so a sink holds nothing but its name.
 */
#include "shell/AnalyticsSink.h"

#include "engine/Application.h"
#include "engine/Time.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace Korvu::Analytics {

std::string AnalyticsSink::filePath() const {
    return Engine::Application::persistentDataPath() + "/analytics/" + _serviceName + ".jsonl";
}

void AnalyticsSink::Record(std::string_view eventName, const AnalyticsParameters* parameters) const {
    // ordered_json keeps insertion order, so fields appear as listed; a repeated name overwrites
    // the earlier value. Null parameters leave {}.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    if (parameters)
        for (const AnalyticsParameter& p : *parameters)
            std::visit([&](const auto& v) { params[p.name] = v; }, p.value);

    nlohmann::ordered_json line;
    line["time"] = Engine::Time::realtimeSinceStartup();
    line["event"] = std::string(eventName);
    line["parameters"] = std::move(params);
    // Texts from outside (an ad service's error) may hold invalid UTF-8; replace, never throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);

    const std::filesystem::path path(filePath());
    std::error_code ec;
    // With an error code this does not throw; if the folder is still absent, the open below fails
    // and the event is dropped.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (!out) return;
    out << text << '\n';
}

}  // namespace Korvu::Analytics
