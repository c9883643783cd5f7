/*
 * Computes where interface rectangles land and which widgets are drawn or hit. Place() climbs the
 * parents to a canvas, then works back down, carrying an unscaled rectangle and a separate offset
 * and scale; screenRect() combines them with the canvas factor to get pixels. Nothing is cached,
 * so a change to anchors, scale or screen size shows at the next call. Drawing order comes from a
 * walk of the object tree, and hit testing reads that same order backwards.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Widgets.h"

namespace Korvu::Engine {

glm::vec2 RectTransform::anchoredPosition() const {
    const glm::vec3& p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(const glm::vec2& p) {
    glm::vec3 local = transform().localPosition();
    transform().setLocalPosition({p.x, p.y, local.z});
}

// Uses the current pivot, so set the pivot first; changing it later shifts the rectangle when the
// margins don't sum to zero. In a parent 200 wide, left 10 and right 30 give a sizeDelta of -40
// and, with pivot 0.5, a position of -10: Layout() then yields 10 to 170.
void RectTransform::Stretch(float left, float bottom, float right, float top) {
    m_anchorMin = {0.0f, 0.0f};
    m_anchorMax = {1.0f, 1.0f};
    m_sizeDelta = {-(left + right), -(bottom + top)};
    // With the pivot at p, the rectangle's pivot sits at lerp(left, -right, p) from the anchor point.
    setAnchoredPosition({left + (-right - left) * m_pivot.x, bottom + (-top - bottom) * m_pivot.y});
}

Rect RectTransform::Layout(const Rect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                           glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
    glm::vec2 amin = parent.min() + parent.size() * anchorMin;
    glm::vec2 amax = parent.min() + parent.size() * anchorMax;
    glm::vec2 size = (amax - amin) + sizeDelta;
    glm::vec2 pivotPos = amin + (amax - amin) * pivot + anchoredPosition;
    glm::vec2 min = pivotPos - size * pivot;
    return {min.x, min.y, size.x, size.y};
}

Canvas* RectTransform::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

RectTransform::Placement RectTransform::Place() const {
    GameObject* obj = gameObject();
    Canvas* own = obj ? obj->GetComponent<Canvas>() : nullptr;
    // An object's own canvas ends the climb with an identity mapping, so scales at or above the
    // canvas object have no effect on its widgets.
    if (own) return {own->rect(), {0.0f, 0.0f}, {1.0f, 1.0f}};

    Placement parent;
    GameObject* parentObj = obj ? obj->parent() : nullptr;
    RectTransform* parentRt = parentObj ? parentObj->GetComponent<RectTransform>() : nullptr;
    if (parentRt) {
        parent = parentRt->Place();
    } else if (parentObj && parentObj->GetComponent<Canvas>()) {
        parent = {parentObj->GetComponent<Canvas>()->rect(), {0.0f, 0.0f}, {1.0f, 1.0f}};
    } else {
        // A parent with neither component breaks the chain: layout restarts from the nearest
        // canvas, or from the screen in pixels, and ignores rectangles and scales in between.
        Canvas* c = canvas();
        parent = {c ? c->rect() : Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                  {0.0f, 0.0f}, {1.0f, 1.0f}};
    }

    Placement me;
    me.local = Layout(parent.local, m_anchorMin, m_anchorMax, m_pivot, anchoredPosition(), m_sizeDelta);
    glm::vec3 s3 = transform().localScale();
    glm::vec2 s(s3.x, s3.y);
    glm::vec2 pivotPoint = me.local.min() + me.local.size() * m_pivot;
    // Scale about the pivot inside the parent's (already scaled) space.
    me.scale = parent.scale * s;
    // Scaling by s about a pivot P maps x to s * x + P * (1 - s), and the parent's mapping is
    // applied to that. At top level, P = 100 and s = 2 give an offset of -100, so 110 lands on
    // 120.
    me.offset = parent.offset + parent.scale * (pivotPoint * (glm::vec2(1.0f) - s));
    return me;
}

Rect RectTransform::rect() const { return Place().local; }

Rect RectTransform::screenRect() const {
    Placement p = Place();
    Canvas* c = canvas();
    float f = c ? c->scaleFactor() : 1.0f;
    glm::vec2 a = (p.offset + p.scale * p.local.min()) * f;
    glm::vec2 b = (p.offset + p.scale * p.local.max()) * f;
    // A negative scale swaps the corners; sorting them keeps width and height non-negative, which
    // Contains() relies on.
    glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float Canvas::scaleFactor() const {
    if (m_scaleMode == CanvasScaling::ConstantPixelSize) return m_constantScale > 0.0f ? m_constantScale : 1.0f;
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (m_reference.x <= 0.0f || m_reference.y <= 0.0f) return 1.0f;
    float m = std::clamp(m_match, 0.0f, 1.0f);
    // Blending logarithms treats doubling and halving evenly. A 3840 x 1080 screen against 1920 x
    // 1080 gives logs 1 and 0, so a blend of 0.5 yields 2^0.5, about 1.41.
    float logW = std::log2(w / m_reference.x), logH = std::log2(h / m_reference.y);
    return std::exp2(logW + (logH - logW) * m);
}

Rect Canvas::rect() const {
    float f = scaleFactor();
    return {0.0f, 0.0f, static_cast<float>(Screen::width()) / f, static_cast<float>(Screen::height()) / f};
}

std::vector<Canvas*> Canvas::SortedCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : all())
        if (c->gameObject() && c->isActiveAndEnabled() && !c->isDestroyPending()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder() < b->sortOrder(); });
    return out;
}

namespace {

// Visits an object before its children, so children draw on top. An inactive object hides its
// whole subtree, while a disabled visual drops out alone and its children are still visited.
void CollectGraphics(const GameObject* obj, const GameObject* canvasObj, std::vector<Visual*>& out) {
    if (!obj->activeSelf() || obj->isDestroyPending()) return;
    if (obj != canvasObj && obj->GetComponent<Canvas>()) return;  // a nested canvas draws itself
    for (Visual* g : obj->GetComponents<Visual>())
        if (g->enabled()) out.push_back(g);
    for (int i = 0; i < obj->childCount(); ++i) CollectGraphics(obj->GetChild(i), canvasObj, out);
}

}  // namespace

std::vector<Visual*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Visual*> out;
    // The walk tests activeSelf() from the canvas down, so inactive ancestors above the canvas
    // have to be ruled out here.
    if (gameObject() && gameObject()->activeInHierarchy()) CollectGraphics(gameObject(), gameObject(), out);
    return out;
}

std::vector<Visual*> Canvas::RaycastAll(glm::vec2 screenPoint) {
    std::vector<Visual*> hits;
    auto canvases = SortedCanvases();
    // Both loops run backwards over drawing order, which puts the visual drawn last at the front
    // of the hits.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        auto graphics = (*it)->GraphicsInDrawOrder();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            if ((*g)->raycastTarget() && (*g)->rectTransform().screenRect().Contains(screenPoint)) hits.push_back(*g);
        }
    }
    return hits;
}

GameObject* Canvas::FindWidget(std::string_view path) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    // "Menu/Panel/Ok" splits into the canvas name "Menu" and the child path "Panel/Ok"; without a
    // slash the canvas object itself is the match.
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    GameObject* fallback = nullptr;
    for (Canvas* c : all()) {
        GameObject* obj = c->gameObject();
        if (!obj || obj->isDestroyPending() || obj->name() != head) continue;
        GameObject* found = rest.empty() ? obj : obj->FindChild(rest);
        if (!found) continue;
        if (found->activeInHierarchy()) return found;
        // Canvases may share a name, so the first inactive match is only held back while the
        // search goes on for an active one.
        if (!fallback) fallback = found;
    }
    return fallback;
}

std::string Canvas::PathOf(const GameObject* obj) {
    if (!obj) return {};
    std::string path = obj->name();
    for (const GameObject* o = obj; o; o = o->parent()) {
        if (o->GetComponent<Canvas>()) {
            // Keep climbing to the outermost canvas so nested canvases keep one path.
            const GameObject* outer = o;
            for (const GameObject* p = o->parent(); p; p = p->parent())
                if (p->GetComponent<Canvas>()) outer = p;
            std::string result = outer->name();
            std::vector<const GameObject*> chain;
            // The names are gathered from the object upwards, leaving out the outer canvas, and
            // then appended in reverse. For the outer canvas itself the chain is empty and the
            // path is just its name.
            for (const GameObject* q = obj; q != outer; q = q->parent()) chain.push_back(q);
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) result += "/" + (*it)->name();
            return result;
        }
    }
    return path;
}

}  // namespace Korvu::Engine
