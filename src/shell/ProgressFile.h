#pragma once
// Reader and writer of the progress file: one ProgressData in the .NET Remoting Binary Format,
// as the fixed record sequence header, library, class with members and types, the currentLevel
// primitive array, the rectangular data array and the message end.
#include "shell/ProgressData.h"

#include <optional>
#include <string>
#include <string_view>

namespace Korvu::Player {

class ProgressFile {
public:
    // Name of the library record that declares ProgressData; the reader requires the same text.
    static constexpr std::string_view LIBRARY_NAME = "KorvuPyramid, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr std::string_view CLASS_NAME = "Korvu.Player.ProgressData";

    static std::string Encode(const ProgressData& progress);

    // The record stored in `bytes`, or nothing with `error` set to what is wrong and where.
    // Only the sequence the writer produces is accepted (fixed ids, shortest string lengths,
    // four current levels, a [4, levels, 2] array whose values the file holds) with values a
    // writer produces (current levels from 0, states 0 or 1, 0 to 3 stars); the number of levels
    // is taken from the file. A current level past the last level is kept: a build with more
    // levels wrote it. Bytes after the message end are ignored.
    static std::optional<ProgressData> Decode(std::string_view bytes, std::string& error);
};

}  // namespace Korvu::Player
