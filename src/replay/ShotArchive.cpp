/*
 * Stores shots as files in one folder and takes the numbering from the file names alone, so no
 * counter has to be kept between runs. A store lists the numbered files, writes the shot under the
 * fixed name and under the next number, then deletes from the low end of the list. Listing and
 * trimming share one map sorted by number.
 */
#include "replay/ShotArchive.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "engine/Application.h"
#include "engine/Log.h"
#include "replay/ShotFile.h"

namespace Korvu::Replay {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "shot-";
constexpr const char* kSuffix = ".json";

// The number of "shot-NNNNNN.json", or -1 for any other name.
long long NumberOf(const std::string& name) {
    // With six digits, "shot-000042.json" leaves "000042" and gives 42. The length test comes
    // first so that prefix and suffix cannot overlap in a short name, and twelve digits at most
    // keep stoll within range.
    const std::string prefix = kPrefix, suffix = kSuffix;
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return -1;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.empty() || digits.size() > 12 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return -1;
    return std::stoll(digits);
}

std::map<long long, std::string> NumberedFiles(const std::string& folder) {
    // Sorted by number, not by name, so the first entry is the oldest. A folder that cannot be
    // opened gives an empty map.
    std::map<long long, std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const long long n = NumberOf(it->path().filename().string());
        if (n >= 0 && it->is_regular_file(ec)) out[n] = it->path().string();
    }
    return out;
}

}  // namespace

ShotArchive::ShotArchive(std::string folder) : _folder(std::move(folder)) {}

std::string ShotArchive::DefaultFolder() {
    return (fs::path(Engine::Application::persistentDataPath()) / FOLDER).string();
}

std::string ShotArchive::lastPath() const { return (fs::path(_folder) / LAST).string(); }

std::vector<std::string> ShotArchive::Numbered() const {
    std::vector<std::string> out;
    for (const auto& [n, path] : NumberedFiles(_folder)) out.push_back(path);
    return out;
}

bool ShotArchive::Store(const ShotRecord& shot) {
    std::error_code ec;
    fs::create_directories(_folder, ec);
    auto files = NumberedFiles(_folder);
    // One past the highest number present: files 3 and 7 give 8, and gaps are not filled.
    const long long next = files.empty() ? 1 : files.rbegin()->first + 1;
    char name[32];
    std::snprintf(name, sizeof name, "%s%06lld%s", kPrefix, next, kSuffix);
    const std::string numbered = (fs::path(_folder) / name).string();
    bool ok = true;
    for (const std::string& path : {lastPath(), numbered}) {
        // A failed write does not stop the loop, so the other file still gets its chance.
        if (WriteShotFile(path, shot)) continue;
        Engine::Debug::LogWarning("Shots: cannot write " + path);
        ok = false;
    }
    // Counted only if it is on disk, so a failed write does not push out an older shot.
    if (fs::is_regular_file(numbered, ec)) files[next] = numbered;
    while (files.size() > static_cast<size_t>(KEEP)) {
        fs::remove(files.begin()->second, ec);
        // The entry goes even when the removal failed, otherwise the loop would not end.
        files.erase(files.begin());
    }
    return ok;
}

}  // namespace Korvu::Replay
