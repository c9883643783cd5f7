// korvu-sim replay: plays a shot file again on the game's physics and tells whether the balls end
// exactly where the file says they ended; optionally draws the paths.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "Command.h"
#include "TopView.h"
#include "replay/MissNotice.h"
#include "replay/ShotFile.h"
#include "replay/ShotTable.h"

namespace Korvu::Sim {

namespace {

using nlohmann::ordered_json;
using Replay::BallPlace;

// Compares a recorded shot with a fresh run of it. Run reads the file into a ShotRecord, builds a
// ShotTable from it, strikes and steps to rest; the layout, the paths and the step counts are read
// from the table after that. The final layout then serves the miss notice, the ball list and the
// comparison with the recorded end. The exit code carries the verdict, so a script can use the
// command without parsing its output.
struct ReplayOptions {
    std::string file;
    std::string png;
    bool json = false;
};

// Needs a table that has already run, since it reads the finished paths and the final layout.
// Paths go first and balls after them, which leaves the balls on top.
bool DrawPaths(const Replay::ShotTable& table, const std::string& path) {
    TopView view(table.table());
    view.DrawTable();
    const Replay::ShotPaths& paths = table.paths();
    for (int i = 0; i < paths.ballCount(); ++i) view.DrawPath(paths.Points(i), TopView::PathColour(i));
    for (const Replay::EndBall& b : table.Layout()) {
        // A ball that is not in the world has no place to be drawn at.
        if (!Replay::InWorld(b.state)) continue;
        view.DrawBall({b.x, b.z}, b.index, b.index == table.shot().hit.cueball, b.state != BallPlace::ON_TABLE);
    }
    return view.WritePng(path);
}

int Run(const ReplayOptions& o) {
    Replay::ShotRecord shot;
    std::string error;
    if (!Replay::ReadShotFile(o.file, shot, error)) {
        PrintError("replay: " + error);
        return EXIT_BAD_INPUT;
    }
    std::unique_ptr<Replay::ShotTable> table = Replay::ShotTable::Create(shot, error);
    if (!table) {
        PrintError("replay: " + error);
        return EXIT_RUN_FAILED;
    }
    table->Strike();
    if (!table->RunToRest()) {
        PrintError("replay: " + o.file + ": the balls did not come to rest within " +
                   std::to_string(Replay::ShotTable::MAX_STEPS / 300) + " simulated seconds");
        return EXIT_RUN_FAILED;
    }
    const std::vector<Replay::EndBall> layout = table->Layout();
    if (!o.png.empty() && !DrawPaths(*table, o.png)) {
        PrintError("replay: cannot write PNG \"" + o.png + "\"");
        return EXIT_BAD_INPUT;
    }
    const auto notice =
        Replay::AnalyseMiss(table->paths(), layout, Replay::FindPocketMouths(table->table()));
    // Without a recorded end the list stays empty, just as it does when everything agrees, so
    // shot.end has to be asked wherever the two cases must be told apart.
    const std::vector<int> differences = shot.end ? Replay::EndDifferences(layout, *shot.end) : std::vector<int>{};

    ordered_json out;
    out["file"] = o.file;
    // The record holds a flag, not feet: 0 stands for the 10 ft table, other values for 12 ft.
    out["table"] = shot.tableSize != 0 ? 12 : 10;
    out["questTable"] = shot.questTable;
    out["mode"] = shot.mode;
    out["steps"] = table->steps();
    out["frames"] = table->frames();
    out["firstHitBall"] = table->paths().FirstObjectBall();
    out["notice"] = notice ? ordered_json(Replay::NoticeText(*notice)) : ordered_json(nullptr);
    out["balls"] = Replay::LayoutJson(layout);
    // Three answers: true or false when there is an end to compare with, null when there is none.
    out["matches"] = shot.end ? ordered_json(differences.empty()) : ordered_json(nullptr);
    out["differences"] = differences;

    if (o.json) {
        std::printf("%s\n", out.dump(2).c_str());
    } else {
        std::printf("%s: %d ft table, ball %d struck; rest after %lld steps (%d frames)\n", o.file.c_str(),
                    shot.tableSize != 0 ? 12 : 10, shot.hit.cueball, static_cast<long long>(table->steps()),
                    table->frames());
        // x and z are printed through dump(), which writes a null as it is, where get<double>()
        // would throw.
        for (const auto& b : out["balls"])
            std::printf("  ball %2d  %-8s x %s  z %s\n", b["index"].get<int>(), b["state"].get<std::string>().c_str(),
                        b["x"].dump().c_str(), b["z"].dump().c_str());
        if (notice) std::printf("%s\n", Replay::NoticeText(*notice).c_str());
        if (!shot.end)
            std::printf("the file records no end to compare with\n");
        else if (differences.empty())
            std::printf("matches the recorded end bit for bit\n");
        else
            std::printf("differs from the recorded end in %zu balls\n", differences.size());
    }
    // A file without a recorded end also gives EXIT_OK; one differing ball is enough for
    // EXIT_RUN_FAILED.
    return differences.empty() ? EXIT_OK : EXIT_RUN_FAILED;
}

const bool registered = RegisterCommand(
    {"replay", "Play a shot file again and compare where the balls end with the recorded end", [](CLI::App& sub) {
         // Shared with the returned lambda, because the parser writes into these fields after this
         // function has ended.
         auto o = std::make_shared<ReplayOptions>();
         sub.add_option("FILE", o->file, "the shot file (a game writes its last shots to shots/ in its data folder)")
             ->required();
         sub.add_option("--png", o->png, "write a top view with the paths to this PNG file");
         sub.add_flag("--json", o->json, "print the result as JSON");
         return [o] { return Run(*o); };
     }});

}  // namespace

}  // namespace Korvu::Sim
