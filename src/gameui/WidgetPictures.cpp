/*
 * Draws small widget images from formulas. Each picture function hands Paint a shade function that
 * tells, for one point in pixels, which straight-alpha colour lies there; Paint samples it 16
 * times per pixel and writes the averages into a new image. Shapes can therefore have hard edges,
 * as the smoothing comes from the sampling. In the table pictures a pocket ends the search at
 * once, and the balls are laid with Over on the rail or cloth found before them.
 */
#include "gameui/WidgetPictures.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/render/Material.h"

namespace Korvu::Game::UI {

namespace {

using Colour = glm::vec4;  // straight alpha, 0..1; the alpha is the coverage at that point

constexpr Colour kClear{0.0f};
constexpr glm::vec3 kRail{0.36f, 0.20f, 0.10f};
constexpr glm::vec3 kCloth{0.13f, 0.52f, 0.27f};
constexpr glm::vec3 kPocket{0.04f, 0.03f, 0.02f};
constexpr glm::vec3 kCueBall{0.97f, 0.96f, 0.92f};
constexpr glm::vec3 kBall{0.93f, 0.86f, 0.68f};

Colour Over(Colour top, Colour under) {
    // Straight-alpha blending: each colour is weighted by its share of the coverage, and the sum
    // is divided by the total to get back to straight form. A top of 0.5 on an under of 0.5 gives
    // 0.5 + 0.5 * 0.5 = 0.75, with weights 0.5 and 0.25.
    const float a = top.a + under.a * (1.0f - top.a);
    // Two clear points would divide by zero below.
    if (a <= 0.0f) return kClear;
    const glm::vec3 rgb = (glm::vec3(top) * top.a + glm::vec3(under) * under.a * (1.0f - top.a)) / a;
    return {rgb, a};
}

bool InCircle(glm::vec2 p, glm::vec2 centre, float radius) { return glm::dot(p - centre, p - centre) <= radius * radius; }

// Averages `shade` over 4 x 4 points of every pixel; `shade` takes a point in pixels, x to the
// right and y down from the top-left corner.
template <class Shade>
std::shared_ptr<Engine::PixelImage> Paint(int width, int height, Shade shade) {
    constexpr int kSamples = 4;
    auto image = Engine::PixelImage::Create(width, height, {0, 0, 0, 0});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            glm::vec3 rgb(0.0f);
            float coverage = 0.0f;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Colour c = shade(glm::vec2(x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples));
                    // Weighted by alpha so that clear samples, whose colour is black, do not
                    // darken the edges.
                    rgb += glm::vec3(c) * c.a;
                    coverage += c.a;
                }
            // Must come before coverage is turned into an average, as here it is still the sum of
            // the alphas. With 4 of 16 samples opaque, rgb / 4 gives the full colour, coverage
            // becomes 0.25 and the stored alpha is 64.
            if (coverage > 0.0f) rgb /= coverage;
            coverage /= kSamples * kSamples;
            const glm::vec3 c = glm::clamp(rgb, 0.0f, 1.0f) * 255.0f + 0.5f;
            image->SetPixel(x, y, {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b),
                                   static_cast<uint8_t>(std::clamp(coverage, 0.0f, 1.0f) * 255.0f + 0.5f)});
        }
    return image;
}

// A lit ball: brighter towards the upper left.
Colour Ball(glm::vec2 p, glm::vec2 centre, float radius, glm::vec3 colour) {
    if (!InCircle(p, centre, radius)) return kClear;
    const glm::vec2 d = (p - centre) / radius;
    // Light falls from 1.0 at (-0.35, -0.35) of the radius to 0.7 one radius away and beyond; the
    // ball's centre, 0.495 away, gets about 0.85.
    const float lit = 0.7f + 0.3f * std::max(0.0f, 1.0f - glm::length(d - glm::vec2(-0.35f, -0.35f)));
    return {colour * lit, 1.0f};
}

}  // namespace

std::shared_ptr<Engine::PixelImage> CuePicture() {
    constexpr int kWidth = 54, kHeight = 126;
    constexpr float kTipEnd = 0.11f, kFerruleEnd = 0.22f, kFadeFrom = 0.78f;
    const float centre = kWidth * 0.5f;
    return Paint(kWidth, kHeight, [&](glm::vec2 p) -> Colour {
        const float v = p.y / kHeight;
        float half;
        glm::vec3 base;
        if (v < kTipEnd) {
            half = kWidth * 0.30f;
            base = {0.22f, 0.42f, 0.78f};
            // The tip's dome.
            const float rise = half - p.y;
            // A circle of radius 16.2 centred 16.2 px from the top, so the half width grows from 0
            // at the top edge to about 16 where the tip ends, at 13.86 px.
            if (rise > 0.0f) half = std::sqrt(std::max(0.0f, half * half - rise * rise));
        } else if (v < kFerruleEnd) {
            half = kWidth * 0.32f;
            base = {0.95f, 0.93f, 0.86f};
        } else {
            half = kWidth * (0.33f + 0.07f * (v - kFerruleEnd) / (1.0f - kFerruleEnd));
            base = {0.92f, 0.77f, 0.52f};
        }
        const float dx = p.x - centre;
        if (half <= 0.0f || std::abs(dx) > half) return kClear;
        if (std::abs(v - kTipEnd) < 0.008f || std::abs(v - kFerruleEnd) < 0.008f) base *= 0.55f;
        // Lit as a cylinder from the upper left.
        const float u = dx / half;
        // A narrow gleam around u = -0.42. There lit reaches about 1.24, which is why the colour
        // is capped at 1.
        const float highlight = (u + 0.42f) / 0.2f;
        const float lit = 0.55f + 0.45f * std::sqrt(std::max(0.0f, 1.0f - u * u)) + 0.28f * std::exp(-highlight * highlight);
        // The rest of the cue is off the picture.
        const float alpha = v > kFadeFrom ? (1.0f - v) / (1.0f - kFadeFrom) : 1.0f;
        return {glm::min(base * lit, glm::vec3(1.0f)), alpha};
    });
}

std::shared_ptr<Engine::PixelImage> TopViewPicture() {
    constexpr int kWidth = 96, kHeight = 60;
    constexpr float kRailWidth = 7.0f, kPocketRadius = 5.5f;
    return Paint(kWidth, kHeight, [&](glm::vec2 p) -> Colour {
        const float left = kRailWidth, right = kWidth - kRailWidth, top = kRailWidth, bottom = kHeight - kRailWidth;
        const glm::vec2 pockets[6] = {{left, top}, {kWidth * 0.5f, top - 1.5f}, {right, top},
                                      {left, bottom}, {kWidth * 0.5f, bottom + 1.5f}, {right, bottom}};
        // Pockets are tested first because they cut into both rail and cloth; the middle ones sit
        // 1.5 px further out than the corner ones.
        for (glm::vec2 pocket : pockets)
            if (InCircle(p, pocket, kPocketRadius)) return {kPocket, 1.0f};
        Colour c = kClear;
        if (p.x >= 1.0f && p.x <= kWidth - 1.0f && p.y >= 1.0f && p.y <= kHeight - 1.0f) c = {kRail, 1.0f};
        if (p.x >= left && p.x <= right && p.y >= top && p.y <= bottom) c = {kCloth, 1.0f};
        c = Over(Ball(p, {kWidth * 0.3f, kHeight * 0.5f}, 4.5f, kCueBall), c);
        for (glm::vec2 ball : {glm::vec2(0.67f, 0.5f), glm::vec2(0.74f, 0.4f), glm::vec2(0.74f, 0.6f)})
            c = Over(Ball(p, ball * glm::vec2(kWidth, kHeight), 4.0f, kBall), c);
        return c;
    });
}

std::shared_ptr<Engine::PixelImage> TableViewPicture() {
    constexpr int kWidth = 96, kHeight = 60;
    constexpr float kFar = 6.0f, kNear = 57.0f;            // rails' top and bottom edges
    constexpr float kFarHalf = 26.0f, kNearHalf = 46.0f;   // their half widths
    constexpr float kRailFar = 3.0f, kRailNear = 6.0f;     // rail widths at each end
    const float centre = kWidth * 0.5f;
    // Half width at height y of a trapezoid from (top, topHalf) to (bottom, bottomHalf).
    auto halfAt = [](float y, float top, float topHalf, float bottom, float bottomHalf) {
        return topHalf + (bottomHalf - topHalf) * (y - top) / (bottom - top);
    };
    return Paint(kWidth, kHeight, [&](glm::vec2 p) -> Colour {
        // Works out to cloth from y = 9 to y = 51, with half widths from 22.1 to 38.2.
        const float clothTop = kFar + kRailFar, clothBottom = kNear - kRailNear;
        const float clothFarHalf = kFarHalf - kRailFar * 1.3f, clothNearHalf = kNearHalf - kRailNear * 1.3f;
        const float clothMid = (clothTop + clothBottom) * 0.5f;
        // At y = 30 this is 30.15; the middle pockets stand 1 px further out, so they bite into
        // the side rails.
        const float midHalf = halfAt(clothMid, clothTop, clothFarHalf, clothBottom, clothNearHalf);
        struct Pocket {
            glm::vec2 centre;
            float radius;
        };
        const Pocket pockets[6] = {{{centre - clothFarHalf, clothTop}, 3.0f},   {{centre + clothFarHalf, clothTop}, 3.0f},
                                   {{centre - midHalf - 1.0f, clothMid}, 4.0f}, {{centre + midHalf + 1.0f, clothMid}, 4.0f},
                                   {{centre - clothNearHalf, clothBottom}, 5.0f}, {{centre + clothNearHalf, clothBottom}, 5.0f}};
        for (const Pocket& pocket : pockets)
            if (InCircle(p, pocket.centre, pocket.radius)) return {kPocket, 1.0f};
        Colour c = kClear;
        const float dx = std::abs(p.x - centre);
        // halfAt goes on past both ends of the trapezoid, so the y range has to be checked as
        // well.
        if (p.y >= kFar && p.y <= kNear && dx <= halfAt(p.y, kFar, kFarHalf, kNear, kNearHalf)) c = {kRail, 1.0f};
        if (p.y >= clothTop && p.y <= clothBottom && dx <= halfAt(p.y, clothTop, clothFarHalf, clothBottom, clothNearHalf)) {
            // The cloth darkens into the distance.
            const float depth = (clothBottom - p.y) / (clothBottom - clothTop);
            // Depth is 1 at the far edge and 0 at the near one, so the cloth runs from 70%
            // brightness to full.
            c = {kCloth * (1.0f - 0.3f * depth), 1.0f};
        }
        c = Over(Ball(p, {centre, clothBottom - 9.0f}, 5.0f, kCueBall), c);
        for (glm::vec2 ball : {glm::vec2(0.0f, 17.0f), glm::vec2(-3.0f, 14.5f), glm::vec2(3.0f, 14.5f)})
            c = Over(Ball(p, glm::vec2(centre, clothTop) + ball, 2.8f, kBall), c);
        return c;
    });
}

std::shared_ptr<Engine::PixelImage> HeartPicture() {
    constexpr int kSize = 84;
    return Paint(kSize, kSize, [&](glm::vec2 p) -> Colour {
        // The heart curve (x^2 + y^2 - 1)^3 <= x^2 y^3, y up, centred a little above the middle.
        const float x = (p.x / kSize - 0.5f) * 2.6f;
        // Image y runs down, hence the subtraction. The heart's lower point, x = 0 and y = -1,
        // lands about 70 px down of 84.
        const float y = (0.45f - p.y / kSize) * 2.6f;
        const float r = x * x + y * y - 1.0f;
        if (r * r * r > x * x * y * y * y) return kClear;
        const float lit = 0.72f + 0.28f * std::max(0.0f, 1.0f - glm::length(glm::vec2(x + 0.55f, y - 0.45f)));
        return {glm::vec3(0.86f, 0.16f, 0.18f) * lit + glm::vec3(0.08f) * (lit - 0.72f), 1.0f};
    });
}

std::shared_ptr<Engine::PixelImage> BallPicture() {
    constexpr int kSize = 84;
    return Paint(kSize, kSize, [&](glm::vec2 p) -> Colour {
        // A radius of 38.6 in a half size of 42 leaves a clear margin of about 3 px, so the round
        // edge is not cut.
        return Ball(p, glm::vec2(kSize * 0.5f), kSize * 0.46f, kBall);
    });
}

}  // namespace Korvu::Game::UI
