/*
 * Reads the clip index, finds the list under owner and field, and loads its clips in the listed
 * order. Each step that fails writes its own message and returns, and the caller's list is filled
 * only when every clip has loaded.
 */
#include "shell/audio/ClipIndex.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Application.h"

namespace Korvu::Audio {

bool LoadIndexedClips(std::string_view owner, std::string_view field,
                      std::vector<std::shared_ptr<Engine::AudioClip>>& clips, std::string& error) {
    clips.clear();
    error.clear();
    // Prefixes every message, for example "Audio/clips.json (MusicManager.playlist)".
    const std::string where = fmt::format("{} ({}.{})", CLIP_INDEX_PATH, owner, field);
    const std::string file = Engine::Application::AssetFile(CLIP_INDEX_PATH);
    if (file.empty()) {
        error = fmt::format("{}: the clip index is missing under {}", where, Engine::Application::assetsPath());
        return false;
    }
    const std::optional<std::string> text = Engine::Application::LoadTextAsset(CLIP_INDEX_PATH);
    // Exceptions are off for the parse, so malformed text comes back as a discarded value that the
    // next test reports.
    const nlohmann::json index = nlohmann::json::parse(text.value_or(""), nullptr, false);
    if (index.is_discarded() || !index.is_object()) {
        error = fmt::format("{}: the clip index is not a JSON object", where);
        return false;
    }
    const auto ownerIt = index.find(owner);
    if (ownerIt == index.end() || !ownerIt->is_object()) {
        error = fmt::format("{}: no entry for {}", where, owner);
        return false;
    }
    const auto fieldIt = ownerIt->find(field);
    // An empty list counts as a failure, so success means at least one clip.
    if (fieldIt == ownerIt->end() || !fieldIt->is_array() || fieldIt->empty()) {
        error = fmt::format("{}: no clips listed", where);
        return false;
    }
    // Collected apart from clips: if the third of five fails, the first two are released and the
    // caller's list stays empty.
    std::vector<std::shared_ptr<Engine::AudioClip>> loaded;
    for (const nlohmann::json& path : *fieldIt) {
        if (!path.is_string()) {
            error = fmt::format("{}: a clip path is not a string", where);
            return false;
        }
        std::string reason;
        auto clip = Engine::AudioClips::Load(path.get<std::string>(), reason);
        if (!clip) {
            error = fmt::format("{}: {}", where, reason);
            return false;
        }
        loaded.push_back(std::move(clip));
    }
    clips = std::move(loaded);
    return true;
}

}  // namespace Korvu::Audio
