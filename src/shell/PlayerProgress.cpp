/*
 * Keeps the quest progress in memory and mirrors it to disk. Init must come first, as it sets the
 * level count and the record that the other methods work on. A result then passes through
 * SaveLevelData, which updates the pair, lets OpenNextLevel advance the current level, and saves;
 * the getters read memory only.
 */
#include "shell/PlayerProgress.h"

#include "engine/Application.h"
#include "engine/InputFile.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "shell/AnalyticsManager.h"
#include "shell/ProgressFile.h"
#include "shell/Settings.h"
#include "utils/Log.h"

#include <filesystem>

namespace Korvu::Player {
namespace {

bool ValidDifficulty(int d) { return d >= 0 && d < ProgressData::DIFFICULTY_COUNT; }

}  // namespace

std::string PlayerProgress::filePath() { return Engine::Application::persistentDataPath() + FILE_NAME; }

void PlayerProgress::Init() {
    _questsCount = Managers::Settings::questLevelCount();
    const std::string path = filePath();

    Engine::InputFileResult file = Engine::ReadInputFile(path, MAX_FILE_BYTES);
    if (file.missing) {
        _progressData = ProgressData(_questsCount);
    } else {
        // Starts as the reading problem, which stands when there are no bytes to decode.
        std::string error = "Progress file " + path + " " + file.problem;
        std::optional<ProgressData> stored;
        if (file.bytes) stored = ProgressFile::Decode(*file.bytes, error);
        if (stored) {
            // Refits the stored record to the present level count, which may differ from the one
            // it was saved with.
            _progressData = ProgressData(_questsCount, *stored);
        } else {
            // The damaged file stays beside the fresh one, so the progress can be recovered by hand.
            const std::string kept = path + DAMAGED_SUFFIX;
            std::error_code ec;
            // Clears an earlier kept copy to make room, so only the latest damaged file remains.
            // The rename then sets ec again, so the message below reflects the rename alone.
            std::filesystem::remove_all(kept, ec);
            std::filesystem::rename(path, kept, ec);
            // The game's own line (as Log.Push writes it), at warning level.
            Engine::Debug::LogWarning(Utils::Log::Format(
                Engine::Time::realtimeSinceStartup(),
                {error + (ec ? "; it could not be kept" : "; kept as " + kept) + ", progress starts afresh"}));
            _progressData = ProgressData(_questsCount);
        }
    }
    Save();
}

void PlayerProgress::Save() { Engine::WriteFileAtomically(filePath(), ProgressFile::Encode(_progressData)); }

void PlayerProgress::SaveLevelData(int d, int l, int stars) {
    // Guards the at() calls below, which do not check their range. STARS is the higher index of
    // the pair, so STATE is covered too.
    if (!_progressData.data.Contains(d, l, ProgressData::STARS)) {
        Engine::Debug::LogWarning("Quest result for difficulty " + std::to_string(d) + ", level " + std::to_string(l) +
                                  " is outside the progress record; not recorded");
        return;
    }
    // With 2 stars stored, a result of 1 stops here while 2 or 3 goes on. Equality must pass: a
    // skip brings 0 stars to a level that holds 0 and still has to open the next.
    if (stars < _progressData.data.at(d, l, ProgressData::STARS)) return;
    _progressData.data.at(d, l, ProgressData::STATE) = ProgressData::STATE_OPEN;
    _progressData.data.at(d, l, ProgressData::STARS) = stars;
    OpenNextLevel(d, l);
    Save();
}

// Changes memory only; SaveLevelData writes the file afterwards.
void PlayerProgress::OpenNextLevel(int d, int l) {
    // Only the current level moves progress on. With 10 quests and a current level of 4, finishing
    // 4 opens 5, finishing 2 again opens nothing, and 9 is the last and has no successor.
    if (ValidDifficulty(d) && l < _questsCount - 1 && l == _progressData.currentLevel[d] &&
        _progressData.data.Contains(d, l + 1, ProgressData::STARS)) {
        _progressData.data.at(d, l + 1, ProgressData::STATE) = ProgressData::STATE_OPEN;
        _progressData.data.at(d, l + 1, ProgressData::STARS) = 0;
        _progressData.currentLevel[d] += 1;
    }
    // Level comes first here, the reverse of this method's own order.
    Analytics::AnalyticsManager::GoalGameLevelUp(l + 1, d);
}

int PlayerProgress::GetCurrentLevel(int difficulty) {
    return ValidDifficulty(difficulty) ? _progressData.currentLevel[difficulty] : 0;
}

std::vector<PlayerProgress::LevelData> PlayerProgress::GetLevelsData(int difficulty) {
    std::vector<LevelData> levels;
    if (!ValidDifficulty(difficulty)) return levels;
    levels.reserve(static_cast<size_t>(_questsCount));
    for (int l = 0; l < _questsCount; ++l) {
        // Stops at the end of the record, so the list can be shorter than the quest count.
        if (!_progressData.data.Contains(difficulty, l, ProgressData::STARS)) break;
        levels.push_back({_progressData.data.at(difficulty, l, ProgressData::STATE),
                          _progressData.data.at(difficulty, l, ProgressData::STARS)});
    }
    return levels;
}

int PlayerProgress::maxLevel() {
    int best = 0;
    for (int32_t level : _progressData.currentLevel)
        if (level > best) best = level;
    return best;
}

}  // namespace Korvu::Player
