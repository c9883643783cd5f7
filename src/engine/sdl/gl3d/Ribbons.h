#pragma once
// Camera-facing ribbons for line and trail renderers, built on the CPU each frame. Widths are in
// world units; colours and widths run from the first point to the last.
#include <vector>

#include <glm/glm.hpp>

namespace Korvu::Engine::Sdl {

struct RibbonVertex {
    glm::vec3 position;
    glm::vec4 colour;
};

struct RibbonPoint {
    glm::vec3 position;
    float width;
    glm::vec4 colour;
};

// Appends two triangles per segment to `out` (a triangle list). Each point is widened across the
// view: `eye` is the camera position for a perspective view; for an orthographic one pass
// `orthographic` with `viewForward` and the side is taken against that direction. Points closer
// than a hair to their predecessor are skipped; fewer than two usable points give nothing.
void AppendRibbon(const std::vector<RibbonPoint>& points, const glm::vec3& eye, const glm::vec3& viewForward,
                  bool orthographic, bool loop, std::vector<RibbonVertex>& out);

// Points of a polyline with width and colour interpolated by the distance along it.
std::vector<RibbonPoint> GradedPoints(const std::vector<glm::vec3>& positions, float startWidth, float endWidth,
                                      const glm::vec4& startColour, const glm::vec4& endColour);

}  // namespace Korvu::Engine::Sdl
