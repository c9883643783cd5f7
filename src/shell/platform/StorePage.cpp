/*
 * Builds the store page's address from a configuration asset and hands it to the browser. Open
 * runs the steps in order: LoadConfig reads the two values, Address checks and joins them, and
 * OpenURL is reached only with a non-empty address. The configuration is read anew on each call,
 * so nothing is kept between them.
 */
#include "shell/platform/StorePage.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Log.h"

namespace Korvu::Platform {

using Engine::Debug;

namespace {

bool PlainPackageId(const std::string& id) {
    if (id.empty() || id.size() > 255) return false;
    // Characters with a meaning in a query, such as '&' or '#', are kept out of the address. The
    // parameter is unsigned because isalnum is undefined for the negative values a plain char can
    // hold.
    return std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_'; });
}

}  // namespace

std::optional<StoreConfig> StorePage::LoadConfig() {
    const std::optional<std::string> text = Engine::Application::LoadTextAsset(CONFIG_ASSET);
    if (!text) return std::nullopt;
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    StoreConfig config;
    if (j.is_object()) {
        config.storeAddress = j.value("storeAddress", std::string());
        config.packageId = j.value("packageId", std::string());
    }
    if (config.storeAddress.empty() || config.packageId.empty()) {
        Debug::LogError(std::string("Store page: \"") + CONFIG_ASSET + "\" needs \"storeAddress\" and \"packageId\"");
        return std::nullopt;
    }
    return config;
}

std::string StorePage::Address(const StoreConfig& config) {
    if (!PlainPackageId(config.packageId)) return {};
    // PAGE_PATH brings its own leading slash, so trailing ones are stripped from the base, however
    // many there are.
    std::string base = config.storeAddress;
    while (!base.empty() && base.back() == '/') base.pop_back();
    const std::string address = base + PAGE_PATH + "?id=" + config.packageId;
    return Engine::Application::IsSafeWebAddress(address) ? address : std::string();
}

bool StorePage::Open() {
    const std::optional<StoreConfig> config = LoadConfig();
    if (!config) return false;
    const std::string address = Address(*config);
    if (address.empty()) {
        Debug::LogError("Store page: the configured address or package identifier is not usable");
        return false;
    }
    return Engine::Application::OpenURL(address);
}

}  // namespace Korvu::Platform
