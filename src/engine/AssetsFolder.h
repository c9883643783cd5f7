#pragma once
// Where the assets folder is: named on the command line, named in the environment, or found
// beside the running program (an installed prefix, a relocated copy or the build tree).
#include <filesystem>
#include <string>
#include <vector>

namespace Korvu::Engine {

// The environment variable that names the assets folder.
inline constexpr const char* kAssetsFolderVariable = "KORVU_ASSETS_DIR";

struct AssetsSearch {
    std::string folder;              // absolute; empty when no place holds the assets
    std::vector<std::string> looked;  // every place looked at, as "PATH (WHY)", in order
    // One line naming every place looked at; empty when a folder was found.
    std::string Error() const;
};

// A folder named with --assets (`commandLine`) is the only place looked at when given; else the
// one named by KORVU_ASSETS_DIR (`environment`) when set; else, beside the program,
// `programFolder`/../share/korvu-pyramid (as installed) and then `programFolder`/assets.
// Relative names are taken from the current folder.
AssetsSearch FindAssetsFolder(const std::string& commandLine, const std::string& environment,
                              const std::filesystem::path& programFolder);
// The same for the running program and its environment.
AssetsSearch FindAssetsFolder(const std::string& commandLine = {});

// The folder holding the running executable; empty when the system does not say.
std::filesystem::path ProgramFolder();

}  // namespace Korvu::Engine
