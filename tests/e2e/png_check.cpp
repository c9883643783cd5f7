// Checks a screenshot: it loads as PNG, has the expected size and is a picture rather than a
// blank frame (enough distinct colours, no colour covering nearly everything).
//   korvu_png_check FILE [--size WxH] [--min-colours N] [--max-share F]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

int main(int argc, char** argv) {
    // The exit code is 2 for wrong usage, 1 for a picture that fails and 0 for one that passes.
    if (argc < 2) {
        std::fprintf(stderr, "usage: korvu_png_check FILE [--size WxH] [--min-colours N] [--max-share F]\n");
        return 2;
    }
    const char* file = argv[1];
    int wantW = 0, wantH = 0;
    long minColours = 16;
    double maxShare = 0.97;
    // Options come as name and value pairs, hence the step of 2.
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--size")) {
            if (std::sscanf(argv[i + 1], "%dx%d", &wantW, &wantH) != 2) return 2;
        } else if (!std::strcmp(argv[i], "--min-colours")) {
            minColours = std::atol(argv[i + 1]);
        } else if (!std::strcmp(argv[i], "--max-share")) {
            maxShare = std::atof(argv[i + 1]);
        } else {
            std::fprintf(stderr, "korvu_png_check: unknown option %s\n", argv[i]);
            return 2;
        }
    }

    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels gives four bytes a pixel whatever the file stores, which the i * 4
    // below relies on.
    unsigned char* pixels = stbi_load(file, &w, &h, &channels, 4);
    if (!pixels) {
        std::fprintf(stderr, "%s: not a readable PNG (%s)\n", file, stbi_failure_reason());
        return 1;
    }
    // A failed check sets this and goes on, so one run reports every problem and still prints the
    // summary.
    int status = 0;
    // wantW stays 0 without --size, and the size is then not checked.
    if (wantW > 0 && (w != wantW || h != wantH)) {
        std::fprintf(stderr, "%s: size %dx%d, expected %dx%d\n", file, w, h, wantW, wantH);
        status = 1;
    }
    std::unordered_map<uint32_t, long> counts;
    const long total = static_cast<long>(w) * h;
    for (long i = 0; i < total; ++i) {
        const unsigned char* p = pixels + i * 4;
        // Packs red, green and blue into one key, so (1, 2, 3) becomes 0x010203. Alpha is left
        // out: pixels that differ only there count as one colour.
        counts[(uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]]++;
    }
    long top = 0;
    for (const auto& [colour, n] : counts) top = n > top ? n : top;
    // Avoids dividing by zero. By default a 640x360 picture, 230400 pixels, may have up to 223488
    // of one colour.
    const double share = total > 0 ? static_cast<double>(top) / static_cast<double>(total) : 1.0;
    if (static_cast<long>(counts.size()) < minColours) {
        std::fprintf(stderr, "%s: only %zu distinct colours (at least %ld expected)\n", file, counts.size(), minColours);
        status = 1;
    }
    if (share > maxShare) {
        std::fprintf(stderr, "%s: one colour covers %.1f%% of the picture (at most %.1f%% expected)\n", file,
                     share * 100.0, maxShare * 100.0);
        status = 1;
    }
    std::printf("%s: %dx%d, %zu colours, most common %.1f%%\n", file, w, h, counts.size(), share * 100.0);
    stbi_image_free(pixels);
    return status;
}
