/*
 * Picks the folder that assets are read from by testing candidate places in order and recording
 * each one that fails. The one-argument form gathers the environment variable and the executable's
 * folder, then hands them to the three-argument form, which does the search. Failure is not
 * thrown: the result has an empty folder, and Error() turns the recorded places into one line.
 */
#include "engine/AssetsFolder.h"

#include <cstdlib>

#ifndef KORVU_ASSETS_FROM_PROGRAM
#define KORVU_ASSETS_FROM_PROGRAM "../share/korvu-pyramid"
#endif

namespace Korvu::Engine {
namespace fs = std::filesystem;

std::string AssetsSearch::Error() const {
    if (!folder.empty()) return {};
    std::string text = "no assets folder found; looked in ";
    for (size_t i = 0; i < looked.size(); ++i) text += (i > 0 ? ", " : "") + looked[i];
    return text + "; name the folder with --assets DIR or " + kAssetsFolderVariable;
}

AssetsSearch FindAssetsFolder(const std::string& commandLine, const std::string& environment,
                              const fs::path& programFolder) {
    std::vector<std::pair<fs::path, std::string>> places;
    if (!commandLine.empty()) {
        places.push_back({commandLine, "--assets"});
    } else if (!environment.empty()) {
        places.push_back({environment, kAssetsFolderVariable});
    } else if (!programFolder.empty()) {
        // With the default macro, a program in /opt/k/bin gives /opt/k/share/korvu-pyramid once
        // the ".." is normalised below.
        places.push_back({programFolder / KORVU_ASSETS_FROM_PROGRAM, "installed beside the program"});
        places.push_back({programFolder / "assets", "beside the program"});
    } else {
        // An empty path has nothing to test; only its reason reaches the looked list.
        places.push_back({{}, "the program's own folder is unknown"});
    }

    AssetsSearch search;
    std::error_code ec;
    for (const auto& [path, why] : places) {
        const fs::path full = path.empty() ? path : fs::absolute(path, ec).lexically_normal();
        if (!full.empty() && fs::is_directory(full, ec)) {
            search.folder = full.string();
            while (search.folder.size() > 1 && search.folder.back() == '/') search.folder.pop_back();
            return search;
        }
        search.looked.push_back(full.empty() ? why : full.string() + " (" + why + ")");
    }
    return search;
}

AssetsSearch FindAssetsFolder(const std::string& commandLine) {
    // getenv gives null for an unset variable, which a std::string cannot be built from.
    const char* environment = std::getenv(kAssetsFolderVariable);
    return FindAssetsFolder(commandLine, environment ? environment : "", ProgramFolder());
}

fs::path ProgramFolder() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : program.parent_path();
}

}  // namespace Korvu::Engine
