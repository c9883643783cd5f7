/*
 * Decides whether a collider takes part in queries and converts a sphere's local geometry to world
 * space.
 */
#include "engine/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace Korvu::Engine {

namespace {
uint64_t s_nextSerial = 0;
}

// Pre-increment makes the first serial 1.
Collider::Collider() : m_serial(++s_nextSerial) {}

bool Collider::isQueryable() const {
    return gameObject() && enabled() && !isDestroyPending() && gameObject()->activeInHierarchy();
}

int Collider::layer() const { return gameObject() ? gameObject()->layer() : 0; }

glm::vec3 SphereCollider::worldCenter() const { return transform().TransformPoint(m_center); }

float SphereCollider::worldRadius() const {
    glm::vec3 s = glm::abs(transform().lossyScale());
    // Scale (1, -3, 2) with radius 0.5 gives 1.5.
    return m_radius * std::max({s.x, s.y, s.z});
}

}  // namespace Korvu::Engine
