#pragma once
// Quest progress per difficulty and level, mirrored in "/player.dat" in the data folder. Loaded
// once at start-up after the settings have counted the quest levels; the whole file is rewritten
// after every change (to a temporary file renamed over the old one).
#include "shell/ProgressData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Korvu::Player {

class PlayerProgress {
public:
    static constexpr const char* FILE_NAME = "/player.dat";
    // A file that cannot be read is kept under its name with this added (player.dat.damaged).
    static constexpr const char* DAMAGED_SUFFIX = ".damaged";
    // Larger files are not read: 32 bytes a level, a thousand levels are 32 kB.
    static constexpr size_t MAX_FILE_BYTES = size_t{1} << 20;

    struct LevelData {
        int32_t state = 0;
        int32_t stars = 0;
        bool operator==(const LevelData&) const = default;
    };

    // Loads or creates the record for Settings.questLevelCount levels and writes it back. A file
    // that cannot be read is logged once with the reason and replaced by the fresh record.
    static void Init();
    // Writes the record; a failing write is dropped and the file keeps its previous content.
    static void Save();

    // Records a quest win (1-3 stars) or a skip (0 stars) for `level` (0-based) of `difficulty`,
    // the launched quest's; does nothing when fewer stars than stored were earned.
    static void SaveLevelData(int difficulty, int level, int stars);
    // Opens the level after `level` if it is the current one, and reports the level-up.
    static void OpenNextLevel(int difficulty, int level);

    // currentLevel[difficulty]; 0 for a difficulty outside 0..3.
    static int GetCurrentLevel(int difficulty);
    // One entry per quest level in level order; empty for a difficulty outside 0..3.
    static std::vector<LevelData> GetLevelsData(int difficulty);
    // The largest current level of the four difficulties, at least 0.
    static int maxLevel();

    static std::string filePath();
    static int questsCount() { return _questsCount; }
    static const ProgressData& progressData() { return _progressData; }

private:
    static inline int _questsCount = 0;
    static inline ProgressData _progressData;
};

}  // namespace Korvu::Player
