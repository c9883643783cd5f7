/*
 * Selects the cameras in use and converts points between world, viewport and screen. The
 * conversions share CameraFrame() for the axes and HalfExtents() for the size of the view; the
 * screen versions only add the pixelRect() mapping on top of the viewport ones. Each direction
 * undoes the other, so a change to one needs the same change in its partner.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Input.h"

namespace Korvu::Engine {

namespace {

// gameObject() is tested first because isDestroyPending() dereferences it.
bool Usable(const Camera* c) { return c->gameObject() && c->isActiveAndEnabled() && !c->isDestroyPending(); }

}  // namespace

Camera* Camera::main() {
    for (Camera* c : all()) {
        if (Usable(c) && c->gameObject()->CompareTag(kMainCameraTag)) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : all())
        if (Usable(c)) out.push_back(c);
    // The sort must be stable so that cameras of equal depth keep their list order.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return out;
}

void Camera::setFieldOfView(float degrees) { m_fieldOfView = std::clamp(degrees, 0.01f, 179.0f); }

glm::vec4 Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {m_rect.x * w, m_rect.y * h, m_rect.z * w, m_rect.w * h};
}

float Camera::aspect() const {
    if (m_aspectOverride > 0.0f) return m_aspectOverride;
    glm::vec4 r = pixelRect();
    // A viewport without height reports 1 instead of dividing by zero.
    return r.w > 0.0f ? r.z / r.w : 1.0f;
}

Camera::Frame Camera::CameraFrame() const {
    const Transform& t = transform();
    glm::quat q = glm::normalize(t.rotation());
    return {t.position(), q * glm::vec3(1, 0, 0), q * glm::vec3(0, 1, 0), q * glm::vec3(0, 0, 1)};
}

glm::vec2 Camera::HalfExtents() const {
    float a = aspect();
    if (m_orthographic) return {m_orthographicSize * a, m_orthographicSize};
    // At 60 degrees and aspect 2, t is tan(30°) = 0.577, giving extents (1.155, 0.577).
    float t = std::tan(glm::radians(m_fieldOfView) * 0.5f);
    return {t * a, t};
}

glm::mat4 Camera::viewMatrix() const {
    Frame f = CameraFrame();
    glm::mat4 v(1.0f);
    const glm::vec3 rows[3] = {f.right, f.up, -f.forward};
    // glm indexes the column first, so v[c][r] fills row r. The last column moves the camera
    // position to the origin.
    for (int r = 0; r < 3; ++r) {
        v[0][r] = rows[r].x;
        v[1][r] = rows[r].y;
        v[2][r] = rows[r].z;
        v[3][r] = -glm::dot(rows[r], f.position);
    }
    return v;
}

glm::mat4 Camera::projectionMatrix() const {
    if (m_orthographic) {
        glm::vec2 h = HalfExtents();
        return glm::ortho(-h.x, h.x, -h.y, h.y, m_near, m_far);
    }
    return glm::perspective(glm::radians(m_fieldOfView), aspect(), m_near, m_far);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    Frame f = CameraFrame();
    glm::vec3 d = world - f.position;
    float depth = glm::dot(d, f.forward);
    glm::vec2 ext = HalfExtents();
    glm::vec2 local(glm::dot(d, f.right), glm::dot(d, f.up));
    if (!m_orthographic) {
        // Keeps the divisor away from zero for points level with the camera, preserving its sign;
        // the returned depth stays unmodified.
        float z = std::fabs(depth) < 1e-7f ? (depth < 0.0f ? -1e-7f : 1e-7f) : depth;
        local /= z;
    }
    glm::vec2 ndc = local / ext;
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, depth};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    Frame f = CameraFrame();
    glm::vec2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
    glm::vec2 local = ndc * HalfExtents();
    // Perspective extents hold at depth 1, so they grow with the distance; orthographic ones do
    // not.
    if (!m_orthographic) local *= viewport.z;
    return f.position + f.right * local.x + f.up * local.y + f.forward * viewport.z;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    glm::vec4 r = pixelRect();
    // With rect (0.5, 0, 0.5, 1) on an 800x600 screen, viewport (0.5, 0.5) lands on pixel (600,
    // 300).
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    glm::vec4 r = pixelRect();
    // A viewport of zero size maps to its centre.
    float vx = r.z > 0.0f ? (screen.x - r.x) / r.z : 0.5f;
    float vy = r.w > 0.0f ? (screen.y - r.y) / r.w : 0.5f;
    return ViewportToWorldPoint({vx, vy, screen.z});
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, m_near});
    // A second point one unit deeper on the same pixel gives the direction, which works for both
    // projections.
    glm::vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, m_near + 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace Korvu::Engine
