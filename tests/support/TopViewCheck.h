#pragma once
// What the top view shows of the table against the interface drawn over it: the table's outer
// corners must be on the screen, and no point of a pocket (its hole, and any extra points such as
// the ring of a declared pocket) may lie under a widget that is shown.
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/Core.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "game/location/TableGeometry.h"

namespace KorvuTest {

// The least share of the screen's width or height the table spans in the top view.
inline constexpr float kTopViewMinShare = 0.6f;

// Screen rectangles of the widgets under `root` that draw something now.
inline std::vector<std::pair<std::string, Korvu::Engine::Rect>> ShownWidgets(Korvu::Engine::GameObject* root) {
    using namespace Korvu::Engine;
    std::vector<std::pair<std::string, Rect>> shown;
    if (!root || !root->activeInHierarchy()) return shown;
    for (Visual* v : root->GetComponentsInChildren<Visual>(false)) {
        if (!v->isActiveAndEnabled() || v->drawColor().a <= 0.01f) continue;
        if (auto* text = dynamic_cast<Text*>(v); text && text->text().empty()) continue;
        shown.emplace_back(Canvas::PathOf(v->gameObject()), v->rectTransform().screenRect());
    }
    return shown;
}

// Every way the top camera's picture fails: an outer corner of the table off the screen, or a
// pocket point (the holes of the table's six pockets and `extraPoints`, world units) under a shown
// widget of `uiRoot`, or a table that spans less than kTopViewMinShare of the screen both ways.
inline std::vector<std::string> TopViewFaults(const Korvu::GameCore::Core& core, const Korvu::Engine::Camera& top,
                                              Korvu::Engine::GameObject* uiRoot,
                                              const std::vector<glm::vec3>& extraPoints = {}) {
    using namespace Korvu;
    std::vector<std::string> faults;
    Game::Location::TableGeometry plan;
    std::string error;
    if (!Game::Location::TableGeometry::FromTable(*core.table(), plan, error)) return {"no table plan: " + error};
    const float s = GameCore::Core::KORVU_WORLD_SCALE;
    const glm::vec2 screen(Engine::Screen::width(), Engine::Screen::height());
    const float x = (plan.halfWidth + plan.board) * s, z = (plan.halfLength + plan.board) * s;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (glm::vec3 corner : {glm::vec3(-x, 0, -z), glm::vec3(x, 0, -z), glm::vec3(x, 0, z), glm::vec3(-x, 0, z)}) {
        const glm::vec2 p(top.WorldToScreenPoint(corner));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        if (p.x < -0.5f || p.y < -0.5f || p.x > screen.x + 0.5f || p.y > screen.y + 0.5f)
            faults.push_back("table corner off the screen at " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    // Not a postage stamp: the table spans most of the screen one way or the other.
    const glm::vec2 share = (hi - lo) / screen;
    if (std::max(share.x, share.y) < kTopViewMinShare)
        faults.push_back("table spans only " + std::to_string(share.x) + " x " + std::to_string(share.y) + " of the screen");
    std::vector<std::pair<std::string, glm::vec3>> points;
    for (size_t k = 0; k < plan.pockets.size(); ++k) {
        const auto& mouth = plan.pockets[k];
        const std::string name = "pocket " + std::to_string(k);
        points.emplace_back(name, glm::vec3(mouth.centre.x, 0.0f, mouth.centre.y) * s);
        for (glm::vec2 p : mouth.outline) points.emplace_back(name, glm::vec3(p.x, 0.0f, p.y) * s);
    }
    for (const glm::vec3& p : extraPoints) points.emplace_back("mark", p);
    const auto shown = ShownWidgets(uiRoot);
    std::set<std::string> covered;
    for (const auto& [name, world] : points) {
        const glm::vec2 p(top.WorldToScreenPoint(world));
        for (const auto& [widget, r] : shown)
            if (r.Contains(p)) covered.insert(name + " under " + widget);
    }
    faults.insert(faults.end(), covered.begin(), covered.end());
    return faults;
}

}  // namespace KorvuTest
