#include "game/location/LocationTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

namespace Korvu::Game::Location::Textures {

using Engine::PixelImage;

namespace {

uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float Rand(int x, int y, uint32_t seed) { return static_cast<float>(Hash(x, y, seed) & 0xFFFFFF) / 16777215.0f; }

// Value noise on a lattice of `period` cells, repeating across the image.
float Noise(float x, float y, int period, uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) { return Rand(((i % period) + period) % period, ((j % period) + period) % period, seed); };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sy);
}

// Value noise on a lattice with its own period along each axis (streaks: long cells one way).
float Noise2(float x, float y, int periodX, int periodY, uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) {
        return Rand(((i % periodX) + periodX) % periodX, ((j % periodY) + periodY) % periodY, seed);
    };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sy);
}

// Octaves of tileable noise over an image of `size` pixels; `cells` lattice cells at the first.
float Fbm(int px, int py, int size, int cells, int octaves, uint32_t seed) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        const int c = cells << o;
        sum += amp * Noise(static_cast<float>(px) * c / size, static_cast<float>(py) * c / size, c, seed + o);
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

glm::u8vec4 Rgb(const glm::vec3& c, float a = 1.0f) {
    const glm::vec3 v = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
    return {static_cast<uint8_t>(v.r), static_cast<uint8_t>(v.g), static_cast<uint8_t>(v.b),
            static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f)};
}

}  // namespace

std::shared_ptr<PixelImage> Cloth() {
    // 512 pixels for half a metre: the nap is brushed along u (the table's length), so its
    // fibres lie in short streaks that way, over a fine weave and a soft mottle.
    const int n = 512;
    auto img = PixelImage::Create(n, n);
    img->repeat = true;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float fibres = Noise2(x / 8.0f, y / 2.0f, n / 8, n / 2, 5) * 0.6f +
                                 Noise2(x / 16.0f, y / 4.0f, n / 16, n / 4, 6) * 0.4f;
            const float weave = ((x / 2 + y / 2) & 1) ? 1.0f : 0.965f;
            const float mottle = Fbm(x, y, n, 8, 3, 11);
            const float broad = Fbm(x, y, n, 2, 2, 12);
            const float v = (0.78f + 0.15f * fibres + 0.07f * mottle + 0.04f * broad) * weave;
            img->SetPixel(x, y, Rgb(glm::vec3(v)));
        }
    return img;
}

std::shared_ptr<PixelImage> Wood() {
    // A metre along the grain (u) by a quarter across (v): straight, close grain of varnished
    // mahogany, the late wood in thin dark lines, pores in short dark streaks, and broad bands of
    // slightly different tone so the repeat does not show along a rail.
    const int w = 512, h = 128;
    auto img = PixelImage::Create(w, h);
    img->repeat = true;
    const glm::vec3 dark(0.13f, 0.055f, 0.03f), mid(0.25f, 0.115f, 0.062f), light(0.33f, 0.16f, 0.085f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float waver = (Noise2(x / 64.0f, y / 32.0f, w / 64, h / 32, 21) - 0.5f) * 3.0f;
            const float ring = std::fmod(static_cast<float>(y) / h * 20.0f + waver + 40.0f, 1.0f);
            const float late = std::clamp(1.0f - std::abs(ring - 0.5f) * 6.0f, 0.0f, 1.0f);
            const float pores = Noise2(x / 12.0f, y / 1.0f, w / 12, h, 23);
            const float band = Noise2(x / 128.0f, y / 8.0f, w / 128, h / 8, 24);
            glm::vec3 c = glm::mix(mid, light, band);
            c = glm::mix(c, dark, late * 0.7f + std::max(pores - 0.7f, 0.0f) * 1.6f);
            c *= 0.96f + 0.08f * Rand(x, y, 25);
            img->SetPixel(x, y, Rgb(c));
        }
    return img;
}

std::shared_ptr<PixelImage> FloorBoards() {
    const int n = 512;
    auto img = PixelImage::Create(n, n);
    const int boards = 4, boardW = n / boards;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int b = x / boardW;
            const int shift = (b * 197) % n;
            const int seg = ((y + shift) % n) / (n / 2);
            const float tone = 0.8f + 0.35f * Rand(b, seg, 31);
            const float grain = Fbm(x * 4, y / 2, n * 4, 8, 3, 33 + b);
            glm::vec3 c = glm::mix(glm::vec3(0.16f, 0.09f, 0.05f), glm::vec3(0.34f, 0.20f, 0.11f), grain) * tone;
            const bool seam = (x % boardW) < 2 || ((y + shift) % (n / 2)) < 2;
            if (seam) c *= 0.35f;
            img->SetPixel(x, y, Rgb(c));
        }
    return img;
}

std::shared_ptr<PixelImage> PanelWood() {
    const int n = 256;
    auto img = PixelImage::Create(n, n);
    img->repeat = true;
    const glm::vec3 dark(0.33f, 0.19f, 0.10f), light(0.52f, 0.33f, 0.18f);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Straight, close grain along v with a gentle waver.
            const float warp = Fbm(x, y, n, 2, 2, 51) * 1.5f;
            const float lines = 0.5f + 0.5f * std::sin((static_cast<float>(x) / n * 40.0f + warp) * glm::pi<float>());
            const float streak = Noise2(x / 4.0f, y / 32.0f, n / 4, n / 32, 52);
            const float fine = Fbm(x, y, n, 8, 2, 53);
            const float t = std::clamp(0.3f * lines + 0.35f * streak + 0.3f * fine + 0.05f * Rand(x, y, 54), 0.0f, 1.0f);
            img->SetPixel(x, y, Rgb(glm::mix(dark, light, t)));
        }
    return img;
}

std::shared_ptr<PixelImage> Wallpaper() {
    // Half a metre: a plain stripe and a figured one with a damask medallion, gold pinstripes
    // between them, on paper with a faint grain.
    const int n = 256;
    auto img = PixelImage::Create(n, n);
    img->repeat = true;
    const glm::vec3 gold(1.25f, 1.05f, 0.7f);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int band = x % 128;
            glm::vec3 c(band < 64 ? 0.84f : 0.79f);
            if (band >= 64) {
                // A pointed oval with four petals round it, one every 64 rows.
                const float dx = std::abs(static_cast<float>(band - 96)) / 22.0f;
                const float dy = std::abs(static_cast<float>((y % 64) - 32)) / 26.0f;
                const float oval = dx + dy * dy;
                const float petals = std::abs(std::sin(std::atan2(dy, dx) * 2.0f)) * 0.35f + 0.9f;
                const float figure = std::clamp((petals - oval) * 6.0f, 0.0f, 1.0f);
                const float ring = std::clamp(1.0f - std::abs(oval - 0.55f) * 14.0f, 0.0f, 1.0f);
                c = glm::mix(c, glm::vec3(0.88f), figure * 0.5f);
                c = glm::mix(c, glm::vec3(0.74f), ring * 0.4f);
            }
            const int edge = std::min(std::abs(band - 64), std::min(band, 128 - band));
            if (edge <= 1) c = gold * 0.7f;
            c *= 0.95f + 0.05f * Fbm(x, y, n, 16, 2, 41);
            img->SetPixel(x, y, Rgb(glm::clamp(c, 0.0f, 1.0f)));
        }
    return img;
}

std::shared_ptr<PixelImage> Rug() {
    // The whole rug: a deep red field, a dark border between gold lines, a darker medallion in
    // the middle, and the wool's fibres.
    const int n = 512;
    auto img = PixelImage::Create(n, n);
    const glm::vec3 field(0.11f, 0.12f, 0.20f), border(0.36f, 0.08f, 0.06f), gold(0.66f, 0.5f, 0.24f);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
            const float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
            glm::vec3 c = field;
            if (edge < 0.09f) c = border;
            if (std::abs(edge - 0.09f) < 0.005f || std::abs(edge - 0.035f) < 0.004f) c = gold;
            const float du = (u - 0.5f) * 2.0f, dv = (v - 0.5f) * 2.0f;
            const float lozenge = std::abs(du) / 0.5f + std::abs(dv) / 0.7f;
            if (edge >= 0.095f && lozenge < 1.0f) c = glm::mix(field, border, 0.55f);
            if (std::abs(lozenge - 1.0f) < 0.02f) c = gold * 0.85f;
            c *= 0.88f + 0.2f * Rand(x, y, 61) * Rand(x / 2, y / 2, 62) + 0.06f * Fbm(x, y, n, 16, 2, 63);
            img->SetPixel(x, y, Rgb(c));
        }
    return img;
}

std::shared_ptr<PixelImage> Pleats() {
    // Around a lamp shade (u): twenty-four pleats, light on their ridges.
    const int w = 96, h = 8;
    auto img = PixelImage::Create(w, h);
    img->repeat = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float s = std::sin((x + 0.5f) / w * 24.0f * glm::pi<float>());
            img->SetPixel(x, y, Rgb(glm::vec3(0.7f + 0.3f * s * s)));
        }
    return img;
}

std::shared_ptr<PixelImage> Net() {
    const int n = 64;
    auto img = PixelImage::Create(n, n, {0, 0, 0, 0});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Two diagonal cords per tile, soft edged.
            const float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
            auto cord = [](float t) {
                const float f = t - std::floor(t);
                const float d = std::min(f, 1.0f - f);
                return std::clamp(1.0f - (d - 0.03f) / 0.04f, 0.0f, 1.0f);
            };
            const float a = std::max(cord(u + v), cord(u - v));
            img->SetPixel(x, y, Rgb(glm::vec3(0.92f, 0.88f, 0.78f), a));
        }
    return img;
}

std::shared_ptr<PixelImage> CueBall() {
    const int w = 256, h = 128;
    auto img = PixelImage::Create(w, h);
    const glm::vec3 ivory(1.0f), red(0.75f, 0.06f, 0.05f);
    const glm::vec3 dots[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const float dotCos = std::cos(0.16f), edgeCos = std::cos(0.19f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows run from the top of the image; v of the sphere runs from the bottom.
            const float u = (x + 0.5f) / w, v = 1.0f - (y + 0.5f) / h;
            const float th = u * glm::two_pi<float>(), ph = (v - 0.5f) * glm::pi<float>();
            const glm::vec3 dir(std::cos(ph) * std::cos(th), std::sin(ph), std::cos(ph) * std::sin(th));
            float k = 0.0f;
            for (const glm::vec3& d : dots) {
                const float c = glm::dot(dir, d);
                k = std::max(k, std::clamp((c - edgeCos) / (dotCos - edgeCos), 0.0f, 1.0f));
            }
            img->SetPixel(x, y, Rgb(glm::mix(ivory, red, k)));
        }
    return img;
}

}  // namespace Korvu::Game::Location::Textures
