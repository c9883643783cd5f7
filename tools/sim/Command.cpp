/*
 * Keeps the process-wide list of subcommands and the helpers they share for option checks, input
 * files and error output. Registrations go into one list that is re-sorted by name after each
 * addition and handed out by reference. The option checks work on the raw text of a value and
 * accept it by returning an empty string.
 */
#include "Command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/InputFile.h"

namespace Korvu::Sim {

namespace {
// The function-local static is built on first use, so a registration running during another file's
// static initialisation finds the list ready.
std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}
}  // namespace

bool RegisterCommand(Command command) {
    auto& commands = Registry();
    commands.push_back(std::move(command));
    // Registration order depends on the link order; list the commands by name instead.
    std::sort(commands.begin(), commands.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    return true;
}

const std::vector<Command>& Commands() { return Registry(); }

void AddSeedOption(CLI::App& sub, uint64_t& seed, const std::string& description) {
    const CLI::Validator notNegative(
        [](std::string& value) {
            // Tests the text because the target is unsigned. Leading blanks are skipped, so " -5"
            // is refused too.
            const auto first = value.find_first_not_of(" \t");
            return first != std::string::npos && value[first] == '-' ? "must not be negative" : "";
        },
        "NONNEGATIVE");
    sub.add_option("--seed", seed, description)->check(notNegative);
}

CLI::Option* RequireFinite(CLI::Option* option) {
    return option->check(CLI::Validator(
        [](std::string& value) {
            char* end = nullptr;
            const double v = std::strtod(value.c_str(), &end);
            // The second test catches values only a double can hold: 1e39 is finite as a double
            // but not as a float.
            return std::isfinite(v) && std::isfinite(static_cast<float>(v)) ? "" : "must be a finite number";
        },
        "FINITE"));
}

bool ReadInputText(const std::string& path, std::string& text, std::string& error) {
    constexpr size_t MAX_LAYOUT_BYTES = size_t{1} << 20;
    Engine::InputFileResult file = Engine::ReadInputFile(path, MAX_LAYOUT_BYTES);
    if (!file.bytes) {
        error = "\"" + path + "\" " + file.problem;
        return false;
    }
    text = std::move(*file.bytes);
    return true;
}

void PrintError(const std::string& message) {
    std::string line = message;
    std::replace(line.begin(), line.end(), '\n', ' ');
    while (!line.empty() && line.back() == ' ') line.pop_back();
    std::fprintf(stderr, "korvu-sim: %s\n", line.c_str());
}

}  // namespace Korvu::Sim
