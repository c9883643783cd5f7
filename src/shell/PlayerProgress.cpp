#include "shell/PlayerProgress.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "shell/AnalyticsManager.h"
#include "shell/ProgressFile.h"
#include "shell/Settings.h"
#include "utils/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Korvu::Player {
namespace {

bool ValidDifficulty(int d) { return d >= 0 && d < ProgressData::DIFFICULTY_COUNT; }

// Reads the whole file; false with `error` set when it cannot be opened or read.
bool ReadFile(const std::string& path, std::string& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Progress file " + path + " cannot be opened";
        return false;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) {
        error = "Progress file " + path + " cannot be read";
        return false;
    }
    bytes = std::move(buf).str();
    return true;
}

}  // namespace

std::string PlayerProgress::filePath() { return Engine::Application::persistentDataPath() + FILE_NAME; }

void PlayerProgress::Init() {
    _questsCount = Managers::Settings::questLevelCount();
    const std::string path = filePath();

    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        _progressData = ProgressData(_questsCount);
    } else {
        std::string bytes, error;
        std::optional<ProgressData> stored;
        if (ReadFile(path, bytes, error)) stored = ProgressFile::Decode(bytes, error);
        if (stored) {
            _progressData = ProgressData(_questsCount, *stored);
        } else {
            Utils::Log::Push(error);
            _progressData = ProgressData(_questsCount);
        }
    }
    Save();
}

void PlayerProgress::Save() { Engine::WriteFileAtomically(filePath(), ProgressFile::Encode(_progressData)); }

void PlayerProgress::SaveLevelData(int d, int l, int stars) {
    if (!_progressData.data.Contains(d, l, ProgressData::STARS)) {
        Engine::Debug::LogWarning("Quest result for difficulty " + std::to_string(d) + ", level " + std::to_string(l) +
                                  " is outside the progress record; not recorded");
        return;
    }
    if (stars < _progressData.data.at(d, l, ProgressData::STARS)) return;
    _progressData.data.at(d, l, ProgressData::STATE) = ProgressData::STATE_OPEN;
    _progressData.data.at(d, l, ProgressData::STARS) = stars;
    OpenNextLevel(d, l);
    Save();
}

void PlayerProgress::OpenNextLevel(int d, int l) {
    if (ValidDifficulty(d) && l < _questsCount - 1 && l == _progressData.currentLevel[d] &&
        _progressData.data.Contains(d, l + 1, ProgressData::STARS)) {
        _progressData.data.at(d, l + 1, ProgressData::STATE) = ProgressData::STATE_OPEN;
        _progressData.data.at(d, l + 1, ProgressData::STARS) = 0;
        _progressData.currentLevel[d] += 1;
    }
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
