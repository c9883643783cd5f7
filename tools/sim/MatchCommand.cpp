// korvu-sim match: whole matches against the computer, headless. One JSON line per match, then a
// summary; optionally every shot as a JSON line to a file.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "Command.h"
#include "MatchPlay.h"
#include "ScratchDataFolder.h"
#include "engine/Application.h"

namespace Korvu::Sim {

namespace {

using nlohmann::ordered_json;

// Defaults here apply when an option is left off the command line, since the registration at the
// end binds the options straight to these fields. Run copies what a single match needs into a
// MatchSetup and keeps games, shots and json for itself. The sweep step is in microseconds here
// but in seconds there.
struct MatchOptions {
    int table = 12;
    int difficulty = 3;
    int games = 1;
    uint64_t seed = 0;
    int maxShots = 400;
    double sweepStepMicroseconds = 0.0;
    std::string shots;
    bool json = false;
};

// Anything but 0 and 1 reads as a draw, which covers the -1 a record keeps when nobody won.
const char* SideName(int side) { return side == 0 ? "human" : side == 1 ? "computer" : "draw"; }

// The cast comes before the division, so 3 of 4 gives 0.75 and not 0. A whole of zero gives 0.0,
// so a kind of shot that never came up cannot put a NaN into the output.
double Share(int part, int whole) { return whole > 0 ? static_cast<double>(part) / whole : 0.0; }
// Keeps four decimals: 0.123456 becomes 1234.56, rounds to 1235 and comes back as 0.1235.
double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }

// Index 0 is the human and 1 the computer, as in the records. Taking a reference to an array of
// exactly two makes the compiler reject an array of another length.
ordered_json Pair(const int (&v)[2]) { return {{"human", v[0]}, {"computer", v[1]}}; }

// Match lines leave the rate out and carry bare counts, which can be added up across matches; the
// summary asks for it.
ordered_json RatioJson(const Ratio& r, bool withRate) {
    ordered_json j{{"shots", r.count}, {"potted", r.potted}};
    if (withRate) j["rate"] = Round4(Share(r.potted, r.count));
    return j;
}

ordered_json ComputerJson(const ComputerCounts& c, bool withRates) {
    ordered_json j;
    j["declared"] = RatioJson(c.declared, withRates);
    j["straight"] = RatioJson(c.straight, withRates);
    j["straightWeight3"] = RatioJson(c.straightHeavy, withRates);
    j["bounce"] = RatioJson(c.bounce, withRates);
    j["safeties"] = c.safeties;
    // Built apart from the other ratios because it gets one more key. Its "potted" counts shots
    // that pocketed any ball, while "declaredPotted" counts those that sent the declared ball into
    // the declared pocket.
    ordered_json misses = RatioJson(c.misses, withRates);
    misses["declaredPotted"] = c.missesDeclared;
    j["misses"] = misses;
    j["decisions"] = c.decisions;
    j["decisionFrames"] = c.decisionFrames;
    j["decisionFramesMax"] = c.decisionFramesMax;
    j["sweepSteps"] = c.sweepSteps;
    j["sweepStepsMax"] = c.sweepStepsMax;
    return j;
}

ordered_json MatchJson(int index, const MatchOptions& o, const MatchRecord& r) {
    ordered_json j;
    j["match"] = index;
    j["seed"] = r.seed;
    j["table"] = o.table;
    j["difficulty"] = o.difficulty;
    j["breaker"] = SideName(r.breaker);
    j["end"] = r.end;
    // The key is present just for a match that stalled, so a reader has to treat it as optional.
    if (!r.stalledIn.empty()) j["stalledIn"] = r.stalledIn;
    j["winner"] = SideName(r.winner);
    j["score"] = Pair(r.score);
    j["shots"] = Pair(r.shots);
    j["fouls"] = Pair(r.fouls);
    j["computer"] = ComputerJson(r.computer, false);
    j["frames"] = r.frames;
    // The simulation is counted at 60 frames a second, so 5400 frames are 90 seconds of play,
    // however long the run really took.
    j["simulatedSeconds"] = Round4(static_cast<double>(r.frames) / 60.0);
    j["wallSeconds"] = Round4(r.wallSeconds);
    return j;
}

ordered_json ShotJson(int index, const ShotRecord& s) {
    ordered_json j;
    j["match"] = index;
    j["shooter"] = SideName(s.shooter);
    j["break"] = s.isBreak;
    j["foul"] = s.foul;
    j["firstHitBall"] = s.firstHitBall;
    ordered_json pocketed = ordered_json::array();
    for (const auto& [ball, pocket] : s.pocketed) pocketed.push_back({{"ball", ball}, {"pocket", pocket}});
    j["pocketed"] = pocketed;
    j["out"] = s.out;
    // BeforeJudge fills in the kind just for a shot that came from a computer decision. With it
    // empty, the fields below hold nothing but defaults, so the line ends here and human shots
    // come out shorter.
    if (s.kind.empty()) return j;
    j["tryPot"] = s.tryPot;
    j["kind"] = s.kind;
    j["weight"] = Round4(s.weight);
    j["cueball"] = s.cueball;
    j["declaredBall"] = s.declaredBall;
    j["declaredPocket"] = s.declaredPocket;
    j["pan"] = Round4(s.pan);
    j["power"] = Round4(s.power);
    j["declaredPotted"] = s.declaredPotted;
    // A braced pair of numbers becomes a JSON array, here [x, z] on the table plane.
    j["cue"] = {Round4(s.cueX), Round4(s.cueZ)};
    j["target"] = {Round4(s.targetX), Round4(s.targetZ)};
    j["pocketAim"] = {Round4(s.pocketX), Round4(s.pocketZ)};
    j["declaredEnd"] = {Round4(s.declaredEndX), Round4(s.declaredEndZ)};
    j["declaredEndPocket"] = s.declaredEndPocket;
    return j;
}

// Running sums over the matches played so far. They hold raw counts, and shares are worked out at
// output, so a long match weighs more than a short one.
struct Totals {
    int games = 0;
    int wins[3] = {0, 0, 0};  // human, computer, draws
    int limitDraws = 0, stalls = 0;
    int shots[2] = {0, 0};
    int fouls[2] = {0, 0};
    ComputerCounts computer;
    int64_t frames = 0;
    double wallSeconds = 0.0;

    void Add(const MatchRecord& r) {
        ++games;
        // A winner of -1 goes to slot 2. Shot limit matches and stalled ones both keep -1, so the
        // two counters below break down the draws and do not add to them.
        ++wins[r.winner < 0 ? 2 : r.winner];
        // These strings must match, letter for letter, what Match::Loop writes into the record; a
        // changed wording there would leave the counter at zero without an error.
        if (r.end == "shot limit") ++limitDraws;
        if (r.end == "stalled") ++stalls;
        for (int s = 0; s < 2; ++s) {
            shots[s] += r.shots[s];
            fouls[s] += r.fouls[s];
        }
        const auto add = [](Ratio& a, const Ratio& b) {
            a.count += b.count;
            a.potted += b.potted;
        };
        ComputerCounts& c = computer;
        add(c.declared, r.computer.declared);
        add(c.straight, r.computer.straight);
        add(c.straightHeavy, r.computer.straightHeavy);
        add(c.bounce, r.computer.bounce);
        add(c.misses, r.computer.misses);
        c.safeties += r.computer.safeties;
        c.missesDeclared += r.computer.missesDeclared;
        c.decisions += r.computer.decisions;
        c.decisionFrames += r.computer.decisionFrames;
        // The largest value over all matches is kept here and for sweepStepsMax; adding the maxima
        // of single matches would give a number that no decision ever reached.
        c.decisionFramesMax = std::max(c.decisionFramesMax, r.computer.decisionFramesMax);
        c.sweepSteps += r.computer.sweepSteps;
        c.sweepStepsMax = std::max(c.sweepStepsMax, r.computer.sweepStepsMax);
        frames += r.frames;
        wallSeconds += r.wallSeconds;
    }
};

ordered_json SummaryJson(const MatchOptions& o, const Totals& t) {
    ordered_json j;
    j["summary"] = true;
    j["games"] = t.games;
    j["table"] = o.table;
    j["difficulty"] = o.difficulty;
    j["seed"] = o.seed;
    j["wins"] = {{"human", t.wins[0]}, {"computer", t.wins[1]}, {"draw", t.wins[2]}};
    j["shotLimitDraws"] = t.limitDraws;
    j["stalled"] = t.stalls;
    j["shotsPerMatch"] = Round4(Share(t.shots[0] + t.shots[1], t.games));
    j["shots"] = Pair(t.shots);
    j["fouls"] = Pair(t.fouls);
    // Rates come from the summed counts: 1 of 2 in one match and 9 of 10 in the next give 10 of
    // 12, or 0.8333, not the 0.7 that averaging the two rates would give.
    j["computer"] = ComputerJson(t.computer, true);
    j["decisionFramesPerDecision"] = Round4(Share(static_cast<int>(t.computer.decisionFrames), t.computer.decisions));
    j["simulatedSeconds"] = Round4(static_cast<double>(t.frames) / 60.0);
    j["wallSeconds"] = Round4(t.wallSeconds);
    return j;
}

void PrintSummaryText(const MatchOptions& o, const Totals& t) {
    const ComputerCounts& c = t.computer;
    const auto pct = [](const Ratio& r) { return 100.0 * Share(r.potted, r.count); };
    // The last seed is the first plus games minus one: seed 10 with 5 matches prints 10..14.
    std::printf("%d matches, %d ft, difficulty %d, seeds %llu..%llu\n", t.games, o.table, o.difficulty,
                static_cast<unsigned long long>(o.seed), static_cast<unsigned long long>(o.seed) + static_cast<unsigned long long>(t.games) - 1);
    std::printf("wins: human %d, computer %d, draws %d (shot limit %d, stalled %d)\n", t.wins[0], t.wins[1],
                t.wins[2], t.limitDraws, t.stalls);
    std::printf("shots per match %.1f (human %d, computer %d), fouls human %d, computer %d\n",
                Share(t.shots[0] + t.shots[1], t.games), t.shots[0], t.shots[1], t.fouls[0], t.fouls[1]);
    std::printf("computer to pot: declared ball into the declared pocket %d of %d (%.1f%%)\n", c.declared.potted,
                c.declared.count, pct(c.declared));
    // The heavy shots are also part of the straight ones, so the three counts on this line do not
    // add up to the declared total; straight and bounce alone do.
    std::printf("  straight %d of %d (%.1f%%), weight >= 3: %d of %d (%.1f%%), bounce %d of %d (%.1f%%)\n",
                c.straight.potted, c.straight.count, pct(c.straight), c.straightHeavy.potted, c.straightHeavy.count,
                pct(c.straightHeavy), c.bounce.potted, c.bounce.count, pct(c.bounce));
    std::printf("computer to miss: %d shots, %d pocketed a ball (%.1f%%), %d the declared one; safeties %d\n",
                c.misses.count, c.misses.potted, pct(c.misses), c.missesDeclared, c.safeties);
    std::printf("decisions %d, frames per decision %.1f (at most %d), bounce sweep steps per decision %.0f (at most %d)\n",
                c.decisions, Share(static_cast<int>(c.decisionFrames), c.decisions), c.decisionFramesMax,
                Share(static_cast<int>(c.sweepSteps), c.decisions), c.sweepStepsMax);
    std::printf("simulated %.1f s, wall %.2f s\n", static_cast<double>(t.frames) / 60.0, t.wallSeconds);
}

// Redraws one line on stderr by returning to its start, which leaves stdout to the results.
// Integer division rounds the bar down: 3 of 8 gives 90 / 8 = 11 marks and 19 dots. The line break
// comes with the last match.
void Progress(int done, int games, const Totals& t) {
    constexpr int WIDTH = 30;
    const int filled = games > 0 ? done * WIDTH / games : WIDTH;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(WIDTH - filled), '.');
    std::fprintf(stderr, "\r[%s] %d/%d  human %d  computer %d  draws %d", bar.c_str(), done, games, t.wins[0],
                 t.wins[1], t.wins[2]);
    if (done == games) std::fprintf(stderr, "\n");
    std::fflush(stderr);
}

// Plays the matches one after another and returns the exit code. A match that cannot be played, or
// a shots file that cannot be written, ends the run at once without a summary; a stalled match
// does not.
int Run(const MatchOptions& o) {
    const ScratchDataFolder data;
    if (data.path().empty()) {
        PrintError("match: cannot create a scratch data folder in the temporary folder");
        return EXIT_RUN_FAILED;
    }
    // Must come before the first match, so that the engine works in the scratch folder from the
    // start. The folder object stays in scope until Run returns.
    Engine::Application::InitDataPath(data.path());
    std::ofstream shotsOut;
    if (!o.shots.empty()) {
        // Opened before any match is played, so a bad path is reported at once and not after a
        // long simulation. An existing file is emptied.
        shotsOut.open(o.shots, std::ios::binary | std::ios::trunc);
        if (!shotsOut) {
            PrintError("match: cannot write the shots file \"" + o.shots + "\"");
            return EXIT_BAD_INPUT;
        }
    }
    // The bar is drawn just on a terminal; with stderr sent to a file or pipe, the carriage
    // returns would pile up in it.
    const bool progress = isatty(STDERR_FILENO) == 1;
    MatchSetup setup;
    setup.table = o.table;
    setup.difficulty = o.difficulty;
    setup.maxShots = o.maxShots;
    setup.sweepStepSeconds = o.sweepStepMicroseconds * 1e-6;

    Totals totals;
    int status = EXIT_OK;
    if (progress) Progress(0, o.games, totals);
    for (int i = 0; i < o.games; ++i) {
        // Consecutive seeds also alternate the breaker, which follows the parity: seed 7 with
        // three matches gives the computer, the human, the computer.
        setup.seed = static_cast<uint64_t>(o.seed) + static_cast<uint64_t>(i);
        // A new record for each match is required, because the match adds to the counts it finds
        // there.
        MatchRecord record;
        std::string error;
        if (!PlayMatch(setup, record, error)) {
            // Moves off the progress line, so the error does not land at the end of the bar.
            if (progress) std::fprintf(stderr, "\n");
            PrintError("match: " + error);
            return EXIT_RUN_FAILED;
        }
        // Remembered and not returned, so the remaining matches still run and the summary is still
        // printed before the run reports failure.
        if (record.end == "stalled") status = EXIT_RUN_FAILED;
        totals.Add(record);
        std::printf("%s\n", MatchJson(i, o, record).dump().c_str());
        // Pushes each line out as its match ends, so a reader on a pipe can follow a long run.
        std::fflush(stdout);
        // Without a shots file the stream was never opened and these writes do nothing; the
        // is_open test below keeps that from being taken for an error.
        for (const ShotRecord& s : record.shotList) shotsOut << ShotJson(i, s).dump() << '\n';
        if (shotsOut.is_open() && !shotsOut.flush()) {
            PrintError("match: cannot write the shots file \"" + o.shots + "\"");
            return EXIT_BAD_INPUT;
        }
        if (progress) Progress(i + 1, o.games, totals);
    }
    if (shotsOut.is_open()) {
        shotsOut.close();
        // Closing writes out what is still buffered and can itself fail, for example on a full
        // disk, so the state is tested once more.
        if (shotsOut.fail()) {
            PrintError("match: cannot write the shots file \"" + o.shots + "\"");
            return EXIT_BAD_INPUT;
        }
    }
    if (o.json)
        std::printf("%s\n", SummaryJson(o, totals).dump().c_str());
    else
        PrintSummaryText(o, totals);
    if (status != EXIT_OK) PrintError("match: a match stopped moving on (see \"stalledIn\")");
    return status;
}

// Initialising this constant is what adds the command; nothing else refers to it. The inner
// function declares the options and returns the action to run after parsing.
const bool registered = RegisterCommand(
    {"match", "Play whole matches against the computer headless, the human side played by a second brain",
     [](CLI::App& sub) {
         // The parser keeps references to these fields after this function has returned. The
         // returned lambda shares ownership, which keeps them alive until Run has used them.
         auto o = std::make_shared<MatchOptions>();
         sub.add_option("--table", o->table, "table size in feet (default 12)")->check(CLI::IsMember({10, 12}));
         sub.add_option("--difficulty", o->difficulty, "the computer's difficulty, 0 (easiest) to 3 (default 3)")
             ->check(CLI::Range(0, 3));
         // The lower bound guarantees a last seed for the summary to print; the upper one keeps
         // the progress bar's done * 30 within an int.
         sub.add_option("--games", o->games, "number of matches (default 1)")->check(CLI::Range(1, 1000000));
         AddSeedOption(sub, o->seed,
                       "seed of the first match; match i plays with seed S+i, an even seed lets the human break "
                       "(default 0)");
         sub.add_option("--max-shots", o->maxShots, "shots after which a match ends as a draw (default 400)")
             ->check(CLI::Range(1, 100000));
         RequireFinite(sub.add_option("--sweep-step-us", o->sweepStepMicroseconds,
                        "real time one step of the computer's bounce sweep is taken to cost, microseconds; the "
                        "sweep is then sliced by a clock of 1/60 s per frame plus that per step, as on a device "
                        "(default 0: the headless clock, the sweep never waits for a frame)"))
             ->check(CLI::Range(0.0, 1e6));
         sub.add_option("--shots", o->shots, "write every shot as a JSON line to this file");
         sub.add_flag("--json", o->json, "print the summary as JSON");
         return [o] { return Run(*o); };
     }});

}  // namespace

}  // namespace Korvu::Sim
