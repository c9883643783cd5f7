#pragma once
// Camera component: perspective (vertical field of view) or orthographic (half height), a
// viewport on the screen, and the projections between world and screen.
//
// The camera looks along its transform's forward (+z), with its right (+x) to the right of the
// screen and its up (+y) up. Screen points are pixels, origin bottom-left; a screen point's z is
// the distance in front of the camera along its forward axis, in world units.
//
// viewMatrix() maps the camera's forward to -z of view space so that projectionMatrix() is an
// ordinary OpenGL clip matrix. Because x right / y up / z forward is a left-handed frame seen on
// screen, that view matrix is a mirror: triangles whose cross(b - a, c - a) points outward (see
// render/Mesh.h) appear clockwise on screen, and the GL renderer sets glFrontFace(GL_CW).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/render/InstanceList.h"

namespace Korvu::Engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length when built by the engine
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr int kUILayer = 31;

class Camera : public Behaviour, public InstanceList<Camera> {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // The first enabled camera on an active object tagged "MainCamera" (creation order); null when
    // there is none.
    static Camera* main();
    // Enabled cameras on active objects, in drawing order: by depth, then creation order.
    static std::vector<Camera*> allCameras();

    bool orthographic() const { return m_orthographic; }
    void setOrthographic(bool v) { m_orthographic = v; }
    float fieldOfView() const { return m_fieldOfView; }  // vertical, degrees
    void setFieldOfView(float degrees);                  // clamped to 0.01..179
    float orthographicSize() const { return m_orthographicSize; }  // half the visible height
    void setOrthographicSize(float size) { m_orthographicSize = size; }
    float nearClipPlane() const { return m_near; }
    void setNearClipPlane(float d) { m_near = d; }
    float farClipPlane() const { return m_far; }
    void setFarClipPlane(float d) { m_far = d; }

    // Viewport as fractions of the screen: x, y (bottom-left corner), width, height.
    const glm::vec4& rect() const { return m_rect; }
    void setRect(const glm::vec4& r) { m_rect = r; }
    // The viewport in pixels: x, y, width, height.
    glm::vec4 pixelRect() const;
    float pixelWidth() const { return pixelRect().z; }
    float pixelHeight() const { return pixelRect().w; }

    // Width over height of the viewport, from the screen size unless set explicitly.
    float aspect() const;
    void setAspect(float a) { m_aspectOverride = a; }
    void ResetAspect() { m_aspectOverride = 0.0f; }

    float depth() const { return m_depth; }  // drawing order, lower first
    void setDepth(float d) { m_depth = d; }
    CameraClear clearFlags() const { return m_clearFlags; }
    void setClearFlags(CameraClear f) { m_clearFlags = f; }
    const glm::vec4& backgroundColor() const { return m_background; }
    void setBackgroundColor(const glm::vec4& c) { m_background = c; }
    uint32_t cullingMask() const { return m_cullingMask; }  // bit n: layer n is drawn
    void setCullingMask(uint32_t mask) { m_cullingMask = mask; }

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

    // World point to (pixel x, pixel y, depth in front of the camera).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // (pixel x, pixel y, depth) back to the world.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // Ray from the near plane through the pixel, direction unit length.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    // Viewport fractions instead of pixels (0..1 across the camera's rect).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;

private:
    struct Frame {
        glm::vec3 position, right, up, forward;
    };
    Frame CameraFrame() const;
    // Half extents of the view at depth 1 (perspective) or at any depth (orthographic).
    glm::vec2 HalfExtents() const;

    bool m_orthographic = false;
    float m_fieldOfView = 60.0f;
    float m_orthographicSize = 5.0f;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    glm::vec4 m_rect{0.0f, 0.0f, 1.0f, 1.0f};
    float m_aspectOverride = 0.0f;
    float m_depth = 0.0f;
    CameraClear m_clearFlags = CameraClear::Skybox;
    glm::vec4 m_background{0.19f, 0.30f, 0.47f, 1.0f};
    uint32_t m_cullingMask = kAllLayers;
};

}  // namespace Korvu::Engine
