/*
 * Keeps the state behind the drawn components: material slots, line points, trail points and a
 * light's direction. A trail gains points at the back and loses them from the front, so its list
 * stays in the order of adding.
 */
#include "engine/render/Renderers.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace Korvu::Engine {

const std::shared_ptr<Material>& MeshRenderer::material() {
    // The returned reference points into m_materials, so a slot must exist before front() is
    // taken.
    if (m_materials.empty()) m_materials.push_back(std::make_shared<Material>("Default"));
    return m_materials.front();
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> m) {
    if (m_materials.empty()) m_materials.push_back(std::move(m));
    else m_materials.front() = std::move(m);
}

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index >= 0 && index < positionCount()) m_positions[static_cast<size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? m_positions[static_cast<size_t>(index)] : glm::vec3(0.0f);
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    if (m_worldSpace || !gameObject()) return m_positions;
    std::vector<glm::vec3> out;
    out.reserve(m_positions.size());
    for (const auto& p : m_positions) out.push_back(transform().TransformPoint(p));
    return out;
}

void TrailRenderer::AddPosition(const glm::vec3& world) { m_points.push_back({world, Time::time()}); }

void TrailRenderer::DropExpired() {
    if (m_lifetime <= 0.0f) return;
    float now = Time::time();
    // Relies on times rising along the list: with a lifetime of 5 at time 12, a point from 6.5
    // goes and one from 7 stays.
    auto firstAlive = std::find_if(m_points.begin(), m_points.end(),
                                   [&](const Point& p) { return now - p.time <= m_lifetime; });
    m_points.erase(m_points.begin(), firstAlive);
}

void TrailRenderer::LateUpdate() {
    if (m_emitting) {
        glm::vec3 p = transform().position();
        if (m_points.empty() || glm::distance(m_points.back().position, p) >= m_minVertexDistance) AddPosition(p);
    }
    // Runs while not emitting too, so a stopped trail still runs out.
    DropExpired();
}

// Normalizing first keeps a drifted rotation from scaling the result.
glm::vec3 Light::direction() const { return glm::normalize(transform().rotation()) * glm::vec3(0, 0, 1); }

}  // namespace Korvu::Engine
