/*
 * Draws the canvases' visuals into ImGui's background draw list. Draw walks the canvases in sorted
 * order and their visuals in draw order, and DrawGraphic turns a visual's screen rectangle into a
 * Box and picks a drawing routine by its type. Sprite names become either a built-in shape made of
 * geometry or a texture, and partly filled images are cut by a clip rectangle or drawn as a pie.
 * Sizes and positions pass through ImGui's current framebuffer scale, so an ImGui frame has to be
 * open.
 */
#include "engine/sdl/UiPass.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "engine/sdl/GlTextures.h"
#include "engine/sdl/ImGuiLayer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace Korvu::Engine::Sdl {
namespace {

constexpr float kPi = 3.14159265358979f;

enum class Shape { Plain, Rounded, Pill, Circle, Frame, Ring, Shadow, Texture };

// The texture matters when the shape is Texture; a default Sprite is a plain filled rectangle,
// which serves as the fallback.
struct Sprite {
    Shape shape = Shape::Plain;
    GlTexture texture;
};

// Screen rectangle (pixels, bottom-left origin) in ImGui's coordinates (top-left origin).
struct Box {
    ImVec2 min, max;
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    ImVec2 center() const { return ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f); }
};

// The flip makes the rectangle's upper edge the box's min.y. With a target 1440 high and a scale
// of 2, the rectangle x 200, y 100, 400 wide and 300 high gives min (100, (1440 - 100 - 300) / 2 =
// 520) and max (300, 670).
Box ToBox(const Rect& r, const FrameTarget& target) {
    const ImVec2 s = ImGui::GetIO().DisplayFramebufferScale;
    // A scale of zero or less is read as 1, so the divisions stay finite.
    const float sx = s.x > 0.0f ? s.x : 1.0f, sy = s.y > 0.0f ? s.y : 1.0f;
    const float h = static_cast<float>(target.height);
    return {ImVec2(r.x / sx, (h - r.y - r.height) / sy), ImVec2((r.x + r.width) / sx, (h - r.y) / sy)};
}

float PixelsToUi(float px) {
    const float sy = ImGui::GetIO().DisplayFramebufferScale.y;
    return sy > 0.0f ? px / sy : px;
}

ImU32 ToColour(const glm::vec4& c, float alphaScale = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alphaScale, 0.0f, 1.0f)));
}

glm::vec4 Shade(const glm::vec4& c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

// Built-in names are tested before the texture lookup, so they win over a texture of the same
// name. An empty name or a texture that cannot be had ends as the plain rectangle.
Sprite Resolve(std::string_view name, GlTextures& textures) {
    if (name.empty()) return {};
    if (name == kSpriteRounded) return {Shape::Rounded, {}};
    if (name == kSpritePill) return {Shape::Pill, {}};
    if (name == kSpriteCircle) return {Shape::Circle, {}};
    if (name == kSpriteFrame) return {Shape::Frame, {}};
    if (name == kSpriteRing) return {Shape::Ring, {}};
    if (name == kSpriteShadow) return {Shape::Shadow, {}};
    GlTexture t = textures.Get(std::string(name));
    return t ? Sprite{Shape::Texture, t} : Sprite{};
}

// The GL texture number itself is carried in the ImGui handle, widened through intptr_t; it is not
// the address of anything.
ImTextureID TextureId(const GlTexture& t) {
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t.id));
}

// Corner radius of the rounded shapes: a fifth of the short side, at most 28 reference pixels.
float CornerRadius(const Box& b, float uiScale) {
    // At uiScale 1, a 200x100 box gets a radius of 20, while a 400x300 box would get 60 and is
    // held at 28.
    return std::min(std::min(b.width(), b.height()) * 0.2f, 28.0f * uiScale);
}

// Alpha of the vertices from `first` on: `top` at y = `y0` running linearly to `bottom` at `y1`.
void FadeVertices(ImDrawList* dl, int first, float y0, float y1, float top, float bottom) {
    const float span = y1 - y0;
    for (int i = first; i < dl->VtxBuffer.Size; ++i) {
        ImDrawVert& v = dl->VtxBuffer[i];
        // Positions outside the range take the nearest end's value, and a zero span uses `top`
        // throughout instead of dividing by zero.
        const float t = span != 0.0f ? std::clamp((v.pos.y - y0) / span, 0.0f, 1.0f) : 0.0f;
        // The fade multiplies the alpha already there, so the transparent outer vertices of
        // ImGui's smoothed edges stay transparent. Halfway through a fade from 1 to 0, an alpha of
        // 26 becomes 13.
        const float a = (top + (bottom - top) * t) * static_cast<float>((v.col >> IM_COL32_A_SHIFT) & 0xFF);
        v.col = (v.col & ~IM_COL32_A_MASK) | (static_cast<ImU32>(std::clamp(a, 0.0f, 255.0f) + 0.5f) << IM_COL32_A_SHIFT);
    }
}

// A ring round the rounded rectangle `min`..`max` (corner radius `radius`) out to `spread`
// beyond it, `alpha` at its inner edge fading to nothing at its outer one: one strip of
// triangles, each pixel covered once.
void AddFadingRing(ImDrawList* dl, ImVec2 min, ImVec2 max, float radius, float spread, const glm::vec4& colour,
                   float alpha) {
    constexpr int kArc = 8;  // segments per corner
    // Both ends of a corner's arc get a point, hence 9 per corner and 36 in total.
    constexpr int kPoints = 4 * (kArc + 1);
    const ImU32 inner = ToColour(glm::vec4(colour.r, colour.g, colour.b, alpha));
    const ImU32 outer = ToColour(glm::vec4(colour.r, colour.g, colour.b, 0.0f));
    // Untextured geometry still samples the font atlas, so its vertices point at the atlas's white
    // pixel to keep their own colour.
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    // Held to half the short side, beyond which the corner centres would pass each other and the
    // ring would fold over itself.
    radius = std::max(0.0f, std::min(radius, std::min(max.x - min.x, max.y - min.y) * 0.5f));
    // Corner centres clockwise on screen from the top left, each with its quarter of the turn.
    const ImVec2 centres[4] = {{min.x + radius, min.y + radius}, {max.x - radius, min.y + radius},
                               {max.x - radius, max.y - radius}, {min.x + radius, max.y - radius}};
    // The amounts must match what is written below, because ImGui counts them into the draw
    // command: 36 points make 72 vertices, and 36 segments of two triangles make 216 indices.
    dl->PrimReserve(kPoints * 6, kPoints * 2);
    // Read after PrimReserve, which may start a new vertex range, and before the first
    // PrimWriteVtx, which advances the counter.
    const auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k <= kArc; ++k) {
            // Corner 0 runs from pi (left) to 1.5 pi, which is up on screen because y points down.
            // The next corner starts at the angle where this one stopped.
            const float a = kPi * (1.0f + 0.5f * static_cast<float>(c) + 0.5f * static_cast<float>(k) / kArc);
            const float dx = std::cos(a), dy = std::sin(a);
            dl->PrimWriteVtx(ImVec2(centres[c].x + dx * radius, centres[c].y + dy * radius), white, inner);
            dl->PrimWriteVtx(ImVec2(centres[c].x + dx * (radius + spread), centres[c].y + dy * (radius + spread)), white,
                             outer);
        }
    for (int i = 0; i < kPoints; ++i) {
        // The modulo joins the last point to the first and closes the ring. The straight sides
        // need no points of their own: they are the segments between one corner's last point and
        // the next corner's first.
        const int j = (i + 1) % kPoints;
        const auto in0 = static_cast<ImDrawIdx>(base + 2 * i), out0 = static_cast<ImDrawIdx>(base + 2 * i + 1);
        const auto in1 = static_cast<ImDrawIdx>(base + 2 * j), out1 = static_cast<ImDrawIdx>(base + 2 * j + 1);
        // Inner vertices have even offsets and outer ones odd. Segment 0 uses triangles 0, 1, 3
        // and 0, 3, 2, which share the diagonal and do not overlap.
        dl->PrimWriteIdx(in0);
        dl->PrimWriteIdx(out0);
        dl->PrimWriteIdx(out1);
        dl->PrimWriteIdx(in0);
        dl->PrimWriteIdx(out1);
        dl->PrimWriteIdx(in1);
    }
}

void DrawShape(ImDrawList* dl, const Sprite& sprite, const Box& b, const glm::vec4& colour, float uiScale,
               ImVec2 uv0 = ImVec2(0, 0), ImVec2 uv1 = ImVec2(1, 1)) {
    const ImU32 col = ToColour(colour);
    switch (sprite.shape) {
        case Shape::Plain:
            dl->AddRectFilled(b.min, b.max, col);
            break;
        case Shape::Rounded: {
            const float r = CornerRadius(b, uiScale);
            dl->AddRectFilled(b.min, b.max, col, r);
            // Light from above: a sheen fading out towards the middle, one layer whose vertices
            // carry the fade, and a darker rim.
            const float h = std::max(r, b.height() * 0.55f);
            // Marks where the sheen's vertices begin, so that the fade leaves the body drawn
            // before them untouched.
            const int first = dl->VtxBuffer.Size;
            // The shape's own alpha scales the sheen, so it fades along with the shape: at alpha
            // 0.5 the white is 0.05 rather than 0.10.
            dl->AddRectFilled(b.min, ImVec2(b.max.x, b.min.y + h), ToColour(glm::vec4(1.0f, 1.0f, 1.0f, 0.10f), colour.a), r,
                              ImDrawFlags_RoundCornersTop);
            FadeVertices(dl, first, b.min.y, b.min.y + h, 1.0f, 0.0f);
            dl->AddRect(b.min, b.max, ToColour(Shade(colour, 0.55f), 0.9f), r, 0, std::max(1.0f, 1.5f * uiScale));
            break;
        }
        case Shape::Pill: {
            // Half the short side turns the two ends into half circles; a square box comes out
            // round.
            const float r = std::min(b.width(), b.height()) * 0.5f;
            dl->AddRectFilled(b.min, b.max, col, r);
            dl->AddRect(b.min, b.max, ToColour(Shade(colour, 0.55f), 0.8f), r, 0, std::max(1.0f, 1.5f * uiScale));
            break;
        }
        case Shape::Circle: {
            const float r = std::min(b.width(), b.height()) * 0.5f;
            // A segment count of 0 lets ImGui choose one from the radius.
            dl->AddCircleFilled(b.center(), r, col, 0);
            break;
        }
        case Shape::Frame:
            dl->AddRect(b.min, b.max, col, CornerRadius(b, uiScale), 0, std::max(1.0f, 3.0f * uiScale));
            break;
        case Shape::Ring: {
            const float thickness = std::max(1.0f, 3.0f * uiScale);
            // ImGui centres the stroke on the radius, so half the thickness is taken off to keep
            // the ring inside the box. In a 100 unit box at uiScale 1 the radius is 48.5 and the
            // stroke's outer edge reaches 50.
            const float r = std::min(b.width(), b.height()) * 0.5f - thickness * 0.5f;
            dl->AddCircle(b.center(), r, col, 0, thickness);
            break;
        }
        case Shape::Shadow: {
            // A soft shadow a little below the rectangle (light from above): the rectangle itself,
            // then a ring round it fading outwards (as six bands of 9 % each would, stacked).
            const float spread = 20.0f * uiScale;
            const float drop = 6.0f * uiScale;
            // Gives in one layer the opacity of six stacked ones: at full alpha, 1 - 0.91^6 is
            // about 0.43.
            const float inner = 1.0f - std::pow(1.0f - colour.a * 0.09f, 6.0f);
            const float radius = CornerRadius(b, uiScale);
            const ImVec2 min(b.min.x, b.min.y + drop), max(b.max.x, b.max.y + drop);
            dl->AddRectFilled(min, max, ToColour(glm::vec4(colour.r, colour.g, colour.b, inner)), radius);
            // The ring starts at the filled rectangle's edge with the same radius and alpha, so
            // the shadow carries on outwards without a step.
            AddFadingRing(dl, min, max, radius, spread, colour, inner);
            break;
        }
        case Shape::Texture:
            dl->AddImage(TextureId(sprite.texture), b.min, b.max, uv0, uv1, col);
            break;
    }
}

// A pie of the rectangle: `sweep` radians from `start` (screen angles, y down), clipped to it.
void DrawPie(ImDrawList* dl, const Sprite& sprite, const Box& b, const glm::vec4& colour, float start, float sweep) {
    if (std::fabs(sweep) <= 0.0f) return;
    const ImVec2 c = b.center();
    const bool circle = sprite.shape == Shape::Circle;
    // A circle keeps its inscribed radius. Other shapes reach just past the box's corners and
    // leave the trimming to the clip rectangle: a 30x40 box has a half diagonal of 25 and gets 26.
    const float radius = circle ? std::min(b.width(), b.height()) * 0.5f
                                : 0.5f * std::sqrt(b.width() * b.width() + b.height() * b.height()) + 1.0f;
    // A full turn takes 96 segments and smaller sweeps take their share, with at least three so
    // that a thin slice still has an arc.
    const int segments = std::max(3, static_cast<int>(std::ceil(std::fabs(sweep) / (2.0f * kPi) * 96.0f)));
    const bool textured = sprite.shape == Shape::Texture;
    const ImU32 col = ToColour(colour);
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    // Texture coordinates follow the position within the box, so the pie uncovers a fixed picture
    // instead of stretching it. Points beyond the box fall outside 0..1 but are clipped away.
    auto uvAt = [&](ImVec2 p) {
        if (!textured) return white;
        return ImVec2((p.x - b.min.x) / std::max(1.0f, b.width()), (p.y - b.min.y) / std::max(1.0f, b.height()));
    };
    dl->PushClipRect(b.min, b.max, true);
    // Set before PrimReserve, since a change of texture can start a new draw command and the
    // triangles must be counted in the right one.
    if (textured) dl->PushTextureID(TextureId(sprite.texture));
    // The vertices are the centre plus segments + 1 arc points, as the arc includes both of its
    // ends.
    dl->PrimReserve(segments * 3, segments + 2);
    const auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
    dl->PrimWriteVtx(c, uvAt(c), col);
    for (int i = 0; i <= segments; ++i) {
        const float a = start + sweep * static_cast<float>(i) / static_cast<float>(segments);
        const ImVec2 p(c.x + std::cos(a) * radius, c.y + std::sin(a) * radius);
        dl->PrimWriteVtx(p, uvAt(p), col);
    }
    for (int i = 0; i < segments; ++i) {
        dl->PrimWriteIdx(base);
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
    }
    if (textured) dl->PopTextureID();
    dl->PopClipRect();
}

void DrawImage(ImDrawList* dl, const Image& image, const Sprite& sprite, const Box& b, const glm::vec4& colour,
               float uiScale) {
    // The fill settings apply to the Filled type; other types draw the whole shape whatever their
    // fill amount.
    if (image.type() != ImageType::Filled) {
        DrawShape(dl, sprite, b, colour, uiScale);
        return;
    }
    const float amount = std::clamp(image.fillAmount(), 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (amount >= 1.0f) {
        DrawShape(dl, sprite, b, colour, uiScale);
        return;
    }
    // A partial fill clips the full-sized shape instead of shrinking it, so corners and pictures
    // keep their proportions. For a box from 0 to 200 at 0.25, origin 1 shows 150 to 200 and any
    // other origin shows 0 to 50.
    Box clip = b;
    switch (image.fillMethod()) {
        case FillMethod::Horizontal:
            if (image.fillOrigin() == 1) clip.min.x = b.max.x - b.width() * amount;
            else clip.max.x = b.min.x + b.width() * amount;
            break;
        case FillMethod::Vertical:
            if (image.fillOrigin() == 1) clip.max.y = b.min.y + b.height() * amount;  // from the top
            else clip.min.y = b.max.y - b.height() * amount;                          // from the bottom
            break;
        case FillMethod::Radial360: {
            // Origins: 0 bottom, 1 right, 2 top, 3 left; on screen y points down.
            static constexpr float kStart[4] = {kPi * 0.5f, 0.0f, -kPi * 0.5f, kPi};
            // An origin outside 0..3 is pulled to the nearest valid one before it indexes the
            // table.
            const float start = kStart[std::clamp(image.fillOrigin(), 0, 3)];
            // With y pointing down, growing angles turn clockwise on screen. A clockwise quarter
            // from the top starts at -pi/2, sweeps pi/2 and ends at the right.
            const float sweep = (image.fillClockwise() ? 1.0f : -1.0f) * amount * 2.0f * kPi;
            DrawPie(dl, sprite, b, colour, start, sweep);
            return;
        }
    }
    dl->PushClipRect(clip.min, clip.max, true);
    DrawShape(dl, sprite, b, colour, uiScale);
    dl->PopClipRect();
}

// Byte count of a UTF-8 character from its first byte: 0xE2 gives 3. A byte that cannot start a
// character counts as 1, so the caller still moves forward.
int Utf8Length(char lead) {
    const auto c = static_cast<unsigned char>(lead);
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

// Splits `text` into lines that fit `wrapWidth` at `size`, breaking at words and at '\n'.
std::vector<std::pair<const char*, const char*>> WrapLines(ImFont* font, float size, const std::string& text,
                                                           float wrapWidth) {
    // The pairs point into `text` and copy nothing, so the string must outlive them unchanged.
    std::vector<std::pair<const char*, const char*>> lines;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    const float scale = size / font->FontSize;
    // The comparison includes `end` so that a trailing newline yields a last empty line: "a\n"
    // gives "a" and "".
    while (p <= end) {
        const char* lineEnd = std::find(p, end, '\n');
        const char* s = p;
        if (s == lineEnd) lines.emplace_back(s, s);
        while (s < lineEnd) {
            const char* e = font->CalcWordWrapPositionA(scale, s, lineEnd, std::max(1.0f, wrapWidth));
            // Without this step a box too narrow for one glyph would loop for ever. The limit
            // keeps a cut-off UTF-8 sequence from running past the line.
            if (e <= s) e = std::min(lineEnd, s + Utf8Length(*s));  // one glyph wider than the box: take it anyway
            // Blanks at the break are left out of the line, so centred and right-aligned text is
            // placed by its visible width. The blanks after the break are skipped below, so the
            // next line does not start indented.
            const char* trimmed = e;
            while (trimmed > s && (trimmed[-1] == ' ' || trimmed[-1] == '\t')) --trimmed;
            lines.emplace_back(s, trimmed);
            s = e;
            while (s < lineEnd && (*s == ' ' || *s == '\t')) ++s;
        }
        if (lineEnd == end) break;
        p = lineEnd + 1;
    }
    return lines;
}

void DrawText(ImDrawList* dl, ImGuiLayer& imgui, const Text& text, const Box& b, float canvasScale) {
    if (text.text().empty()) return;
    const float size = PixelsToUi(text.fontSize() * canvasScale);
    if (size < 1.0f) return;
    ImFont* font = imgui.FontFor(text.bold() ? FontWeight::Bold : FontWeight::Regular, size);
    if (!font) return;
    const auto lines = WrapLines(font, size, text.text(), b.width());
    const float lineHeight = size;
    const float total = lineHeight * static_cast<float>(lines.size());
    // The alignment is read as a 3 by 3 grid counted row by row: 5 gives column 2 and row 1, the
    // middle right.
    const int a = static_cast<int>(text.alignment());
    const int column = a % 3;  // 0 left, 1 centre, 2 right
    const int row = a / 3;     // 0 upper, 1 middle, 2 lower
    // Text taller than its box is not cut: upper rows run over the bottom, lower rows over the top
    // and middle rows over both equally.
    float y = row == 0 ? b.min.y : (row == 1 ? b.min.y + (b.height() - total) * 0.5f : b.max.y - total);
    const ImU32 col = ToColour(text.drawColor());
    for (const auto& [s, e] : lines) {
        // The wrap width of 0 and the huge limit measure the line as it stands, since WrapLines
        // has already broken it.
        const float w = font->CalcTextSizeA(size, 1e9f, 0.0f, s, e).x;
        const float x = column == 0 ? b.min.x : (column == 1 ? b.min.x + (b.width() - w) * 0.5f : b.max.x - w);
        // Rounding down to whole units keeps glyphs off fractional positions, which would blur
        // them. An empty line draws nothing but still moves y on.
        if (e > s) dl->AddText(font, size, ImVec2(std::floor(x), std::floor(y)), col, s, e);
        y += lineHeight;
    }
}

}  // namespace

// Later canvases are painted over earlier ones, so the sorted order decides what covers what.
void UiPass::Draw(const FrameTarget& target) {
    m_textures.Collect();
    for (Canvas* canvas : Canvas::SortedCanvases()) DrawCanvas(*canvas, target);
}

void UiPass::DrawCanvas(Canvas& canvas, const FrameTarget& target) {
    const float scale = canvas.scaleFactor();
    for (Visual* g : canvas.GraphicsInDrawOrder()) DrawGraphic(*g, scale, target);
}

void UiPass::DrawGraphic(Visual& graphic, float canvasScale, const FrameTarget& target) {
    // ImGui draws the background list behind its windows, so windows added by other code appear
    // above this interface.
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const Box box = ToBox(graphic.rectTransform().screenRect(), target);
    // An empty or inverted rectangle ends here, so the shape code below can rely on a positive
    // width and height.
    if (box.width() <= 0.0f || box.height() <= 0.0f) return;
    const glm::vec4 colour = graphic.drawColor();
    const float uiScale = m_imgui.uiScale();

    // The type tests run in order and the first match wins, so a new visual that derives from one
    // of these types must be tested before its base.
    if (auto* text = dynamic_cast<Text*>(&graphic)) {
        DrawText(dl, m_imgui, *text, box, canvasScale);
        return;
    }
    if (colour.a <= 0.0f) return;
    if (auto* raw = dynamic_cast<RawImage*>(&graphic)) {
        const GlTexture t = m_textures.Get(raw->texture());
        // A raw image without its texture draws nothing, unlike sprites, which fall back to a
        // plain rectangle.
        if (!t) return;
        // uvRect is bottom-left based like the screen; ImGui's v runs from the top.
        const glm::vec4& uv = raw->uvRect();
        // The uv rectangle holds x, y, width and height. For (0, 0.5, 1, 0.5), the upper half, v
        // runs from 1 - 1 = 0 to 1 - 0.5 = 0.5.
        dl->AddImage(TextureId(t), box.min, box.max, ImVec2(uv.x, 1.0f - (uv.y + uv.w)), ImVec2(uv.x + uv.z, 1.0f - uv.y),
                     ToColour(colour));
        return;
    }
    if (auto* image = dynamic_cast<Image*>(&graphic)) {
        DrawImage(dl, *image, Resolve(image->sprite(), m_textures), box, colour, uiScale);
        return;
    }
    if (auto* selectable = dynamic_cast<Control*>(&graphic)) {
        DrawShape(dl, Resolve(selectable->sprite(), m_textures), box, colour, uiScale);
        return;
    }
    if (auto* panel = dynamic_cast<Panel*>(&graphic)) {
        DrawShape(dl, Resolve(panel->sprite(), m_textures), box, colour, uiScale);
        return;
    }
    // A visual of any other type appears as a plain rectangle in its own colour.
    DrawShape(dl, Sprite{}, box, colour, uiScale);
}

}  // namespace Korvu::Engine::Sdl
