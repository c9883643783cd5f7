// korvu-soundgen: writes the game's synthesised clips and their index into an audio folder.
//
//   korvu-soundgen --out assets/Audio
//
// The output is committed; the build never runs this. `cmake --build <dir> --target regen-audio`
// rewrites the committed folder after a recipe changes.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "SoundSet.h"

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s --out AUDIO_FOLDER\n", argv[0]);
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: %s --out AUDIO_FOLDER\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    size_t total = 0;
    const auto files = Korvu::SoundGen::RenderSoundSet();
    for (const auto& f : files) {
        const fs::path path = fs::path(out) / f.path;
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        std::ofstream stream(path, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
        if (!stream) {
            std::fprintf(stderr, "korvu-soundgen: cannot write %s\n", path.string().c_str());
            return 1;
        }
        total += f.bytes.size();
    }
    std::printf("korvu-soundgen: %zu files, %zu bytes in %s\n", files.size(), total, out.c_str());
    return 0;
}
