#pragma once
// Interface layout: canvases and rectangle transforms.
//
// A Canvas covers the whole screen. Its widgets are laid out in reference units: with
// ScaleWithScreenSize, one reference unit is `scaleFactor()` pixels, where the factor blends
// width / referenceWidth and height / referenceHeight in log space by widthHeightBlend
// (0: match the width, 1: match the height; 0.5 by default). Rectangles have their origin at
// the BOTTOM-LEFT, like every screen coordinate of the engine.
//
// A RectTransform places its object inside the parent's rectangle (or the canvas):
//   anchorMin / anchorMax  corners of the anchor box, as fractions of the parent rectangle
//   sizeDelta              size minus the anchor box size (the size itself for point anchors)
//   pivot                  the rectangle's own reference point, fractions of its size
//   anchoredPosition       pivot's offset from the anchor box's point at `pivot`; this is the
//                          Transform's local x, y, so tweens of the local position move widgets
// The Transform's local scale scales the rectangle (and its children) about the pivot.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Component.h"
#include "engine/render/InstanceList.h"

namespace Korvu::Engine {

class Visual;

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    glm::vec2 size() const { return {width, height}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform : public Component {
public:
    const glm::vec2& anchorMin() const { return m_anchorMin; }
    void setAnchorMin(const glm::vec2& a) { m_anchorMin = a; }
    const glm::vec2& anchorMax() const { return m_anchorMax; }
    void setAnchorMax(const glm::vec2& a) { m_anchorMax = a; }
    void setAnchors(const glm::vec2& min, const glm::vec2& max) { m_anchorMin = min; m_anchorMax = max; }
    const glm::vec2& pivot() const { return m_pivot; }
    void setPivot(const glm::vec2& p) { m_pivot = p; }
    const glm::vec2& sizeDelta() const { return m_sizeDelta; }
    void setSizeDelta(const glm::vec2& s) { m_sizeDelta = s; }
    glm::vec2 anchoredPosition() const;
    void setAnchoredPosition(const glm::vec2& p);

    // Fills the parent: anchors 0..1, the given margins (left, bottom, right, top) in reference units.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The rectangle inside `parent` for these settings, before any scale.
    static Rect Layout(const Rect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                       glm::vec2 anchoredPosition, glm::vec2 sizeDelta);

    // Unscaled rectangle in reference units of the canvas.
    Rect rect() const;
    // On the screen in pixels, with the local scales of this object and its ancestors applied.
    Rect screenRect() const;
    class Canvas* canvas() const;

private:
    struct Placement {
        Rect local;          // unscaled, canvas units
        glm::vec2 offset{0.0f}, scale{1.0f};  // canvas units -> scaled canvas units
    };
    Placement Place() const;

    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    glm::vec2 m_sizeDelta{100.0f};
};

enum class CanvasScaling { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Behaviour, public InstanceList<Canvas> {
public:
    int sortOrder() const { return m_sortOrder; }  // higher draws above and is hit first
    void setSortOrder(int s) { m_sortOrder = s; }
    CanvasScaling scaleMode() const { return m_scaleMode; }
    void setScaleMode(CanvasScaling m) { m_scaleMode = m; }
    const glm::vec2& referenceResolution() const { return m_reference; }
    void setReferenceResolution(const glm::vec2& r) { m_reference = r; }
    float widthHeightBlend() const { return m_match; }
    void setWidthHeightBlend(float m) { m_match = m; }
    // ConstantPixelSize uses this; ScaleWithScreenSize computes it.
    void setConstantScaleFactor(float f) { m_constantScale = f; }

    float scaleFactor() const;  // pixels per reference unit
    Rect rect() const;          // the screen in reference units

    // Enabled canvases on active objects, bottom first (sort order, then creation order).
    static std::vector<Canvas*> SortedCanvases();
    // Graphics of this canvas in drawing order (parents before children, siblings in order),
    // active and enabled only; nested canvases are left to themselves.
    std::vector<Visual*> GraphicsInDrawOrder() const;

    // Raycast targets under `screenPoint` over every canvas, topmost first.
    static std::vector<Visual*> RaycastAll(glm::vec2 screenPoint);
    // Object at "CanvasName/Child/..." (the canvas object's name first); active canvases first,
    // inactive objects included. Null when nothing matches.
    static GameObject* FindWidget(std::string_view path);
    // "CanvasName/Child/..." for an object under a canvas; its plain name otherwise.
    static std::string PathOf(const GameObject* obj);

private:
    int m_sortOrder = 0;
    CanvasScaling m_scaleMode = CanvasScaling::ScaleWithScreenSize;
    glm::vec2 m_reference{1920.0f, 1080.0f};
    float m_match = 0.5f;
    float m_constantScale = 1.0f;
};

}  // namespace Korvu::Engine
