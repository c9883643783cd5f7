#pragma once
// The update information of a desktop build: the newest published version read from a small JSON
// file, {"latestVersion": "0.2.0"}, named by the environment variable KORVU_UPDATE_INFO or else
// "update-info.json" in the data folder. No file, or one that cannot be read, is no answer.
#include <string>

#include "shell/platform/AppUpdateClient.h"

namespace Korvu::Platform {

class LocalAppUpdateClient : public AppUpdateClient {
public:
    static constexpr const char* PATH_VARIABLE = "KORVU_UPDATE_INFO";
    static constexpr const char* FILE_NAME = "update-info.json";

    // The file this client reads.
    static std::string InfoFile();

    // Answered at once; a file that is there but unreadable is logged as a warning.
    std::shared_ptr<AppUpdateRequest> RequestAppUpdateInfo() override;
};

}  // namespace Korvu::Platform
