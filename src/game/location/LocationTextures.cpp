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
    const int n = 256;
    auto img = PixelImage::Create(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float mottle = Fbm(x, y, n, 4, 3, 11);
            const float fibre = Rand(x, y, 5) * 0.5f + Rand(x / 2, y, 6) * 0.5f;
            const float weave = ((x + y) & 1) ? 1.0f : 0.97f;
            const float v = (0.86f + 0.10f * mottle + 0.05f * fibre) * weave;
            img->SetPixel(x, y, Rgb(glm::vec3(v)));
        }
    return img;
}

std::shared_ptr<PixelImage> Wood() {
    const int n = 256;
    auto img = PixelImage::Create(n, n);
    const glm::vec3 dark(0.11f, 0.05f, 0.025f), light(0.30f, 0.15f, 0.07f);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Grain lines run along v, wavering a little.
            const float warp = Fbm(x, y, n, 2, 3, 21) * 6.0f;
            const float lines = 0.5f + 0.5f * std::sin((static_cast<float>(x) / n * 24.0f + warp) * glm::pi<float>());
            const float fine = Fbm(x, y * 1, n, 16, 2, 23);
            const float t = std::clamp(0.35f * lines * lines + 0.45f * fine + 0.1f * Rand(x, y, 24), 0.0f, 1.0f);
            img->SetPixel(x, y, Rgb(glm::mix(dark, light, t)));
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

std::shared_ptr<PixelImage> Plaster() {
    const int n = 128;
    auto img = PixelImage::Create(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float v = 0.85f + 0.12f * Fbm(x, y, n, 4, 4, 41);
            img->SetPixel(x, y, Rgb(glm::vec3(v)));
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
