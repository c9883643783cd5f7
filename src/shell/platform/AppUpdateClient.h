#pragma once
// What the update check asks of the app store: the newest published version, answered later.
#include <memory>
#include <optional>
#include <string>

namespace Korvu::Platform {

enum class UpdateAvailability { Unknown, UpdateNotAvailable, UpdateAvailable };

struct AppUpdateInfo {
    std::string availableVersion;
    UpdateAvailability updateAvailability = UpdateAvailability::Unknown;
};

// One request; polled every frame until done. No result when the store gave no answer or the
// request failed.
struct AppUpdateRequest {
    bool isDone = false;
    std::optional<AppUpdateInfo> result;
};

class AppUpdateClient {
public:
    virtual ~AppUpdateClient() = default;
    virtual std::shared_ptr<AppUpdateRequest> RequestAppUpdateInfo() = 0;
};

}  // namespace Korvu::Platform
