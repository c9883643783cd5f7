#pragma once
// What a simulated game writes (analytics lines, the results record, the progress) goes to a
// folder of its own in the temporary folder, which goes when the run ends.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace Korvu::Sim {

class ScratchDataFolder {
public:
    ScratchDataFolder() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "korvu-sim-XXXXXX").string();
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~ScratchDataFolder() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;
    // Empty when no folder could be made.
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

}  // namespace Korvu::Sim
