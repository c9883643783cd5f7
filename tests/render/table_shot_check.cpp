// Checks a screenshot of the room: a PNG of the expected size that is a picture (many colours,
// none covering most of it) whose middle, where the table lies, is mostly lit green cloth.
//   korvu_table_shot_check FILE [--size WxH]
#include <cstdio>
#include <cstring>
#include <unordered_map>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

bool IsCloth(const unsigned char* p) {
    const int r = p[0], g = p[1], b = p[2];
    return g >= 60 && g * 10 >= r * 16 && g * 10 >= b * 14;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: korvu_table_shot_check FILE [--size WxH]\n");
        return 2;
    }
    int wantW = 0, wantH = 0;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--size") && std::sscanf(argv[i + 1], "%dx%d", &wantW, &wantH) == 2) continue;
        std::fprintf(stderr, "korvu_table_shot_check: bad option %s\n", argv[i]);
        return 2;
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &w, &h, &channels, 4);
    if (!pixels) {
        std::fprintf(stderr, "%s: not a readable PNG (%s)\n", argv[1], stbi_failure_reason());
        return 1;
    }
    int status = 0;
    if (wantW > 0 && (w != wantW || h != wantH)) {
        std::fprintf(stderr, "%s: size %dx%d, expected %dx%d\n", argv[1], w, h, wantW, wantH);
        status = 1;
    }
    std::unordered_map<unsigned, long> counts;
    long top = 0;
    for (long i = 0; i < static_cast<long>(w) * h; ++i) {
        const unsigned char* p = pixels + i * 4;
        long& n = counts[(unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]];
        if (++n > top) top = n;
    }
    const double share = w * h > 0 ? static_cast<double>(top) / (static_cast<double>(w) * h) : 1.0;
    if (counts.size() < 256 || share > 0.5) {
        std::fprintf(stderr, "%s: looks blank (%zu colours, the commonest covers %.0f%%)\n", argv[1], counts.size(),
                     share * 100.0);
        status = 1;
    }
    // The middle of the picture: a third of the width, from the middle to three quarters down.
    long cloth = 0, total = 0;
    for (int y = h / 2; y < h * 3 / 4; ++y)
        for (int x = w / 3; x < w * 2 / 3; ++x, ++total) cloth += IsCloth(pixels + (static_cast<long>(y) * w + x) * 4);
    const double clothShare = total > 0 ? static_cast<double>(cloth) / total : 0.0;
    if (clothShare < 0.8) {
        std::fprintf(stderr, "%s: cloth covers %.0f%% of the middle, expected at least 80%%\n", argv[1],
                     clothShare * 100.0);
        status = 1;
    }
    stbi_image_free(pixels);
    if (status == 0)
        std::printf("%s: %zu colours, cloth covers %.0f%% of the middle\n", argv[1], counts.size(), clothShare * 100.0);
    return status;
}
