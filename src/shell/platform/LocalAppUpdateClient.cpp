/*
 * Answers an update request from a local JSON file within the call itself. The request is marked
 * done before the file is looked at, so every return hands back a finished request, and its result
 * is filled only when both the published version and the build's own version parse. A missing file
 * passes silently, while one without a usable version is logged.
 */
#include "shell/platform/LocalAppUpdateClient.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Log.h"
#include "shell/platform/AppVersion.h"

namespace Korvu::Platform {

namespace fs = std::filesystem;

std::string LocalAppUpdateClient::InfoFile() {
    const char* named = std::getenv(PATH_VARIABLE);
    // A variable that is set but empty counts as unset and falls through to the data folder.
    if (named && *named) return named;
    return (fs::path(Engine::Application::persistentDataPath()) / FILE_NAME).string();
}

std::shared_ptr<AppUpdateRequest> LocalAppUpdateClient::RequestAppUpdateInfo() {
    auto request = std::make_shared<AppUpdateRequest>();
    request->isDone = true;
    const std::string file = InfoFile();
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined is treated like a
    // missing file.
    if (!fs::is_regular_file(file, ec)) return request;

    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text yields a discarded value, which the is_object
    // test below rejects.
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    // Indexing a const object requires the key to exist, so contains is asked first. The pointer
    // refers into j.
    const nlohmann::json* latest = j.is_object() && j.contains("latestVersion") ? &j["latestVersion"] : nullptr;
    const auto published = latest && latest->is_string() ? AppVersion::Parse(latest->get<std::string>()) : std::nullopt;
    const auto current = AppVersion::Parse(AppVersion::Current());
    if (!published || !current) {
        Engine::Debug::LogWarning("Update information in " + file + " is unreadable; no update check this time");
        return request;
    }
    AppUpdateInfo info;
    info.availableVersion = latest->get<std::string>();
    info.updateAvailability = AppVersion::IsNewer(*published, *current) ? UpdateAvailability::UpdateAvailable
                                                                        : UpdateAvailability::UpdateNotAvailable;
    request->result = info;
    return request;
}

}  // namespace Korvu::Platform
