#pragma once
// Reading a file that comes from outside the program (a setting, a save, a script, a layout, an
// asset): only a regular file, and only up to a size the caller names, so that a device
// (/dev/zero), a FIFO that never ends or a runaway file can neither block the program nor eat its
// memory.
#include <cstddef>
#include <optional>
#include <string>

namespace Korvu::Engine {

// Sizes callers read with: text files (descriptions, levels, scripts, layouts, settings) and
// binary assets (sounds).
inline constexpr size_t MAX_TEXT_FILE_BYTES = size_t{4} << 20;
inline constexpr size_t MAX_ASSET_FILE_BYTES = size_t{64} << 20;

struct InputFileResult {
    std::optional<std::string> bytes;
    // When bytes is empty, what is wrong, to follow the file's name: "does not exist", "is not a
    // regular file", "is larger than N bytes", "cannot be opened: ...", "cannot be read: ...".
    std::string problem;
    bool missing = false;  // no such file
};

// The whole file at `path`, or what is wrong with it.
InputFileResult ReadInputFile(const std::string& path, size_t maxBytes);

}  // namespace Korvu::Engine
