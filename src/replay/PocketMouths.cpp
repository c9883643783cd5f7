/*
 * Works out where each pocket opens by giving every jaw sphere to its nearest pocket position,
 * then measuring the gap between each pair. Heights are dropped, and the result is a copy that
 * does not follow later changes to the table.
 */
#include "replay/PocketMouths.h"

#include <vector>

#include <glm/geometric.hpp>

#include "physics/Body.h"
#include "physics/TableBase.h"

namespace Korvu::Replay {

using GameCore::Physics::Bodies::Body;
using GameCore::Physics::Bodies::SphereBody;

PocketMouths FindPocketMouths(const GameCore::Table::TableBase& table) {
    const float w = table.halfWidth(), l = table.halfLength();
    // Where each pocket opens, in pocket-number order.
    const glm::vec2 corners[6] = {{w, -l}, {-w, -l}, {-w, 0.0f}, {-w, l}, {w, l}, {w, 0.0f}};
    std::vector<const SphereBody*> jaws[6];
    for (const auto& body : table.allBodies()) {
        // The type check is what makes the cast to SphereBody below valid.
        if (body->classID != Body::POCKET_SPHERE || body->type != Body::SPHERE) continue;
        const auto* jaw = static_cast<const SphereBody*>(body.get());
        const glm::vec2 c(jaw->currentState.position.x, jaw->currentState.position.z);
        int nearest = 0;
        for (int p = 1; p < 6; ++p)
            if (glm::distance(c, corners[p]) < glm::distance(c, corners[nearest])) nearest = p;
        jaws[nearest].push_back(jaw);
    }
    PocketMouths mouths;
    for (int p = 0; p < 6; ++p) {
        PocketMouth& m = mouths[static_cast<size_t>(p)];
        m.middle = p == 2 || p == 5;
        // Such a pocket keeps valid false, though middle is already set.
        if (jaws[p].size() != 2) continue;
        for (int k = 0; k < 2; ++k) {
            const glm::vec3& c = jaws[p][static_cast<size_t>(k)]->currentState.position;
            m.jaw[k] = glm::vec2(c.x, c.z);
        }
        const glm::vec2 across = m.jaw[1] - m.jaw[0];
        if (glm::length(across) <= 0.0f) continue;
        const glm::vec2 u = glm::normalize(across);
        // Each edge moves inward by its own jaw's radius: centres at x 0 and 150 with radius 30
        // give edges at 30 and 120 and a centre at 75.
        m.edge[0] = m.jaw[0] + u * jaws[p][0]->radius;
        m.edge[1] = m.jaw[1] - u * jaws[p][1]->radius;
        m.centre = (m.edge[0] + m.edge[1]) * 0.5f;
        m.valid = true;
    }
    return mouths;
}

}  // namespace Korvu::Replay
