#pragma once
// What the renderer draws, as components. The backend walks the visible instances of each kind
// (Visible()) every frame; layer culling against each camera's mask is the backend's job.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/render/InstanceList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Korvu::Engine {

// Enabled instances on active objects, in creation order.
template <class T>
std::vector<T*> VisibleInstances() {
    std::vector<T*> out;
    for (T* r : InstanceList<T>::all())
        if (r->gameObject() && r->isActiveAndEnabled() && !r->isDestroyPending()) out.push_back(r);
    return out;
}

class MeshRenderer : public Behaviour, public InstanceList<MeshRenderer> {
public:
    static std::vector<MeshRenderer*> Visible() { return VisibleInstances<MeshRenderer>(); }

    const std::shared_ptr<Mesh>& mesh() const { return m_mesh; }
    void setMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }
    // The first material; a default white one is created on first use.
    const std::shared_ptr<Material>& material();
    void setMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& materials() const { return m_materials; }
    void setMaterials(std::vector<std::shared_ptr<Material>> m) { m_materials = std::move(m); }
    bool castShadows() const { return m_castShadows; }
    void setCastShadows(bool v) { m_castShadows = v; }
    bool receiveShadows() const { return m_receiveShadows; }
    void setReceiveShadows(bool v) { m_receiveShadows = v; }

private:
    std::shared_ptr<Mesh> m_mesh;
    std::vector<std::shared_ptr<Material>> m_materials;
    bool m_castShadows = true;
    bool m_receiveShadows = true;
};

// A polyline drawn as a flat ribbon facing the camera; width and colour run from start to end.
class LineRenderer : public Behaviour, public InstanceList<LineRenderer> {
public:
    static std::vector<LineRenderer*> Visible() { return VisibleInstances<LineRenderer>(); }

    int positionCount() const { return static_cast<int>(m_positions.size()); }
    void setPositionCount(int n) { m_positions.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
    void SetPosition(int index, const glm::vec3& p);  // out of range: ignored
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::vector<glm::vec3> points) { m_positions = std::move(points); }
    const std::vector<glm::vec3>& positions() const { return m_positions; }
    // World points of the line (the positions, moved by the transform when not in world space).
    std::vector<glm::vec3> WorldPositions() const;

    bool useWorldSpace() const { return m_worldSpace; }
    void setUseWorldSpace(bool v) { m_worldSpace = v; }
    bool loop() const { return m_loop; }
    void setLoop(bool v) { m_loop = v; }
    float startWidth() const { return m_startWidth; }
    void setStartWidth(float w) { m_startWidth = w; }
    float endWidth() const { return m_endWidth; }
    void setEndWidth(float w) { m_endWidth = w; }
    const glm::vec4& startColor() const { return m_startColor; }
    void setStartColor(const glm::vec4& c) { m_startColor = c; }
    const glm::vec4& endColor() const { return m_endColor; }
    void setEndColor(const glm::vec4& c) { m_endColor = c; }
    const std::shared_ptr<Material>& material() const { return m_material; }  // may be null: unlit colour
    void setMaterial(std::shared_ptr<Material> m) { m_material = std::move(m); }

private:
    std::vector<glm::vec3> m_positions;
    bool m_worldSpace = true;
    bool m_loop = false;
    float m_startWidth = 0.01f, m_endWidth = 0.01f;
    glm::vec4 m_startColor{1.0f}, m_endColor{1.0f};
    std::shared_ptr<Material> m_material;
};

// A fading ribbon behind a moving object. While emitting it adds the object's position whenever it
// has moved minVertexDistance; AddPosition adds a point at any time. Points older than time()
// seconds drop off.
class TrailRenderer : public Behaviour, public InstanceList<TrailRenderer> {
public:
    struct Point {
        glm::vec3 position;
        float time;  // Time::time() when added
    };
    static std::vector<TrailRenderer*> Visible() { return VisibleInstances<TrailRenderer>(); }

    bool emitting() const { return m_emitting; }
    void setEmitting(bool v) { m_emitting = v; }
    float time() const { return m_lifetime; }  // seconds a point lives; <= 0: forever
    void setTime(float seconds) { m_lifetime = seconds; }
    float minVertexDistance() const { return m_minVertexDistance; }
    void setMinVertexDistance(float d) { m_minVertexDistance = d; }
    float startWidth() const { return m_startWidth; }
    void setStartWidth(float w) { m_startWidth = w; }
    float endWidth() const { return m_endWidth; }
    void setEndWidth(float w) { m_endWidth = w; }
    const glm::vec4& startColor() const { return m_startColor; }  // at the newest point
    void setStartColor(const glm::vec4& c) { m_startColor = c; }
    const glm::vec4& endColor() const { return m_endColor; }  // at the oldest point
    void setEndColor(const glm::vec4& c) { m_endColor = c; }
    const std::shared_ptr<Material>& material() const { return m_material; }
    void setMaterial(std::shared_ptr<Material> m) { m_material = std::move(m); }

    void AddPosition(const glm::vec3& world);
    void Clear() { m_points.clear(); }
    const std::vector<Point>& points() const { return m_points; }  // oldest first
    int positionCount() const { return static_cast<int>(m_points.size()); }

protected:
    void LateUpdate() override;

private:
    void DropExpired();

    std::vector<Point> m_points;
    bool m_emitting = true;
    float m_lifetime = 5.0f;
    float m_minVertexDistance = 0.1f;
    float m_startWidth = 0.01f, m_endWidth = 0.0f;
    glm::vec4 m_startColor{1.0f}, m_endColor{1.0f, 1.0f, 1.0f, 0.0f};
    std::shared_ptr<Material> m_material;
};

// A flat soft shadow under a ball: a horizontal square of `size` (world units) centred on the
// object's position, darkest in the middle. A drop shadow is drawn where the quality level has
// shadows; a contact shadow (the dark rim where a ball sits on the cloth) at every level, drawn
// tighter where the lamps' shadow maps draw the ball's real shadow.
class ShadowQuad : public Behaviour, public InstanceList<ShadowQuad> {
public:
    static std::vector<ShadowQuad*> Visible() { return VisibleInstances<ShadowQuad>(); }

    bool contact() const { return m_contact; }
    void setContact(bool c) { m_contact = c; }

    float size() const { return m_size; }
    void setSize(float s) { m_size = s; }
    float opacity() const { return m_opacity; }
    void setOpacity(float o) { m_opacity = o; }
    const glm::vec3& color() const { return m_color; }
    void setColor(const glm::vec3& c) { m_color = c; }

private:
    float m_size = 0.1f;
    float m_opacity = 0.6f;
    glm::vec3 m_color{0.0f};
    bool m_contact = false;
};

// The room as polished surfaces mirror it: a cube map taken from the object's position of the
// meshes under the probe's parent (the room and the table round it, not what moves over them).
// Taken when the probe is first drawn and again after Refresh (the room's visibility changed).
class ReflectionProbe : public Behaviour, public InstanceList<ReflectionProbe> {
public:
    static std::vector<ReflectionProbe*> Visible() { return VisibleInstances<ReflectionProbe>(); }

    uint64_t revision() const { return m_revision; }
    void Refresh() { ++m_revision; }

private:
    uint64_t m_revision = 1;
};

enum class LightType { Directional, Point, Spot };

// Directional lights shine along the object's forward (+z); point and spot lights sit at its position.
class Light : public Behaviour, public InstanceList<Light> {
public:
    static std::vector<Light*> Visible() { return VisibleInstances<Light>(); }

    LightType type() const { return m_type; }
    void setType(LightType t) { m_type = t; }
    const glm::vec3& color() const { return m_color; }
    void setColor(const glm::vec3& c) { m_color = c; }
    float intensity() const { return m_intensity; }
    void setIntensity(float i) { m_intensity = i; }
    float range() const { return m_range; }
    void setRange(float r) { m_range = r; }
    float spotAngle() const { return m_spotAngle; }  // full cone angle, degrees
    void setSpotAngle(float a) { m_spotAngle = a; }
    bool castsShadows() const { return m_shadows; }
    void setCastsShadows(bool s) { m_shadows = s; }
    glm::vec3 direction() const;

private:
    LightType m_type = LightType::Directional;
    glm::vec3 m_color{1.0f};
    float m_intensity = 1.0f;
    float m_range = 10.0f;
    float m_spotAngle = 30.0f;
    bool m_shadows = false;
};

}  // namespace Korvu::Engine
