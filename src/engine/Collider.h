#pragma once
// Query shapes for ScenePhysics: spheres (touch picking, the opponent's sweeps) and flat planes
// (the drag plane). They take part in queries while enabled on an active object; the object's
// layer is their layer. Geometry is local to the object and follows its transform.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/render/InstanceList.h"

namespace Korvu::Engine {

class Collider : public Behaviour, public InstanceList<Collider> {
public:
    Collider();
    // Creation order; the tie-breaker of equal query distances.
    uint64_t serial() const { return m_serial; }
    // Enabled, on a live active object.
    bool isQueryable() const;
    int layer() const;

private:
    uint64_t m_serial;
};

class SphereCollider : public Collider {
public:
    const glm::vec3& center() const { return m_center; }  // local
    void setCenter(const glm::vec3& c) { m_center = c; }
    float radius() const { return m_radius; }  // local; world radius = radius * largest |scale|
    void setRadius(float r) { m_radius = r; }

    glm::vec3 worldCenter() const;
    float worldRadius() const;

private:
    glm::vec3 m_center{0.0f};
    float m_radius = 0.5f;
};

// A rectangle through the object's origin with local normal +y; size (local x, local z) of 0 on
// an axis means unbounded along it. Rays hit it from either side.
class PlaneCollider : public Collider {
public:
    const glm::vec2& size() const { return m_size; }
    void setSize(const glm::vec2& s) { m_size = s; }

private:
    glm::vec2 m_size{10.0f, 10.0f};
};

}  // namespace Korvu::Engine
