/*
 * Turns a recorded attempt into three lines and draws them over the table. GhostOf gathers the
 * points in millimetres, and GhostLines scales them to scene units as it shows them. Awake creates
 * the line objects switched off; Show fills them and Hide only switches them off again.
 */
#include "replay/LastAttemptGhost.h"

#include <glm/geometric.hpp>

#include "cue/CuePrefabs.h"
#include "engine/GameObject.h"
#include "engine/render/Renderers.h"
#include "physics/WorldScale.h"
#include "replay/ShotPaths.h"
#include "replay/ShotRecord.h"

namespace Korvu::Replay {

namespace {

constexpr float kScale = GameCore::Physics::KORVU_WORLD_SCALE;
constexpr float kWidth = 0.008f;  // 8 mm: seen from the top view too
// The cue, the cue ball's path (its trail colour), the object ball's path.
const glm::vec3 kColours[3] = {{1.0f, 1.0f, 1.0f}, {0x41 / 255.0f, 0xF1 / 255.0f, 0xE1 / 255.0f}, {1.0f, 0.93f, 0.55f}};

// The path's second coordinate is the table's z, so (1000, 500) mm becomes (1.0, 0.001, 0.5) in
// the scene.
std::vector<glm::vec3> OnCloth(const std::vector<glm::vec2>& path) {
    std::vector<glm::vec3> out;
    out.reserve(path.size());
    for (const glm::vec2& p : path) out.emplace_back(p.x * kScale, GhostLines::CLOTH_LIFT, p.y * kScale);
    return out;
}

}  // namespace

LastAttemptGhost GhostOf(const ShotRecord& attempt, const ShotPaths& paths) {
    LastAttemptGhost g;
    const auto& c = attempt.hit.cueState;
    g.cueTip = glm::vec3(c.cuePositionX, c.cuePositionY, c.cuePositionZ);
    glm::vec3 dir(c.cueDirectionX, c.cueDirectionY, c.cueDirectionZ);
    // Normalising a zero vector would give NaN; left at zero, it puts the butt on the tip.
    if (glm::length(dir) > 0.0f) dir = glm::normalize(dir);
    // The cue length is in scene units, so dividing by the scale brings it to the tip's
    // millimetres.
    g.cueButt = g.cueTip - dir * (GameCore::Cue::CuePrefabs::LENGTH / kScale);
    g.cueball = attempt.hit.cueball;
    g.objectBall = paths.FirstObjectBall();
    g.cueballPath = paths.Points(g.cueball);
    if (g.objectBall >= 0) g.objectBallPath = paths.Points(g.objectBall);
    return g;
}

void GhostLines::Awake() {
    for (int i = 0; i < 3; ++i) {
        static const char* names[3] = {"GhostCue", "GhostCueballPath", "GhostObjectBallPath"};
        Engine::GameObject* obj = Engine::GameObject::Create(names[i], gameObject());
        auto* line = obj->AddComponent<Engine::LineRenderer>();
        line->setUseWorldSpace(true);
        line->setStartWidth(kWidth);
        line->setEndWidth(kWidth);
        const glm::vec4 colour(kColours[i], ALPHA);
        line->setStartColor(colour);
        line->setEndColor(colour);
        obj->SetActive(false);
        _lines[i] = line;
    }
}

Engine::LineRenderer* GhostLines::line(int i) const { return i >= 0 && i < 3 ? _lines[i] : nullptr; }

void GhostLines::Show(const LastAttemptGhost& ghost) {
    // The lines exist only after Awake.
    if (!_lines[0]) return;
    // The cue keeps its recorded height, while both paths are flattened to the cloth.
    _lines[0]->SetPositions({ghost.cueButt * kScale, ghost.cueTip * kScale});
    _lines[1]->SetPositions(OnCloth(ghost.cueballPath));
    _lines[2]->SetPositions(OnCloth(ghost.objectBallPath));
    // A line needs two points. This also switches off a line left from an earlier ghost, such as
    // the object ball's when no ball was hit this time.
    for (Engine::LineRenderer* line : _lines) line->gameObject()->SetActive(line->positionCount() >= 2);
    _shown = true;
}

void GhostLines::Hide() {
    for (Engine::LineRenderer* line : _lines)
        if (line) line->gameObject()->SetActive(false);
    _shown = false;
}

}  // namespace Korvu::Replay
