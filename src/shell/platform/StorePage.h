#pragma once
// The application's page in the app store. The store's address and the package identifier are
// configuration ("Config/Store.json" among the assets: {"storeAddress": "https://...",
// "packageId": "org.example.app"}); the page is storeAddress + "/store/apps/details?id=" + id.
#include <optional>
#include <string>

namespace Korvu::Platform {

struct StoreConfig {
    std::string storeAddress;
    std::string packageId;
};

class StorePage {
public:
    static constexpr const char* CONFIG_ASSET = "Config/Store";
    static constexpr const char* PAGE_PATH = "/store/apps/details";

    // The configuration asset, or nullopt (logged, naming the asset) when it is missing or lacks
    // either value.
    static std::optional<StoreConfig> LoadConfig();
    // The page for `config`; empty when the identifier is not a plain package name (letters,
    // digits, '.', '_') or the address is not a plain http(s) address.
    static std::string Address(const StoreConfig& config);
    // Opens the configured page in the browser; false (logged) when there is none to open.
    static bool Open();
};

}  // namespace Korvu::Platform
