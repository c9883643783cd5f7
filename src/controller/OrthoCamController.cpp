/*
 * Turns the table's points and the interface's rectangles into one orthographic size. New table or
 * interface data, enabling and each late update all lead to Refit, which projects the world points
 * onto the camera's plane, asks for the covers and hands everything to FitScale. The screen size
 * of the last fit is the shared state: Refit stops while it still matches, and zeroing it forces a
 * new fit.
 */
#include "controller/OrthoCamController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace Korvu::UIControllers {
namespace {

// The pockets keep this share of the screen's height from the interface.
constexpr float kClearance = 0.006f;
// The table's outline keeps this share of the screen from its edges.
constexpr float kEdgeRoom = 0.99f;

struct Interval {
    float lo = 0.0f, hi = std::numeric_limits<float>::infinity();
    // Written as a negation so that an interval with a NaN end counts as empty too.
    bool empty() const { return !(lo < hi); }
};

// The scales k > 0 at which a + b k < limit.
Interval Below(float a, float b, float limit) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    if (b > 0.0f) return {0.0f, (limit - a) / b};
    // Dividing by a negative b turns the limit into a lower one: 400 - 2k < 200 holds for k above
    // 100.
    if (b < 0.0f) return {(limit - a) / b, inf};
    return a < limit ? Interval{0.0f, inf} : Interval{0.0f, 0.0f};
}

Interval Meet(Interval a, Interval b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

}  // namespace

void OrthoCamController::SetTable(std::vector<glm::vec3> outline, std::vector<Disc> pockets) {
    _outline = std::move(outline);
    _pockets = std::move(pockets);
    // Refit accepts only positive sizes, so zero never matches and the fit runs even on an
    // unchanged screen.
    _fittedScreen = glm::ivec2(0);
    Refit();
}

void OrthoCamController::SetInterface(std::function<std::vector<Engine::Rect>()> covers) {
    _covers = std::move(covers);
    _fittedScreen = glm::ivec2(0);
    Refit();
}

float OrthoCamController::FitScale(glm::vec2 screen, const std::vector<glm::vec2>& outline,
                                   const std::vector<PlaneDisc>& pockets, const std::vector<Engine::Rect>& covers,
                                   float clearance) {
    const glm::vec2 mid = screen * 0.5f;
    float best = std::numeric_limits<float>::infinity();
    for (glm::vec2 p : outline) {
        if (std::abs(p.x) > 0.0f) best = std::min(best, mid.x / std::abs(p.x));
        if (std::abs(p.y) > 0.0f) best = std::min(best, mid.y / std::abs(p.y));
    }
    // No outline point off the centre means nothing limits the scale; Refit takes the 0 as "leave
    // the camera alone".
    if (!std::isfinite(best)) return 0.0f;

    // Each pocket meets each cover for one interval of scales: its bounding square, which grows
    // out from the screen's centre with the scale, overlaps the widened cover.
    std::vector<Interval> blocked;
    for (const Engine::Rect& cover : covers) {
        // At small scales every pocket shrinks towards the centre, so a cover lying there could
        // never be cleared by shrinking.
        if (cover.Contains(mid)) continue;
        const glm::vec2 lo = cover.min() - clearance, hi = cover.max() + clearance;
        for (const PlaneDisc& d : pockets) {
            Interval k = Below(mid.x, d.centre.x - d.radius, hi.x);
            // "Greater than" limits are negated on both sides to fit Below; all four must hold for
            // an overlap.
            k = Meet(k, Below(-mid.x, -(d.centre.x + d.radius), -lo.x));
            k = Meet(k, Below(mid.y, d.centre.y - d.radius, hi.y));
            k = Meet(k, Below(-mid.y, -(d.centre.y + d.radius), -lo.y));
            if (!k.empty() && k.lo < best) blocked.push_back(k);
        }
    }
    const auto free = [&](float k) {
        for (const Interval& b : blocked)
            if (b.lo < k && k < b.hi) return false;
        return true;
    };
    // The largest free scale is either the outline's limit or the lower end of a blocked interval.
    // With a limit of 100 and (60, 120) blocked, 100 fails and 60 is taken, since the ends
    // themselves are free.
    std::vector<float> candidates{best};
    for (const Interval& b : blocked)
        if (b.lo > 0.0f) candidates.push_back(b.lo);
    std::sort(candidates.begin(), candidates.end(), std::greater<>());
    for (float k : candidates)
        if (k <= best && free(k)) return k;
    return best * 0.25f;
}

void OrthoCamController::OnEnable() {
    // The interface may have changed its layout for the top view.
    _fittedScreen = glm::ivec2(0);
    Refit();
}

void OrthoCamController::LateUpdate() { Refit(); }

void OrthoCamController::Refit() {
    auto* camera = gameObject()->GetComponent<Engine::Camera>();
    if (!camera || _outline.empty()) return;
    const glm::ivec2 pixels(static_cast<int>(camera->pixelWidth()), static_cast<int>(camera->pixelHeight()));
    if (pixels == _fittedScreen || pixels.x <= 0 || pixels.y <= 0) return;
    _fittedScreen = pixels;
    const Engine::Transform& t = transform();
    const glm::vec3 origin = t.position(), right = t.right(), up = t.up();
    const auto plane = [&](const glm::vec3& p) { return glm::vec2(glm::dot(p - origin, right), glm::dot(p - origin, up)); };
    std::vector<glm::vec2> outline;
    // Dividing by 0.99 moves the points slightly outwards, so the real ones stop short of the
    // edge.
    for (const glm::vec3& p : _outline) outline.push_back(plane(p) / kEdgeRoom);
    std::vector<PlaneDisc> pockets;
    for (const Disc& d : _pockets) pockets.push_back({plane(d.centre), d.radius});
    const std::vector<Engine::Rect> covers = _covers ? _covers() : std::vector<Engine::Rect>{};
    const glm::vec2 screen(_fittedScreen);
    const float k = FitScale(screen, outline, pockets, covers, kClearance * screen.y);
    // The size is half the view's height in world units: 1080 pixels at 200 per unit give 2.7.
    if (k > 0.0f) camera->setOrthographicSize(screen.y * 0.5f / k);
}

}  // namespace Korvu::UIControllers
