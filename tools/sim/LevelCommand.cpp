// korvu-sim level: the quest levels played headless through the real quest game, the player's
// side played by the quest shot search. One result per level and table; a summary at the end.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Command.h"
#include "LevelPlay.h"
#include "ScratchDataFolder.h"
#include "TopView.h"
#include "engine/Application.h"
#include "game/goal/GoalLevelCatalog.h"
#include "physics/TableBase.h"
#include "shell/Settings.h"

namespace Korvu::Sim {

namespace {

using Game::GoalGames::GoalLevel;
using nlohmann::ordered_json;

// Filled by the option parser and read once by Run. Zero in `level` or `table` means the option
// was not given.
struct LevelOptions {
    int level = 0;  // 1-based; 0 with --all
    bool all = false;
    int table = 0;  // feet; 0: both
    uint64_t seed = 0;
    int maxShots = 30;
    std::string pngDir;
    bool json = false;
};

// Rounds to thousandths for the JSON output: 1.23456 becomes 1235 after scaling and rounding, then
// 1.235.
double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// Builds the line for one run. The ordered JSON type keeps keys in the order they are assigned
// here, so moving an assignment changes the output.
ordered_json RunJson(const GoalLevel& level, int table, const LevelRecord& r) {
    ordered_json j;
    j["level"] = level.number;
    j["name"] = level.name;
    j["table"] = table;
    j["balls"] = r.balls;
    j["won"] = r.won;
    j["shots"] = r.shots;
    j["livesLeft"] = r.livesLeft;
    j["stars"] = r.stars;
    j["end"] = r.end;
    ordered_json kinds = ordered_json::array();
    int predicted = 0;
    for (const LevelShotRecord& s : r.shotList) {
        kinds.push_back(s.kind);
        // The flag adds 0 or 1, so this counts the shots that came out as the table copy showed.
        predicted += s.asPredicted;
    }
    j["kinds"] = kinds;
    j["asPredicted"] = predicted;
    j["simulations"] = r.simulations;
    j["wallSeconds"] = Round3(r.wallSeconds);
    return j;
}

// Shows "won" with the stars, or else the reason the run ended, and picks singular or plural for
// shots, lives and stars. The shot kinds follow in playing order, joined by commas.
void PrintRunText(const GoalLevel& level, int table, const LevelRecord& r) {
    std::string kinds;
    for (const LevelShotRecord& s : r.shotList) kinds += (kinds.empty() ? "" : ", ") + s.kind;
    std::printf("level %d \"%s\", %d-foot table, %d balls: %s in %d shot%s, %d li%s left%s  [%s]\n", level.number,
                level.name.c_str(), table, r.balls, r.won ? "won" : r.end.c_str(), r.shots, r.shots == 1 ? "" : "s",
                r.livesLeft, r.livesLeft == 1 ? "fe" : "ves",
                r.won ? (" (" + std::to_string(r.stars) + " star" + (r.stars == 1 ? ")" : "s)")).c_str() : "",
                kinds.c_str());
}

// The layout at the start and the paths of every shot.
bool WritePicture(const std::string& dir, const GoalLevel& level, int table, const LevelRecord& r, std::string& error) {
    // The picture uses a table loaded for itself, with index 1 for 12 feet and 0 otherwise, the
    // same mapping PlayLevel uses.
    const auto board = GameCore::Physics::PyramidTable::Load(nullptr, table == 12 ? 1 : 0, {}, error);
    if (!board) return false;
    TopView view(*board);
    view.DrawTable();
    for (const LevelShotRecord& s : r.shotList)
        for (size_t i = 0; i < s.paths.size(); ++i)
            view.DrawPath(s.paths[i], TopView::PathColour(static_cast<int>(i)));
    // Balls are drawn after the paths so that they lie on top of them. Ball 0 is flagged by its
    // place in the layout.
    for (size_t i = 0; i < r.layout.size(); ++i) view.DrawBall(r.layout[i], static_cast<int>(i), i == 0, false);
    // The table size is part of the name, so the two runs of one level do not overwrite each
    // other: the scene name is followed by "_10ft.png" or "_12ft.png".
    const std::string file = (std::filesystem::path(dir) / (Managers::Settings::QuestLevelSceneName(level.number) + "_" +
                                                            std::to_string(table) + "ft.png"))
                                 .string();
    if (!view.WritePng(file)) {
        error = "cannot write \"" + file + "\"";
        return false;
    }
    return true;
}

int Run(const LevelOptions& o) {
    // The two sides are equal when both options are given or neither is. With --all and --level 3
    // it is true == true; with no option it is false == false. Both cases are refused.
    if (o.all == (o.level > 0)) {
        PrintError("level: give either --level N or --all");
        return EXIT_BAD_INPUT;
    }
    Game::GoalGames::GoalLevelCatalog catalog = Game::GoalGames::LoadGoalLevels();
    // All catalog errors are printed before giving up, so a single start shows the whole list. One
    // bad level stops the command even when another level was asked for.
    for (const std::string& e : catalog.errors) PrintError("level: " + e);
    if (!catalog.errors.empty()) return EXIT_BAD_INPUT;
    std::vector<const GoalLevel*> chosen;
    for (const GoalLevel& level : catalog.levels)
        if (o.all || level.number == o.level) chosen.push_back(&level);
    if (chosen.empty()) {
        PrintError("level: there is no level " + std::to_string(o.level) + " (levels found: " +
                   std::to_string(catalog.levels.size()) + ")");
        return EXIT_BAD_INPUT;
    }
    if (!o.pngDir.empty()) {
        // The error code overload does not throw. The result is not examined here; a picture that
        // cannot be written is reported by WritePicture.
        std::error_code ec;
        std::filesystem::create_directories(o.pngDir, ec);
    }
    // Declared at function level so that it outlives all the runs below, which use its path as the
    // engine's data folder.
    const ScratchDataFolder data;
    if (data.path().empty()) {
        PrintError("level: cannot create a scratch data folder in the temporary folder");
        return EXIT_RUN_FAILED;
    }
    Engine::Application::InitDataPath(data.path());

    // Without --table a level is played on both sizes, 10 feet first.
    const std::vector<int> tables = o.table ? std::vector<int>{o.table} : std::vector<int>{10, 12};
    int runs = 0, won = 0, shots = 0;
    double wall = 0.0;
    ordered_json perLevel = ordered_json::array();
    for (const GoalLevel* level : chosen) {
        // Collects the shot counts of one level keyed by table size, for example
        // {"level":3,"10":5,"12":7}.
        ordered_json row{{"level", level->number}};
        for (const int table : tables) {
            LevelSetup setup;
            setup.level = level;
            setup.table = table;
            setup.seed = o.seed;
            setup.maxShots = o.maxShots;
            // Paths are recorded only when a picture will be drawn from them.
            setup.paths = !o.pngDir.empty();
            LevelRecord record;
            std::string error;
            // False here means the level could not be played at all, and the command stops without
            // a summary. A level that was merely lost returns true, is counted below and lets the
            // remaining runs go on.
            if (!PlayLevel(setup, record, error)) {
                PrintError("level " + std::to_string(level->number) + ": " + error);
                return EXIT_RUN_FAILED;
            }
            if (!o.pngDir.empty() && !WritePicture(o.pngDir, *level, table, record, error)) {
                PrintError("level: " + error);
                return EXIT_BAD_INPUT;
            }
            ++runs;
            won += record.won;
            shots += record.shots;
            wall += record.wallSeconds;
            row[std::to_string(table)] = record.shots;
            if (o.json)
                std::printf("%s\n", RunJson(*level, table, record).dump().c_str());
            else
                PrintRunText(*level, table, record);
            // Flushed after each run so that a reader on a pipe sees the result at once, not when
            // the buffer fills.
            std::fflush(stdout);
        }
        perLevel.push_back(row);
    }
    if (o.json) {
        ordered_json summary;
        summary["summary"] = true;
        // This is the size of the whole catalog, whereas "runs" counts what was played: one level
        // on both tables gives 2 runs.
        summary["levels"] = catalog.levels.size();
        summary["runs"] = runs;
        summary["won"] = won;
        summary["shots"] = shots;
        summary["shotsPerLevel"] = perLevel;
        summary["wallSeconds"] = Round3(wall);
        std::printf("%s\n", summary.dump().c_str());
    } else {
        std::printf("%d of %d runs won, %d shots, %.1f s\n", won, runs, shots, wall);
    }
    // A run that was not won makes the exit code a failure, after all results and the summary have
    // been printed.
    if (won < runs) {
        PrintError("level: " + std::to_string(runs - won) + " of " + std::to_string(runs) + " runs were not won");
        return EXIT_RUN_FAILED;
    }
    return EXIT_OK;
}

// The initialiser of this constant does the registration before main runs; the value itself
// carries no information.
const bool registered = RegisterCommand(
    {"level", "Play quest levels headless through the quest game, the player's side played by the shot search",
     [](CLI::App& sub) {
         // The parser writes into these fields after this setup function has returned, so they
         // live on the heap. The returned function shares ownership and keeps them alive until the
         // command runs.
         auto o = std::make_shared<LevelOptions>();
         sub.add_option("--level", o->level, "the level to play, from 1")->check(CLI::Range(1, 999));
         sub.add_flag("--all", o->all, "play every level");
         // Only 10 and 12 are accepted from the command line; the 0 for "both" comes from the
         // default alone.
         sub.add_option("--table", o->table, "table size in feet (default: both)")->check(CLI::IsMember({10, 12}));
         AddSeedOption(sub, o->seed, "seed of the engine's random source (default 0)");
         sub.add_option("--max-shots", o->maxShots, "shots after which a run counts as lost (default 30)")
             ->check(CLI::Range(1, 1000));
         sub.add_option("--png-dir", o->pngDir, "draw each run's layout and shots into this folder");
         sub.add_flag("--json", o->json, "one JSON line per run, then a summary line");
         return [o] { return Run(*o); };
     }});

}  // namespace

}  // namespace Korvu::Sim
