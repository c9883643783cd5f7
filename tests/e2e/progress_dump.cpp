// Prints what a progress file holds, one line per fact, level numbers 1-based as the player
// sees them; locked levels are left out:
//   difficulty 0: current level 2
//   difficulty 0 level 1: open, 3 stars
// Exit code 1 (with the reader's reason on stderr) when the file cannot be read as a progress file.
//   korvu_progress_dump FILE
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "shell/ProgressFile.h"

int main(int argc, char** argv) {
    using Korvu::Player::ProgressData;
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvu_progress_dump FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "korvu_progress_dump: cannot open %s\n", argv[1]);
        return 1;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    const auto progress = Korvu::Player::ProgressFile::Decode(bytes, error);
    if (!progress) {
        std::fprintf(stderr, "korvu_progress_dump: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const auto& data = progress->data;
    for (int d = 0; d < ProgressData::DIFFICULTY_COUNT; ++d) {
        std::printf("difficulty %d: current level %d\n", d, progress->currentLevel[static_cast<size_t>(d)] + 1);
        for (int l = 0; l < data.lengths[1]; ++l)
            if (data.Contains(d, l, ProgressData::STARS) && data.at(d, l, ProgressData::STATE) == ProgressData::STATE_OPEN)
                std::printf("difficulty %d level %d: open, %d stars\n", d, l + 1, data.at(d, l, ProgressData::STARS));
    }
    return 0;
}
