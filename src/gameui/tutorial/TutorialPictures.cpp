/*
 * Rasterises the tutorial's hands and arrows on the CPU and registers them as textures. Register
 * walks the two tables; for a name not yet known, the picture is described as a list of layers,
 * each a signed distance function with colours, and Paint samples them pixel by pixel, back to
 * front. HandTip and ArrowAspect compute placement from the same boxes, pivot and turns that Paint
 * is given, so a change to those constants moves the drawing and its placement together.
 */
#include "gameui/tutorial/TutorialPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "ui/controls/UILook.h"

namespace Korvu::Game::UI::TutorialPictures {

namespace {

namespace Look = UIControllers::Look;
using Engine::PixelImage;

constexpr float kPi = 3.14159265358979f;
// With kHandSize of 200 by 212 units, a hand texture is 400 by 424 pixels.
constexpr int kPixelsPerUnit = 2;  // texture pixels per interface unit, crisp on large screens

// Signed distances (negative inside) in the picture's own units.
float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 pa = p - a, ba = b - a;
    // The share of the way from a to b nearest to p; clamping it to the ends gives the round caps.
    // The two ends must differ, or this divides by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

float RoundedBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float r) {
    // The radius is taken off the half size here and given back in the result, so `half` is the
    // full extent, corners included. At the centre of a box with half (0.31, 0.10) and r 0.05, q
    // is (-0.26, -0.05) and the result -0.10, the distance to the nearer edge.
    const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // d holds the least squared distance to any edge, and s flips at each edge crossed by a ray
    // from p, ending negative inside. Either winding works, but the list must not be empty and
    // neighbouring points must differ.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // j trails i by one and starts at the last point, so the closing edge is covered too.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // One end of each edge is counted and the other is not, so a ray passing exactly through a
        // corner is not counted twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Counter-clockwise with y up: (1, 0) turned by pi / 2 becomes (0, 1).
glm::vec2 Rotate(glm::vec2 p, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// One shape of a picture, painted over the ones before: an outline of `outlineWidth` round a
// fill shaded darker towards its rim.
struct Layer {
    std::function<float(glm::vec2)> distance;
    glm::vec3 fill, rimShade, outline;
    // The outline lies outside the distance's zero line, so a painted shape is this much larger on
    // every side and the box must leave room for it.
    float outlineWidth = 0.035f;
    float shadeWidth = 0.09f;
};

// A picture of `box` (x0, y0, x1, y1 in its units, y up) at `pixels` wide, the shapes turned by
// `turn` radians about `pivot`, with a soft drop shadow of their union under them.
std::shared_ptr<PixelImage> Paint(glm::vec4 box, int width, int height, const std::vector<Layer>& layers,
                                  float turn = 0.0f, glm::vec2 pivot = glm::vec2(0.0f)) {
    auto image = PixelImage::Create(width, height, {0, 0, 0, 0});
    // One scale serves both axes, so width and height must keep the box's proportions. For a hand
    // it is 1.65 / 400 = 0.004125, and 424 rows then cover 1.749 of the box's 1.75.
    const float unit = (box.z - box.x) / static_cast<float>(width);  // picture units per pixel
    const glm::vec2 shadowOffset(0.035f, -0.05f);
    constexpr float kShadowBlur = 0.06f, kShadowAlpha = 0.38f;
    const glm::vec3 edge = glm::vec3(Look::kWalnutDeep);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Samples the pixel's centre. Rows count down from the top of the box while the
            // picture's y points up, hence the subtraction.
            const glm::vec2 at(box.x + (static_cast<float>(x) + 0.5f) * unit, box.w - (static_cast<float>(y) + 0.5f) * unit);
            // The point is turned back instead of the shapes being turned forward. A rotation
            // keeps distances, so outline and shade widths are unaffected.
            const glm::vec2 p = pivot + Rotate(at - pivot, -turn);
            // Straight alpha: the colour of a clear pixel is the outline's, so filtering leaves no halo.
            glm::vec3 colour = edge;
            float alpha = 0.0f;
            auto over = [&](glm::vec3 c, float a) {
                // Paints c over what is already there. With a and alpha both 0.5, out is 0.75 and
                // the new colour weighs two thirds. A result of zero returns early, avoiding a
                // division by zero and keeping the edge colour.
                const float out = a + alpha * (1.0f - a);
                if (out <= 0.0f) return;
                colour = (c * a + colour * alpha * (1.0f - a)) / out;
                alpha = out;
            };
            float shadow = 1e9f;
            // The smallest distance is that of the union, so overlapping shapes cast one even
            // shadow instead of darkening each other's.
            for (const Layer& l : layers) shadow = std::min(shadow, l.distance(p - shadowOffset) - l.outlineWidth);
            // The shadow fades across kShadowBlur centred on its edge: full at -0.03, none at
            // 0.03, and half of 0.38 on the edge itself.
            over(glm::vec3(0.0f), kShadowAlpha * std::clamp(0.5f - shadow / kShadowBlur, 0.0f, 1.0f));
            for (const Layer& l : layers) {
                const float d = l.distance(p);
                // A ramp one pixel wide softens the outer edge of the outline; `inside` below does
                // the same where the outline meets the fill.
                const float cover = std::clamp(0.5f - (d - l.outlineWidth) / unit, 0.0f, 1.0f);
                if (cover <= 0.0f) continue;
                const float inside = std::clamp(0.5f - d / unit, 0.0f, 1.0f);
                const float lit = std::clamp(-d / l.shadeWidth, 0.0f, 1.0f);
                // Eases towards the fill: halfway through the shade width the mix is already 0.75,
                // and it levels off at the end, so no crease shows.
                const glm::vec3 body = glm::mix(l.rimShade, l.fill, lit * (2.0f - lit));
                over(glm::mix(l.outline, body, inside), cover);
            }
            // Adding 0.5 makes the cast below round to nearest; the clamp first keeps the largest
            // value at 255.5, which still casts to 255.
            const glm::vec3 c = glm::clamp(colour, 0.0f, 1.0f) * 255.0f + 0.5f;
            image->SetPixel(x, y, {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b),
                                   static_cast<uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f)});
        }
    return image;
}

// The hand, pointing up with the index finger, its tip at (0, 1.015).
constexpr glm::vec4 kHandBox{-0.72f, -0.50f, 0.93f, 1.25f};
constexpr glm::vec2 kHandTurnPivot{0.10f, 0.35f};
constexpr glm::vec2 kFingertip{0.0f, 1.015f};
constexpr float kLean = 28.0f * kPi / 180.0f;

std::vector<Layer> HandLayers(bool pressing) {
    const glm::vec3 glove(0.99f, 0.95f, 0.87f), gloveShade(0.80f, 0.71f, 0.60f);
    const glm::vec3 outline = glm::vec3(Look::kWalnutDeep);
    const glm::vec3 gold = glm::vec3(Look::kGold), goldShade = glm::vec3(Look::kAmber) * 0.8f;
    auto glovePart = [&](std::function<float(glm::vec2)> d) { return Layer{std::move(d), glove, gloveShade, outline}; };
    // Order is depth: the arcs lie at the back, so the glove covers them, and the index finger and
    // cuff are painted last over the joins.
    std::vector<Layer> layers;
    if (pressing) {
        // Two arcs over the fingertip: the tap.
        for (float radius : {0.17f, 0.27f})
            layers.push_back(Layer{[radius](glm::vec2 p) {
                                       const glm::vec2 q = p - kFingertip;
                                       const float ring = std::fabs(glm::length(q) - radius) - 0.022f;
                                       // Only the upper part, fanning 55 degrees either side.
                                       const float angle = std::atan2(q.x, q.y);
                                       // Multiplying by the radius turns the excess angle into a
                                       // length, comparable with the ring's distance. The larger
                                       // of the two is the intersection, so a point must lie in
                                       // both the ring and the fan.
                                       const float fan = (std::fabs(angle) - 0.96f) * radius;
                                       return std::max(ring, fan);
                                   },
                                   gold, gold, outline, 0.018f, 0.02f});
    }
    layers.push_back(glovePart([](glm::vec2 p) { return RoundedBox(p, {0.17f, 0.03f}, {0.30f, 0.25f}, 0.15f); }));
    layers.push_back(glovePart([](glm::vec2 p) { return Capsule(p, {0.47f, 0.21f}, {0.46f, 0.11f}, 0.085f); }));
    layers.push_back(glovePart([](glm::vec2 p) { return Capsule(p, {0.33f, 0.26f}, {0.33f, 0.15f}, 0.10f); }));
    layers.push_back(glovePart([](glm::vec2 p) { return Capsule(p, {0.18f, 0.29f}, {0.18f, 0.18f}, 0.105f); }));
    layers.push_back(glovePart([](glm::vec2 p) { return Capsule(p, {-0.06f, -0.04f}, {-0.23f, 0.15f}, 0.095f); }));
    // The cap's top, 0.90 + 0.115 = 1.015, is kFingertip; the arcs and HandTip rely on the two
    // staying equal.
    layers.push_back(glovePart([](glm::vec2 p) { return Capsule(p, {0.0f, 0.90f}, {0.0f, 0.26f}, 0.115f); }));
    layers.push_back(Layer{[](glm::vec2 p) { return RoundedBox(p, {0.17f, -0.31f}, {0.31f, 0.10f}, 0.05f); }, gold,
                           goldShade, outline});
    return layers;
}

// An arrow along +x from -1 to 1, its head from 0.3.
std::vector<glm::vec2> ArrowOutline(bool bothEnds) {
    if (bothEnds)
        return {{-1.0f, 0.0f}, {-0.4f, 0.42f}, {-0.4f, 0.16f}, {0.4f, 0.16f}, {0.4f, 0.42f},
                {1.0f, 0.0f},  {0.4f, -0.42f}, {0.4f, -0.16f}, {-0.4f, -0.16f}, {-0.4f, -0.42f}};
    return {{-1.0f, 0.16f}, {0.3f, 0.16f}, {0.3f, 0.42f}, {1.0f, 0.0f}, {0.3f, -0.42f}, {0.3f, -0.16f}, {-1.0f, -0.16f}};
}

struct ArrowPicture {
    const char* name;
    float turn;  // radians from +x
    bool bothEnds;
};
const ArrowPicture kArrows[] = {
    {kArrowLeft, kPi, false},         {kArrowRight, 0.0f, false}, {kArrowUp, kPi / 2.0f, false},
    {kArrowDown, -kPi / 2.0f, false}, {kArrowDownLeft, -3.0f * kPi / 4.0f, false}, {kArrowBoth, 0.0f, true},
};

glm::vec4 ArrowBox(float turn) {
    // Absolute values let opposite directions share a box. The long side needs the half length 1
    // plus 0.03 of rounding and 0.05 of outline, 1.08 in all, within 1.12. A diagonal has about
    // 0.71 on both axes and gets the square.
    const glm::vec2 along(std::fabs(std::cos(turn)), std::fabs(std::sin(turn)));
    if (along.x > 0.9f) return {-1.12f, -0.6f, 1.12f, 0.6f};
    if (along.y > 0.9f) return {-0.6f, -1.12f, 0.6f, 1.12f};
    return {-0.95f, -0.95f, 0.95f, 0.95f};
}

std::shared_ptr<PixelImage> Arrow(const ArrowPicture& a) {
    const std::vector<glm::vec2> outline = ArrowOutline(a.bothEnds);
    const glm::vec3 gold = glm::vec3(Look::kGold), shade = glm::vec3(Look::kAmber) * 0.85f;
    // Subtracting 0.03 grows the polygon by that much and rounds its points.
    Layer body{[outline](glm::vec2 p) { return Polygon(p, outline) - 0.03f; }, gold, shade,
               glm::vec3(Look::kWalnutDeep), 0.05f, 0.16f};
    const glm::vec4 box = ArrowBox(a.turn);
    constexpr int kPixels = 96;  // per unit of the arrow's half length
    // Fractions are cut off: a horizontal arrow's 2.24 by 1.2 box becomes 215 by 115 pixels.
    const int width = static_cast<int>((box.z - box.x) * kPixels);
    const int height = static_cast<int>((box.w - box.y) * kPixels);
    return Paint(box, width, height, {body}, a.turn);
}

// Left is positive because Rotate turns counter-clockwise.
float Turn(HandLean lean) { return lean == HandLean::Left ? kLean : lean == HandLean::Right ? -kLean : 0.0f; }

struct HandPictureName {
    HandLean lean;
    bool pressing;
    const char* name;
};
constexpr HandPictureName kHands[] = {
    {HandLean::Up, false, "Tutorial/HandUp"},       {HandLean::Up, true, "Tutorial/HandUpPressing"},
    {HandLean::Left, false, "Tutorial/HandLeft"},   {HandLean::Left, true, "Tutorial/HandLeftPressing"},
    {HandLean::Right, false, "Tutorial/HandRight"}, {HandLean::Right, true, "Tutorial/HandRightPressing"},
};

std::shared_ptr<PixelImage> Hand(HandLean lean, bool pressing) {
    const int width = static_cast<int>(kHandSize.x) * kPixelsPerUnit;
    const int height = static_cast<int>(kHandSize.y) * kPixelsPerUnit;
    return Paint(kHandBox, width, height, HandLayers(pressing), Turn(lean), kHandTurnPivot);
}

void RegisterOnce(const char* name, const std::function<std::shared_ptr<PixelImage>()>& make) {
    // The picture is painted only when its name is unknown, so repeated calls cost just the
    // lookups.
    if (!Engine::Textures::Find(name)) Engine::Textures::Register(name, make());
}

}  // namespace

const char* HandPicture(HandLean lean, bool pressing) {
    for (const HandPictureName& h : kHands)
        if (h.lean == lean && h.pressing == pressing) return h.name;
    // The table holds both states of all three leans, so this is reached only by a value outside
    // the enum's.
    return kHands[0].name;
}

glm::vec2 HandTip(HandLean lean) {
    // The forward turn matching the backward one in Paint, then expressed as fractions of the box.
    // Upright, the tip (0, 1.015) gives 0.72 / 1.65 = 0.436 across and 1.515 / 1.75 = 0.866 up.
    const glm::vec2 tip = kHandTurnPivot + Rotate(kFingertip - kHandTurnPivot, Turn(lean));
    return {(tip.x - kHandBox.x) / (kHandBox.z - kHandBox.x), (tip.y - kHandBox.y) / (kHandBox.w - kHandBox.y)};
}

float ArrowAspect(const std::string& name) {
    for (const ArrowPicture& a : kArrows)
        if (name == a.name) {
            // A horizontal arrow gives 2.24 / 1.2, about 1.87, and the diagonal 1; an unknown name
            // also falls back to 1.
            const glm::vec4 box = ArrowBox(a.turn);
            return (box.z - box.x) / (box.w - box.y);
        }
    return 1.0f;
}

void Register() {
    for (const HandPictureName& h : kHands) RegisterOnce(h.name, [&h] { return Hand(h.lean, h.pressing); });
    for (const ArrowPicture& a : kArrows) RegisterOnce(a.name, [&a] { return Arrow(a); });
}

}  // namespace Korvu::Game::UI::TutorialPictures
