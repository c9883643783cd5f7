#pragma once
// The record of match results behind the computer's difficulty, kept as one JSON string in the
// preference store: {"lastResults":[true,false],"lastScore":["8:5","3:8"]}.
#include <array>
#include <string>
#include <vector>

namespace Korvu::Game::AI {

struct StatsData {
    std::vector<bool> lastResults;        // one per recorded match; true is a success
    std::vector<std::string> lastScore;   // "first:second" of the same match
};

class AIStats {
public:
    static constexpr const char* KEY_LAST_RESULTS = "AILastResilts";

    // Loads the record; a store without one gets an empty record written. A stored value that is
    // not a record of that form is read as an empty record and left as it is.
    static void Init();
    static void Save();
    static void AddData(bool result, const std::array<int, 2>& score);
    static void Reset();
    // Share of successes, 0..1; 0 for an empty record.
    static float GetCurrentSuccess();
    static int successPercent();

    static const StatsData& statsData() { return _statsData; }

    static std::string ToJson(const StatsData& data);
    // False, leaving `data` alone, when `text` is not the JSON form of a record.
    static bool FromJson(const std::string& text, StatsData& data);

private:
    static inline StatsData _statsData;
};

}  // namespace Korvu::Game::AI
