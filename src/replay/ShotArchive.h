#pragma once
// The shots kept in the data folder: "shots/last.json" always holds the last shot, and the last
// twenty also stay as "shots/shot-NNNNNN.json", numbered on (the oldest goes).
#include <string>
#include <vector>

#include "replay/ShotRecord.h"

namespace Korvu::Replay {

class ShotArchive {
public:
    static constexpr int KEEP = 20;
    static constexpr const char* FOLDER = "shots";
    static constexpr const char* LAST = "last.json";

    // `folder` holds the files; by default "shots" in the data folder.
    explicit ShotArchive(std::string folder = DefaultFolder());
    static std::string DefaultFolder();

    // Writes both files (each through a temporary file and a rename) and removes the oldest
    // numbered ones past KEEP. False, with a warning in the log, when something cannot be written.
    bool Store(const ShotRecord& shot);

    std::string lastPath() const;
    // The numbered files, oldest first.
    std::vector<std::string> Numbered() const;

private:
    std::string _folder;
};

}  // namespace Korvu::Replay
