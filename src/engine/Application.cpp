/*
 * Gives the program its data folder, its asset files and a way to open web pages. Both folders are
 * worked out on first use unless set beforehand, then kept in file-level variables for later
 * calls. Asset loading goes through the file lookup, which reports a missing file as an empty
 * string, and opening an address goes through the address check first.
 */
#include "engine/Application.h"

#include "engine/AssetsFolder.h"
#include "engine/InputFile.h"
#include "engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

// POSIX leaves this declaration to the program. It must stay outside the namespace to name the C
// library's variable.
extern char** environ;

namespace Korvu::Engine {
namespace fs = std::filesystem;
namespace {

std::string s_dataPath;
std::string s_assetsPath;
// Kept apart from the path because a search may end with an empty path; the flag stops it from
// being repeated.
bool s_assetsChosen = false;
std::string s_lastURL;

// Creates the folder if needed and proves it writable by creating a file, since existence alone
// does not show that. The inner braces close the probe before it is removed.
bool UsableFolder(const fs::path& p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    if (!fs::is_directory(p, ec)) return false;
    const fs::path probe = p / ".write-test";
    { std::ofstream f(probe); if (!f) return false; }
    fs::remove(probe, ec);
    return true;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

// Candidates are tried in order: the override, XDG_DATA_HOME, HOME, then the temporary folder.
// Relative values from the environment are skipped, as they would depend on the working directory.
const std::string& Application::InitDataPath(const std::string& overridePath) {
    std::vector<std::pair<std::string, fs::path>> candidates;
    if (!overridePath.empty()) candidates.push_back({"--data-dir", fs::path(overridePath)});
    const std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && fs::path(xdg).is_absolute()) candidates.push_back({"XDG_DATA_HOME", fs::path(xdg) / "korvu-pyramid"});
    const std::string home = Env("HOME");
    if (!home.empty() && fs::path(home).is_absolute())
        candidates.push_back({"HOME", fs::path(home) / ".local" / "share" / "korvu-pyramid"});
    std::error_code ec;
    candidates.push_back({"temp", fs::temp_directory_path(ec) / "korvu-pyramid"});

    for (const auto& [source, path] : candidates) {
        if (UsableFolder(path)) {
            // Normalising keeps a trailing slash, so "/data/" is trimmed to "/data" afterwards;
            // the size test spares the root "/".
            s_dataPath = fs::absolute(path, ec).lexically_normal().string();
            while (s_dataPath.size() > 1 && s_dataPath.back() == '/') s_dataPath.pop_back();
            return s_dataPath;
        }
        Debug::LogWarning("Data folder from " + source + " (" + path.string() + ") is not usable; trying the next");
    }
    // Not empty, so persistentDataPath does not repeat the search.
    s_dataPath = ".";
    Debug::LogError("No usable data folder; using the current folder");
    return s_dataPath;
}

const std::string& Application::persistentDataPath() {
    if (s_dataPath.empty()) InitDataPath();
    return s_dataPath;
}

void Application::SetAssetsPath(const std::string& path) {
    s_assetsPath = path;
    s_assetsChosen = true;
}

const std::string& Application::assetsPath() {
    if (!s_assetsChosen) SetAssetsPath(FindAssetsFolder().folder);
    return s_assetsPath;
}

std::string Application::AssetFile(const std::string& relativePath) {
    // Two dots anywhere refuse the path, even inside a name such as "a..b.xml".
    if (relativePath.find("..") != std::string::npos || assetsPath().empty()) return {};
    const fs::path p = fs::path(assetsPath()) / relativePath;
    std::error_code ec;
    return fs::is_regular_file(p, ec) ? p.string() : std::string();
}

std::optional<std::string> Application::LoadTextAsset(const std::string& resourcePath) {
    // The bare path comes first, so callers may include the extension. The first file that exists
    // decides: if reading it fails, later extensions are not tried.
    for (const char* ext : {"", ".xml", ".json", ".txt"}) {
        const std::string file = AssetFile(resourcePath + ext);
        if (file.empty()) continue;
        InputFileResult text = ReadInputFile(file, MAX_TEXT_FILE_BYTES);
        if (text.bytes) return std::move(text.bytes);
        Debug::LogError("Text asset \"" + resourcePath + "\" (" + file + ") " + text.problem);
        return std::nullopt;
    }
    Debug::LogError("Text asset \"" + resourcePath + "\" not found under " + assetsPath());
    return std::nullopt;
}

// Clamped to 0..5: -2 becomes 0 and 7 becomes 5.
void Application::SetQualityLevel(int level) { s_quality = level < 0 ? 0 : (level > 5 ? 5 : level); }

bool Application::IsSafeWebAddress(const std::string& url) {
    const bool http = url.rfind("http://", 0) == 0, https = url.rfind("https://", 0) == 0;
    if (!http && !https) return false;
    if (url.size() > 2048) return false;
    const size_t hostStart = https ? 8 : 7;
    if (url.size() <= hostStart || url[hostStart] == '/' || url[hostStart] == '-') return false;
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7f) return false;  // no spaces, controls or raw non-ASCII
        if (c == '"' || c == '\'' || c == '`' || c == '\\' || c == '<' || c == '>') return false;
    }
    return true;
}

const std::string& Application::lastOpenedURL() { return s_lastURL; }

bool Application::OpenURL(const std::string& url) {
    if (!IsSafeWebAddress(url)) {
        Debug::LogWarning("Refused to open a web address that is not a plain http(s) address");
        return false;
    }
    // Recorded before the launch, so it is also set when the browser is disabled or fails to
    // start.
    s_lastURL = url;
    if (Env("KORVU_NO_BROWSER") == "1") return true;
    // xdg-open receives the address as one argument; no shell is involved.
    pid_t pid = 0;
    char arg0[] = "xdg-open";
    // posix_spawnp takes non-const argument strings, hence the writable copies.
    std::string copy = url;
    char* argv[] = {arg0, copy.data(), nullptr};
    // Success means the process was started, not that a page was opened.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Debug::LogWarning("No browser could be started for " + url);
        return false;
    }
    return true;
}

}  // namespace Korvu::Engine
