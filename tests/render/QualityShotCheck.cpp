// Compares two screenshots of the same scene at a low and a high graphics quality: the pictures
// differ, and the high one is sharper where the 3D image shows detail (the low one is drawn at a
// reduced resolution and stretched).
//   korvu_quality_shot_check LOW HIGH --detail AREA:RATIO [--differ DIFF]
// AREA is X0,Y0,X1,Y1 in fractions of the picture from its top-left corner. RATIO: the least
// sharpness of HIGH over LOW in the area; DIFF: the least mean difference per channel (0..255)
// over the whole picture.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

struct Picture {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    const unsigned char* at(int x, int y) const { return px + (static_cast<long>(y) * w + x) * 4; }
};

struct Area {
    float f[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    double value = 0.0;
    bool set = false;
};

bool ParseArea(const char* text, Area& a) {
    float* f = a.f;
    if (std::sscanf(text, "%f,%f,%f,%f:%lf", &f[0], &f[1], &f[2], &f[3], &a.value) != 5) return false;
    a.set = f[0] >= 0.0f && f[1] >= 0.0f && f[0] < f[2] && f[1] < f[3] && f[2] <= 1.0f && f[3] <= 1.0f;
    return a.set;
}

void Bounds(const Area& a, const Picture& p, int& x0, int& y0, int& x1, int& y1) {
    x0 = static_cast<int>(a.f[0] * p.w);
    y0 = static_cast<int>(a.f[1] * p.h);
    x1 = static_cast<int>(a.f[2] * p.w);
    y1 = static_cast<int>(a.f[3] * p.h);
}

double Luma(const unsigned char* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; }

// Mean step of brightness to the right and downward neighbours: how much fine detail there is.
double Sharpness(const Picture& p, const Area& a) {
    int x0, y0, x1, y1;
    Bounds(a, p, x0, y0, x1, y1);
    double sum = 0.0;
    long n = 0;
    for (int y = y0; y + 1 < y1; ++y)
        for (int x = x0; x + 1 < x1; ++x, ++n)
            sum += std::fabs(Luma(p.at(x + 1, y)) - Luma(p.at(x, y))) + std::fabs(Luma(p.at(x, y + 1)) - Luma(p.at(x, y)));
    return n > 0 ? sum / static_cast<double>(n) : 0.0;
}

double MeanDifference(const Picture& a, const Picture& b, const Area& area) {
    int x0, y0, x1, y1;
    Bounds(area, a, x0, y0, x1, y1);
    double sum = 0.0;
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c, ++n) sum += std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c]));
    return n > 0 ? sum / static_cast<double>(n) : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    Area detail;
    double differ = 1.0;
    bool usage = argc < 3;
    for (int i = 3; !usage && i < argc; i += 2) {
        const char* key = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        bool ok = false;
        if (!std::strcmp(key, "--detail")) ok = ParseArea(value, detail);
        else if (!std::strcmp(key, "--differ")) ok = std::sscanf(value, "%lf", &differ) == 1;
        if (!ok) {
            std::fprintf(stderr, "korvu_quality_shot_check: bad option %s %s\n", key, value);
            usage = true;
        }
    }
    if (usage || !detail.set) {
        std::fprintf(stderr, "usage: korvu_quality_shot_check LOW HIGH --detail X0,Y0,X1,Y1:RATIO "
                             "[--differ DIFF]\n");
        return 2;
    }
    Picture low, high;
    int channels = 0;
    low.px = stbi_load(argv[1], &low.w, &low.h, &channels, 4);
    high.px = stbi_load(argv[2], &high.w, &high.h, &channels, 4);
    int status = 0;
    if (!low.px || !high.px) {
        std::fprintf(stderr, "%s: not a readable PNG\n", !low.px ? argv[1] : argv[2]);
        status = 1;
    } else if (low.w != high.w || low.h != high.h) {
        std::fprintf(stderr, "sizes differ: %dx%d and %dx%d\n", low.w, low.h, high.w, high.h);
        status = 1;
    } else {
        const double whole = MeanDifference(low, high, Area{});
        std::printf("mean difference %.2f (at least %.2f)\n", whole, differ);
        if (whole < differ) {
            std::fprintf(stderr, "the two qualities look the same\n");
            status = 1;
        }
        const double sLow = Sharpness(low, detail), sHigh = Sharpness(high, detail);
        std::printf("sharpness in the detail area: low %.3f, high %.3f (at least %.2f times)\n", sLow, sHigh,
                    detail.value);
        if (!(sHigh >= sLow * detail.value)) {
            std::fprintf(stderr, "the high quality is not sharper than the low one\n");
            status = 1;
        }
    }
    if (low.px) stbi_image_free(low.px);
    if (high.px) stbi_image_free(high.px);
    return status;
}
