#pragma once
// Shot files: a shot record as JSON (tools/sim/README.md describes the format). Every float is
// written so that it reads back as the very same float, so a replay starts from the recorded bits.
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "replay/ShotRecord.h"

namespace Korvu::Replay {

constexpr int SHOT_FILE_VERSION = 1;
// A shot file is a few tens of kilobytes; anything past this is not one.
constexpr std::size_t MAX_SHOT_FILE_BYTES = 1024 * 1024;
// Balls a shot may hold (the pyramid's sixteen).
constexpr int MAX_SHOT_BALLS = 16;

std::string ShotToJson(const ShotRecord& shot);
// False with `error` naming the field at fault ("balls[3].x must be a finite number").
bool ShotFromJson(const std::string& text, ShotRecord& shot, std::string& error);

// A layout as the file's "end" holds it: [{"index", "state", "x", "z"}], the numbers exact.
nlohmann::ordered_json LayoutJson(const std::vector<EndBall>& layout);

// Reads at most MAX_SHOT_FILE_BYTES; false with `error` starting with the file's name.
bool ReadShotFile(const std::string& path, ShotRecord& shot, std::string& error);
// Through a temporary file and a rename, so a crash never leaves half a shot file.
bool WriteShotFile(const std::string& path, const ShotRecord& shot);

}  // namespace Korvu::Replay
