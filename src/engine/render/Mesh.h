#pragma once
// Triangle mesh data and the builders for the shapes the game draws. No GPU state here: the
// renderer uploads a mesh when it first meets it and again when its revision changes.
//
// Front faces: a triangle (a, b, c) faces the way cross(b - a, c - a) points, and builders make
// that the outward side. Units are the scene's; every builder is centred on the origin unless
// said otherwise.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Korvu::Engine {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
};

class Mesh {
public:
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // one per position
    std::vector<glm::vec2> uvs;      // one per position, or empty
    std::vector<uint32_t> indices;   // triangles

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    Bounds bounds() const;
    // Bumped by MarkChanged(); the renderer re-uploads when it differs from what it holds.
    uint64_t revision() const { return m_revision; }
    void MarkChanged() { ++m_revision; }

    // A coarser version of the same shape, or null. The renderer draws it where the mesh is small
    // on the screen and into shadow maps.
    const std::shared_ptr<Mesh>& lowDetail() const { return m_lowDetail; }
    void setLowDetail(std::shared_ptr<Mesh> coarse) { m_lowDetail = std::move(coarse); }

    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // Flips every triangle whose face disagrees with its vertex normals.
    void OrientToNormals();
    // Appends `other` moved by `transform` (normals by its inverse transpose).
    void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));
    // A copy whose triangles are split along their longest edge until no edge is longer than
    // `maxEdge` (for per-vertex lighting); normals and uvs are interpolated.
    std::shared_ptr<Mesh> Refined(float maxEdge) const;
    // Empty when consistent; otherwise what is wrong ("index 7 out of range", ...).
    std::string Validate() const;

    // Latitude-longitude sphere; uv u around (from +x toward +z), v from bottom to top.
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 32, int rings = 16);
    static std::shared_ptr<Mesh> Box(const glm::vec3& size);
    // A box whose edges and corners are rounded with `radius` (at most half the smallest side) in
    // `segments` steps each, so they catch the light; uv in scene units along each face. Flat
    // stretches longer than `maxSpan` (when above 0) are split into equal steps no longer than
    // it, for per-vertex light along a long board.
    static std::shared_ptr<Mesh> RoundedBox(const glm::vec3& size, float radius, int segments = 2, float maxSpan = 0.0f);
    // A surface of revolution about y: each profile point (radius, y) turned round in `segments`
    // steps, normals across the profile (pointing away from the axis where it rises with y; walk
    // it the other way for the inside of a shell). A point given twice in a row makes a sharp
    // crease there. uv: u around (0..1), v along the profile in scene units.
    static std::shared_ptr<Mesh> Lathe(const std::vector<glm::vec2>& profile, int segments = 32);
    // Along y from -height/2 (bottomRadius) to +height/2 (topRadius); topRadius 0 gives a cone.
    static std::shared_ptr<Mesh> Cylinder(float bottomRadius, float topRadius, float height, int segments = 24,
                                          bool caps = true);
    // In the x-z plane facing +y.
    static std::shared_ptr<Mesh> Quad(const glm::vec2& size);
    // Sweeps a 2D outline straight from `start` to `end`: a profile point (u, v) lies at
    // start/end + uAxis * u + vAxis * v. Walk the outline counter-clockwise in (u, v) (outside on
    // the right of each step). `smooth` shares normals between neighbouring segments (rounded
    // noses); `capEnds` closes the ends with fans (convex outlines only).
    static std::shared_ptr<Mesh> ExtrudeProfile(const std::vector<glm::vec2>& profile, const glm::vec3& start,
                                                const glm::vec3& end, const glm::vec3& uAxis, const glm::vec3& vAxis,
                                                bool smooth = true, bool capEnds = false);
    // Cushion cross-section in (u toward the playing field, v up): a flat top of `depth` at
    // `height`, a rounded nose of `noseRadius` at the field side, and a face slanting back to the
    // cloth. Counter-clockwise, from the back bottom corner.
    static std::vector<glm::vec2> RoundedCushionProfile(float height, float depth, float noseRadius, int noseSegments = 8);

private:
    uint64_t m_revision = 1;
    std::shared_ptr<Mesh> m_lowDetail;
};

}  // namespace Korvu::Engine
