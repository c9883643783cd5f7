/*
 * Keeps the match record in one static StatsData and mirrors it to the preference store as JSON.
 * Init fills the record from the store, AddData and Reset change it and write it back at once, and
 * the success figures are worked out from memory alone. Until Init has run they see an empty
 * record.
 */
#include "ai/AIStats.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Preferences.h"

namespace Korvu::Game::AI {

using Engine::Preferences;

std::string AIStats::ToJson(const StatsData& data) {
    nlohmann::ordered_json j;
    j["lastResults"] = nlohmann::ordered_json::array();
    for (bool r : data.lastResults) j["lastResults"].push_back(r);
    j["lastScore"] = data.lastScore;
    return j.dump();
}

bool AIStats::FromJson(const std::string& text, StatsData& data) {
    // With exceptions turned off by the last argument, malformed text comes back as a discarded
    // value, which the next line tests.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    const auto results = j.find("lastResults");
    const auto scores = j.find("lastScore");
    if (results == j.end() || scores == j.end() || !results->is_array() || !scores->is_array()) return false;
    // Filled aside and moved over at the end, so a wrong element halfway through either list
    // leaves the caller's record whole.
    StatsData parsed;
    for (const auto& r : *results) {
        if (!r.is_boolean()) return false;
        parsed.lastResults.push_back(r.get<bool>());
    }
    for (const auto& s : *scores) {
        if (!s.is_string()) return false;
        parsed.lastScore.push_back(s.get<std::string>());
    }
    data = std::move(parsed);
    return true;
}

void AIStats::Init() {
    if (!Preferences::HasKey(KEY_LAST_RESULTS)) {
        _statsData = StatsData{};
        Save();
        return;
    }
    StatsData loaded;
    if (!FromJson(Preferences::GetString(KEY_LAST_RESULTS), loaded))
        Engine::Debug::LogWarning(std::string("Stored ") + KEY_LAST_RESULTS + " is not a results record; starting empty");
    _statsData = std::move(loaded);
}

void AIStats::Save() {
    Preferences::SetString(KEY_LAST_RESULTS, ToJson(_statsData));
    Preferences::Save();
}

void AIStats::AddData(bool result, const std::array<int, 2>& score) {
    _statsData.lastResults.push_back(result);
    _statsData.lastScore.push_back(std::to_string(score[0]) + ":" + std::to_string(score[1]));
    Save();
}

void AIStats::Reset() {
    _statsData = StatsData{};
    Save();
}

float AIStats::GetCurrentSuccess() {
    const auto& results = _statsData.lastResults;
    if (results.empty()) return 0.0f;
    const auto wins = std::count(results.begin(), results.end(), true);
    return static_cast<float>(wins) / static_cast<float>(results.size());
}

// The cast drops the fraction: 2 successes in 3 give 66, not 67.
int AIStats::successPercent() { return static_cast<int>(GetCurrentSuccess() * 100.0f); }

}  // namespace Korvu::Game::AI
