// Checks a screenshot of the table in play: a PNG of the expected size that is a picture (many
// colours, none covering most of it), with what each named area of it must show: mostly cloth, a
// number of ivory pixels (the balls), a number of near-white pixels (the aim line, the cue ball),
// a number of near-black pixels (a pocket's drop).
//   korvu_aim_shot_check FILE --size WxH [--cloth AREA:SHARE] [--ivory AREA:PIXELS]
//                        [--white AREA:PIXELS] [--hole AREA:PIXELS] ...
// AREA is X0,Y0,X1,Y1 in fractions of the picture from its top-left corner; options repeat.
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

bool IsCloth(const unsigned char* p) {
    const int r = p[0], g = p[1], b = p[2];
    return g >= 60 && g * 10 >= r * 16 && g * 10 >= b * 14;
}

// Lit ivory: light and warm, blue clearly below red.
bool IsIvory(const unsigned char* p) {
    const int r = p[0], g = p[1], b = p[2];
    return r >= 150 && g >= 135 && r >= g && g >= b && r - b >= 18 && r - b <= 90;
}

// Near white with hardly any tint: the aim line's core, the lit cue ball.
bool IsWhite(const unsigned char* p) {
    const int r = p[0], g = p[1], b = p[2];
    return r >= 215 && g >= 215 && b >= 205;
}

// Near black and without the wood's red: the drop of a pocket seen from above.
bool IsHole(const unsigned char* p) {
    const int r = p[0], g = p[1], b = p[2];
    return r + g + b <= 45 && r - b <= 14;
}

enum class Kind { Cloth, Ivory, White, Hole };

struct Expect {
    Kind kind;
    float area[4];
    double least;  // share of the area (cloth) or pixels
};

const char* KindName(Kind k) {
    switch (k) {
        case Kind::Cloth: return "cloth";
        case Kind::Ivory: return "ivory";
        case Kind::White: return "near-white";
        case Kind::Hole: return "pocket-dark";
    }
    return "";
}

bool ParseExpect(Kind kind, const char* value, std::vector<Expect>& out) {
    Expect e{kind, {}, 0.0};
    float* a = e.area;
    if (std::sscanf(value, "%f,%f,%f,%f:%lf", &a[0], &a[1], &a[2], &a[3], &e.least) != 5) return false;
    if (!(a[0] >= 0.0f && a[1] >= 0.0f && a[0] < a[2] && a[1] < a[3] && a[2] <= 1.0f && a[3] <= 1.0f)) return false;
    out.push_back(e);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int wantW = 0, wantH = 0;
    std::vector<Expect> expects;
    bool usage = argc < 2;
    for (int i = 2; !usage && i < argc; i += 2) {
        const char* key = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        bool ok = false;
        if (!std::strcmp(key, "--size"))
            ok = std::sscanf(value, "%dx%d", &wantW, &wantH) == 2;
        else if (!std::strcmp(key, "--cloth"))
            ok = ParseExpect(Kind::Cloth, value, expects);
        else if (!std::strcmp(key, "--ivory"))
            ok = ParseExpect(Kind::Ivory, value, expects);
        else if (!std::strcmp(key, "--hole"))
            ok = ParseExpect(Kind::Hole, value, expects);
        else if (!std::strcmp(key, "--white"))
            ok = ParseExpect(Kind::White, value, expects);
        if (!ok) {
            std::fprintf(stderr, "korvu_aim_shot_check: bad option %s %s\n", key, value);
            usage = true;
        }
    }
    if (usage || wantW <= 0) {
        std::fprintf(stderr,
                     "usage: korvu_aim_shot_check FILE --size WxH [--cloth X0,Y0,X1,Y1:SHARE] "
                     "[--ivory X0,Y0,X1,Y1:PIXELS] [--white X0,Y0,X1,Y1:PIXELS] [--hole X0,Y0,X1,Y1:PIXELS] ...\n");
        return 2;
    }
    const char* name = argv[1];
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(name, &w, &h, &channels, 4);
    if (!pixels) {
        std::fprintf(stderr, "%s: not a readable PNG (%s)\n", name, stbi_failure_reason());
        return 1;
    }
    if (w != wantW || h != wantH) {
        std::fprintf(stderr, "%s: size %dx%d, expected %dx%d\n", name, w, h, wantW, wantH);
        stbi_image_free(pixels);
        return 1;
    }

    int status = 0;
    std::unordered_map<unsigned, long> counts;
    long top = 0;
    for (long i = 0; i < static_cast<long>(w) * h; ++i) {
        const unsigned char* p = pixels + i * 4;
        long& n = counts[(unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]];
        if (++n > top) top = n;
    }
    const double share = static_cast<double>(top) / (static_cast<double>(w) * h);
    if (counts.size() < 256 || share > 0.5) {
        std::fprintf(stderr, "%s: looks blank (%zu colours, the commonest covers %.0f%%)\n", name, counts.size(),
                     share * 100.0);
        status = 1;
    }

    for (const Expect& e : expects) {
        const int x0 = static_cast<int>(e.area[0] * w), y0 = static_cast<int>(e.area[1] * h);
        const int x1 = static_cast<int>(e.area[2] * w), y1 = static_cast<int>(e.area[3] * h);
        long hits = 0, total = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++total) {
                const unsigned char* p = pixels + (static_cast<long>(y) * w + x) * 4;
                hits += e.kind == Kind::Cloth   ? IsCloth(p)
                        : e.kind == Kind::Ivory ? IsIvory(p)
                        : e.kind == Kind::Hole  ? IsHole(p)
                                                : IsWhite(p);
            }
        const double value = e.kind == Kind::Cloth ? (total > 0 ? static_cast<double>(hits) / total : 0.0)
                                                   : static_cast<double>(hits);
        const bool pass = value >= e.least;
        std::fprintf(pass ? stdout : stderr, "%s: %s in %.2f,%.2f,%.2f,%.2f: %g (at least %g)%s\n", name,
                     KindName(e.kind), e.area[0], e.area[1], e.area[2], e.area[3], value, e.least,
                     pass ? "" : " FAILED");
        if (!pass) status = 1;
    }
    stbi_image_free(pixels);
    return status;
}
