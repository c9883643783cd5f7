#pragma once
// Subcommands of korvu-sim. A subcommand file registers itself at start-up:
//
//   static const bool registered = Korvu::Sim::RegisterCommand(
//       {"shot", "Play one shot from a layout", [](CLI::App& sub) {
//            auto opts = std::make_shared<ShotOptions>();
//            sub.add_option("--table", opts->table);
//            return [opts] { return RunShot(*opts); };
//        }});
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}

namespace Korvu::Sim {

// Exit codes shared by every subcommand.
constexpr int EXIT_OK = 0;
constexpr int EXIT_RUN_FAILED = 1;  // the run itself failed (missing asset, no rest in time)
constexpr int EXIT_BAD_INPUT = 2;   // bad flags, unreadable or malformed input

struct Command {
    std::string name;
    std::string description;
    // Declares the subcommand's options on `sub` and returns what runs when it is chosen.
    std::function<std::function<int()>(CLI::App& sub)> setup;
};

bool RegisterCommand(Command command);
const std::vector<Command>& Commands();

// Adds --seed to `sub`: a whole number from 0 up; a negative one is refused, never wrapped.
void AddSeedOption(CLI::App& sub, uint64_t& seed, const std::string& description);

// Makes `option` refuse a number that is not finite (a range check lets NaN through).
CLI::Option* RequireFinite(CLI::Option* option);

// The text of an input file (a layout, a ball list): false with `error` set when it is missing,
// not a regular file, larger than a layout can be or unreadable.
bool ReadInputText(const std::string& path, std::string& text, std::string& error);

// Writes "korvu-sim: <message>" as one line on stderr.
void PrintError(const std::string& message);

}  // namespace Korvu::Sim
