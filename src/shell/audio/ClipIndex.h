#pragma once
// The clip index "Audio/clips.json": for each owner ("SoundManager", "MusicManager", ...) and
// field, the resource paths of its clips.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Korvu::Audio {

inline constexpr const char* CLIP_INDEX_PATH = "Audio/clips.json";

// Loads every clip of `owner`.`field`. On failure `clips` is empty and `error` names the index
// entry and the file that is missing or unreadable.
bool LoadIndexedClips(std::string_view owner, std::string_view field,
                      std::vector<std::shared_ptr<Engine::AudioClip>>& clips, std::string& error);

}  // namespace Korvu::Audio
