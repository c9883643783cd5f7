// korvu-sim: the headless simulator. See `korvu-sim --help` and `korvu-sim <command> --help`.
#include <CLI/CLI.hpp>
#include <functional>
#include <utility>
#include <vector>

#include "Command.h"
#include "engine/Application.h"
#include "engine/AssetsFolder.h"
#include "engine/Log.h"

int main(int argc, char** argv) {
    using namespace Korvu;
    // The engine log would mix with the JSON on stdout; keep it in memory only.
    Engine::Debug::SetConsoleEnabled(false);

    CLI::App app{"korvu-sim: the headless simulator of Korvu Pyramid"};
    // Exactly one subcommand must be given.
    app.require_subcommand(1, 1);
    std::string assets;
    app.add_option("--assets", assets, "assets folder (default: the installed one, or $KORVU_ASSETS_DIR)")
        ->check(CLI::ExistingDirectory);

    // The pointers refer to subcommands owned by `app`, which must stay alive until the action has
    // run.
    std::vector<std::pair<CLI::App*, std::function<int()>>> actions;
    for (const Sim::Command& c : Sim::Commands()) {
        CLI::App* sub = app.add_subcommand(c.name, c.description);
        // Setup runs before the parse, so the command's options are known by then; the returned
        // action runs only if the command was chosen.
        actions.emplace_back(sub, c.setup(*sub));
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports a help request as an exception too, with exit code 0.
        if (e.get_exit_code() == 0) return app.exit(e);  // --help
        Sim::PrintError(e.what());
        return Sim::EXIT_BAD_INPUT;
    }
    // Comes after the parse, which fills `assets`, so help works without an assets folder.
    const Engine::AssetsSearch found = Engine::FindAssetsFolder(assets);
    if (found.folder.empty()) {
        Sim::PrintError(found.Error());
        return Sim::EXIT_RUN_FAILED;
    }
    Engine::Application::SetAssetsPath(found.folder);

    for (auto& [sub, action] : actions)
        if (sub->parsed()) return action();
    return Sim::EXIT_BAD_INPUT;
}
