/*
 * Draws a table from above into an RGB byte buffer held in memory and saves it as a PNG. Shapes
 * given in table millimetres pass through ToPixel, are broken into pixels by the fill and line
 * helpers, and reach the buffer through Blend, which clips them to the picture. Nothing is kept
 * but the pixels, so later drawing covers earlier: the table has to be drawn first, then paths and
 * balls. The view holds a reference to the table, which must outlive it.
 */
#include "TopView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/OutputFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace Korvu::Sim {

using GameCore::Physics::Bodies::Body;
using GameCore::Physics::Bodies::BoxBody;
using GameCore::Physics::Bodies::SphereBody;

namespace {

constexpr Rgb BACKGROUND{38, 38, 44};
constexpr Rgb WOOD{112, 64, 34};
constexpr Rgb HOLE{12, 12, 12};
constexpr Rgb CLOTH{26, 122, 64};
constexpr Rgb CUSHION{18, 94, 48};
constexpr Rgb JAW{228, 196, 120};
constexpr Rgb MARK{210, 230, 215};
constexpr Rgb AREA{240, 200, 60};
constexpr Rgb BALL{242, 236, 218};
constexpr Rgb CUEBALL{236, 176, 40};
constexpr Rgb INK{20, 20, 20};

// 3x5 digit glyphs, one row per entry, most significant bit on the left.
constexpr std::array<std::array<uint8_t, 5>, 10> GLYPHS = {{
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
}};

// Cuts the polygon by one side at a time, each pass working on the result of the last. Sides 0 and
// 1 are the lower and upper bound of the first axis, 2 and 3 those of the second. The result is
// empty if nothing lies within the rectangle.
std::vector<glm::vec2> ClipToRect(const std::vector<glm::vec2>& poly, glm::vec2 lo, glm::vec2 hi) {
    // Sutherland-Hodgman against the four sides.
    std::vector<glm::vec2> out = poly;
    for (int side = 0; side < 4; ++side) {
        const int axis = side / 2;
        const bool upper = side % 2 == 1;
        const float bound = upper ? hi[axis] : lo[axis];
        auto inside = [&](glm::vec2 p) { return upper ? p[axis] <= bound : p[axis] >= bound; };
        std::vector<glm::vec2> in = std::move(out);
        // A moved-from vector has no guaranteed content, so it is cleared before it is filled
        // again.
        out.clear();
        for (size_t i = 0; i < in.size(); ++i) {
            glm::vec2 a = in[i], b = in[(i + 1) % in.size()];
            if (inside(a)) out.push_back(a);
            if (inside(a) != inside(b)) {
                // The divisor can't be zero, as a and b lie on different sides of the bound. With
                // a at -10, b at 30 and the bound at 20, t is 30 / 40 = 0.75.
                float t = (bound - a[axis]) / (b[axis] - a[axis]);
                out.push_back(a + (b - a) * t);
            }
        }
        if (out.empty()) break;
    }
    return out;
}

// Footprint of a box's top face, (x, z).
std::vector<glm::vec2> Footprint(const BoxBody& box) {
    const glm::vec3 h = box._halfSides;
    const glm::mat4& m = box.currentState.orientation;
    const glm::vec3& p = box.currentState.position;
    std::vector<glm::vec2> pts;
    // The corners go round the face in order; a crossed order would fill as a bow tie.
    for (auto [sx, sz] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
        // The zero in w keeps any translation in the matrix out of the result; the position is
        // added separately below.
        glm::vec4 w = m * glm::vec4(sx * h.x, h.y, sz * h.z, 0.0f);
        pts.emplace_back(p.x + w.x, p.z + w.z);
    }
    return pts;
}

}  // namespace

TopView::TopView(const GameCore::Table::TableBase& table, float pixelsPerMm)
    : _table(table), _scale(pixelsPerMm), _margin(24.0f) {
    // The picture's width comes from the table's length, because z runs across it. The margin is
    // in pixels and doesn't scale: a half length of 1000 mm at 0.3 pixels per mm gives 600 + 48 =
    // 648.
    _w = static_cast<int>(std::ceil(2.0f * table.boardHalfLength() * _scale + 2.0f * _margin));
    _h = static_cast<int>(std::ceil(2.0f * table.boardHalfWidth() * _scale + 2.0f * _margin));
    _rgb.resize(static_cast<size_t>(_w) * static_cast<size_t>(_h) * 3);
    for (size_t i = 0; i < _rgb.size(); i += 3) {
        _rgb[i] = BACKGROUND.r;
        _rgb[i + 1] = BACKGROUND.g;
        _rgb[i + 2] = BACKGROUND.b;
    }
}

// Swaps the axes: z grows to the right and x grows upwards. Pixel rows count downwards, hence the
// subtraction of x; the edge at x = +boardHalfWidth lands on row 24, just below the top margin.
glm::vec2 TopView::ToPixel(glm::vec2 xz) const {
    return {_margin + (xz.y + _table.boardHalfLength()) * _scale,
            _margin + (_table.boardHalfWidth() - xz.x) * _scale};
}

// The position isn't checked here, so px must be in 0..width()-1 and py in 0..height()-1.
Rgb TopView::Pixel(int px, int py) const {
    const size_t i = (static_cast<size_t>(py) * static_cast<size_t>(_w) + static_cast<size_t>(px)) * 3;
    return {_rgb[i], _rgb[i + 1], _rgb[i + 2]};
}

Rgb TopView::PathColour(int index) {
    static constexpr std::array<Rgb, 8> palette = {{{255, 90, 60},
                                                    {80, 170, 255},
                                                    {255, 220, 70},
                                                    {200, 110, 255},
                                                    {90, 240, 200},
                                                    {255, 140, 200},
                                                    {170, 255, 90},
                                                    {255, 170, 60}}};
    // Colours repeat after eight, so index 8 gets the colour of index 0.
    return palette[static_cast<size_t>(index) % palette.size()];
}

// Pixels off the picture are dropped here, which lets the helpers draw shapes that cross its edge.
// Alpha must be within 0..1, or the mixed value could leave the range of a byte.
void TopView::Blend(int px, int py, Rgb c, float alpha) {
    if (px < 0 || py < 0 || px >= _w || py >= _h) return;
    const size_t i = (static_cast<size_t>(py) * static_cast<size_t>(_w) + static_cast<size_t>(px)) * 3;
    auto mix = [alpha](uint8_t dst, uint8_t src) {
        // The difference is taken as int, so darkening works too. From 38 towards 242 at alpha 0.5
        // gives 38 + 102 = 140.
        return static_cast<uint8_t>(std::lround(dst + (src - dst) * alpha));
    };
    _rgb[i] = mix(_rgb[i], c.r);
    _rgb[i + 1] = mix(_rgb[i + 1], c.g);
    _rgb[i + 2] = mix(_rgb[i + 2], c.b);
}

// Scanline fill with the even-odd rule: each pixel row collects its crossings with the edges,
// sorts them and paints between pairs. Points are in table millimetres, in order round the shape,
// and the last joins the first.
void TopView::FillPolygon(const std::vector<glm::vec2>& xz, Rgb c, float alpha) {
    if (xz.size() < 3) return;
    std::vector<glm::vec2> px;
    px.reserve(xz.size());
    float ymin = 1e9f, ymax = -1e9f;
    for (glm::vec2 p : xz) {
        px.push_back(ToPixel(p));
        ymin = std::min(ymin, px.back().y);
        ymax = std::max(ymax, px.back().y);
    }
    std::vector<float> xs;
    for (int y = std::max(0, static_cast<int>(std::floor(ymin))); y <= std::min(_h - 1, static_cast<int>(std::ceil(ymax))); ++y) {
        // Rows are sampled through the middle of the pixel.
        const float sy = static_cast<float>(y) + 0.5f;
        xs.clear();
        for (size_t i = 0; i < px.size(); ++i) {
            glm::vec2 a = px[i], b = px[(i + 1) % px.size()];
            // Using <= for both ends counts a vertex on the scanline once, not twice, which keeps
            // the crossings paired. It also skips level edges, whose height of zero would be the
            // divisor.
            if ((a.y <= sy) != (b.y <= sy)) xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            const int x0 = std::max(0, static_cast<int>(std::lround(xs[i])));
            // The right end is exclusive, so shapes sharing an edge neither overlap nor leave a
            // gap. A span from 10.2 to 14.6 paints pixels 10 to 14, and a neighbour starting at
            // 14.6 begins at 15.
            const int x1 = std::min(_w - 1, static_cast<int>(std::lround(xs[i + 1])) - 1);
            for (int x = x0; x <= x1; ++x) Blend(x, y, c, alpha);
        }
    }
}

void TopView::FillRect(float x0, float z0, float x1, float z1, Rgb c) {
    FillPolygon({{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}, c);
}

// Works in pixels, unlike FillPolygon, so callers convert both the centre and the radius.
void TopView::FillDisc(glm::vec2 cp, float r, Rgb c, float alpha) {
    const int y0 = static_cast<int>(std::floor(cp.y - r - 1)), y1 = static_cast<int>(std::ceil(cp.y + r + 1));
    const int x0 = static_cast<int>(std::floor(cp.x - r - 1)), x1 = static_cast<int>(std::ceil(cp.x + r + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cp.x, static_cast<float>(y) + 0.5f - cp.y);
            // Softens the rim over one pixel: with r = 5, a pixel centre at distance 4.5 is fully
            // covered, at 5 half and at 5.5 not at all.
            const float cover = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
            if (cover > 0.0f) Blend(x, y, c, cover * alpha);
        }
}

// Stamps overlapping discs at most 0.75 pixels apart; both ends are in pixels. The stamps add up:
// two at 0.6 leave 0.4 * 0.4 = 0.16 of what was below.
void TopView::Line(glm::vec2 a, glm::vec2 b, float width, Rgb c) {
    const float len = glm::length(b - a);
    // At least one step, so a line of zero length doesn't divide by zero.
    const int n = std::max(1, static_cast<int>(std::ceil(len / 0.75f)));
    for (int i = 0; i <= n; ++i) FillDisc(a + (b - a) * (static_cast<float>(i) / n), width / 2, c, 0.6f);
}

// Takes table millimetres, unlike Line, and closes the shape back to its first point. Steps of at
// most one pixel leave no holes in an edge.
void TopView::Outline(const std::vector<glm::vec2>& xz, Rgb c) {
    for (size_t i = 0; i < xz.size(); ++i) {
        glm::vec2 a = ToPixel(xz[i]), b = ToPixel(xz[(i + 1) % xz.size()]);
        const float len = glm::length(b - a);
        const int n = std::max(1, static_cast<int>(std::ceil(len)));
        for (int k = 0; k <= n; ++k) {
            glm::vec2 p = a + (b - a) * (static_cast<float>(k) / n);
            Blend(static_cast<int>(p.x), static_cast<int>(p.y), c, 0.8f);
        }
    }
}

// The number must not be negative, since each character is used as an index into the digit glyphs.
void TopView::Digits(glm::vec2 centre, int number, int scale, Rgb c) {
    const std::string text = std::to_string(number);
    const int glyphW = 3 * scale, gap = scale;
    // Gaps lie only between digits: two digits at scale 2 take 2 * 6 + 2 = 14 pixels, so the text
    // starts 7 left of the centre.
    const int total = static_cast<int>(text.size()) * glyphW + (static_cast<int>(text.size()) - 1) * gap;
    int left = static_cast<int>(std::lround(centre.x)) - total / 2;
    const int top = static_cast<int>(std::lround(centre.y)) - 5 * scale / 2;
    for (char ch : text) {
        const auto& g = GLYPHS[static_cast<size_t>(ch - '0')];
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (g[static_cast<size_t>(row)] & (4 >> col))
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            Blend(left + col * scale + dx, top + row * scale + dy, c, 1.0f);
        left += glyphW + gap;
    }
}

// Paints from the bottom layer up, so the order of the steps decides what stays visible.
void TopView::DrawTable() {
    const float hw = _table.halfWidth(), hl = _table.halfLength();
    const float bw = _table.boardHalfWidth(), bl = _table.boardHalfLength();

    FillRect(-bw, -bl, bw, bl, WOOD);
    // The cushion outline with the pocket throats, dark; the cloth covers all but the holes.
    FillPolygon(_table.preciseSegments(), HOLE);
    // Covers the dark fill inside the cushion lines, leaving it to show only beyond them.
    FillRect(-hw, -hl, hw, hl, CLOTH);

    // Cushion rubber: the part of each cushion body near the cushion line.
    const float band = 45.0f;
    const auto& bodies = _table.allBodies();
    for (const auto& body : bodies) {
        // The type must be tested before the cast to BoxBody, which does no check of its own.
        if (body->type != Body::BOX) continue;
        if (body->classID != Body::BORDER && body->classID != Body::BORDER_END) continue;
        // Cuts the body to 45 mm beyond the cushion lines, so the wood further out stays visible.
        auto poly = ClipToRect(Footprint(static_cast<const BoxBody&>(*body)), {-hw - band, -hl - band},
                               {hw + band, hl + band});
        FillPolygon(poly, CUSHION);
    }
    for (const auto& body : bodies) {
        if (body->type != Body::SPHERE || body->classID != Body::POCKET_SPHERE) continue;
        const auto& s = static_cast<const SphereBody&>(*body);
        FillDisc(ToPixel({s.currentState.position.x, s.currentState.position.z}), s.radius * _scale, JAW);
    }

    // Markings: centre line spot, far spot, home line.
    const float spot = 3.0f;
    // The spots have a radius of 3 pixels, not millimetres, so they keep their size at any scale.
    FillDisc(ToPixel({0.0f, 0.0f}), spot, MARK);
    FillDisc(ToPixel({0.0f, hl / 2}), spot, MARK);
    FillDisc(ToPixel({0.0f, -hl / 2}), spot, MARK);
    Line(ToPixel({-hw, _table.homeZ()}), ToPixel({hw, _table.homeZ()}), 1.0f, MARK);

    // Pocket areas of the zone layout.
    using Zones = GameCore::Table::Zones;
    for (int zone : Zones::POCKET) {
        GameCore::Table::Rect r = _table.PocketRect(zone);
        Outline({{r.x, r.z}, {r.x + r.w, r.z}, {r.x + r.w, r.z + r.l}, {r.x, r.z + r.l}}, AREA);
    }
}

void TopView::DrawPath(const std::vector<glm::vec2>& points, Rgb colour) {
    // Starts at the second point, so a path of fewer than two points draws nothing.
    for (size_t i = 1; i < points.size(); ++i) Line(ToPixel(points[i - 1]), ToPixel(points[i]), 2.0f, colour);
}

void TopView::DrawBall(glm::vec2 xz, int number, bool cueball, bool pocketed) {
    const glm::vec2 c = ToPixel(xz);
    const float r = 34.0f * _scale;
    // A disc one pixel larger goes under the ball and shows as a dark rim. Pocketed balls are
    // see-through, but their number stays solid.
    FillDisc(c, r + 1.0f, INK, pocketed ? 0.5f : 1.0f);
    FillDisc(c, r, cueball ? CUEBALL : BALL, pocketed ? 0.6f : 1.0f);
    // Larger digits need a drawn radius of 9 pixels: at 0.3 pixels per mm, r is 10.2 and they are
    // used; at 0.2 it is 6.8 and they aren't.
    Digits(c, number, r >= 9.0f ? 2 : 1, INK);
}

// Returns false if either the encoding or the writing fails; the error text of the write is not
// passed on.
bool TopView::WritePng(const std::string& path) const {
    int size = 0;
    unsigned char* png = stbi_write_png_to_mem(_rgb.data(), _w * 3, _w, _h, 3, &size);
    if (!png) return false;
    std::string error;
    const bool ok = Engine::WriteOutputFile(path, std::string_view(reinterpret_cast<const char*>(png), static_cast<size_t>(size)), error);
    // The write only borrows the encoder's buffer through the string_view, so the buffer is freed
    // after it, whether or not it worked.
    STBIW_FREE(png);
    return ok;
}

}  // namespace Korvu::Sim
