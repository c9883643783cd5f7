/*
 * Builds and edits indexed triangle meshes held as parallel arrays of positions, normals and
 * texture coordinates. The shape builders add vertices with known outward normals, list triangles
 * in whatever winding is handy, and finish with OrientToNormals, which turns each face to agree
 * with its normals. A shape therefore needs right normals before that last call. Refined works on
 * a copy, while Append and the recalculating methods change the mesh in place and mark it changed.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <map>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

namespace Korvu::Engine {

Bounds Mesh::bounds() const {
    Bounds b;
    if (positions.empty()) return b;
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    // An empty mesh returns a default Bounds.
    b.min = b.max = positions.front();
    for (const auto& p : positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3 &a = positions[indices[i]], &b = positions[indices[i + 1]], &c = positions[indices[i + 2]];
        // Left unnormalised on purpose: the cross product's length is twice the triangle's area,
        // so large faces weigh more in the normals of shared vertices.
        glm::vec3 n = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) normals[indices[i + k]] += n;
    }
    for (auto& n : normals) {
        float l = glm::length(n);
        // Vertices that no triangle uses, or whose faces cancel out, would divide by zero; they
        // get an upward normal.
        n = l > 0.0f ? n / l : glm::vec3(0, 1, 0);
    }
    MarkChanged();
}

// Makes every triangle counterclockwise when seen from the side its normals point to. The face
// direction from the cross product is compared with the sum of the three vertex normals, and
// swapping two indices reverses it when they disagree. Triangles of zero area give a dot product
// of 0 and stay as they are.
void Mesh::OrientToNormals() {
    if (normals.size() != positions.size()) return;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0.0f) std::swap(indices[i + 1], indices[i + 2]);
    }
    MarkChanged();
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform) {
    uint32_t base = static_cast<uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling: with x scaled by 2,
    // the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalised.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // Must be worked out before the loop adds positions. An empty mesh passes with 0 == 0 and
    // takes over the other's coordinates; if either side lacks them, the result has none, since a
    // partial array would not match the positions.
    bool keepUvs = uvs.size() == positions.size() && other.uvs.size() == other.positions.size();
    for (size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
        glm::vec3 n = i < other.normals.size() ? normalMatrix * other.normals[i] : glm::vec3(0, 1, 0);
        float l = glm::length(n);
        normals.push_back(l > 0.0f ? n / l : glm::vec3(0, 1, 0));
    }
    if (keepUvs) uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
    else uvs.clear();
    // A mirroring transform turns faces inside out; keep them facing out.
    bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    // Indices are shifted by the vertex count from before the append.
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[i + (mirrored ? 2 : 1)]);
        indices.push_back(base + other.indices[i + (mirrored ? 1 : 2)]);
    }
    MarkChanged();
}

// Returns the first problem found, or an empty string for a consistent mesh. Normals are required,
// texture coordinates may be absent altogether, and an empty mesh passes.
std::string Mesh::Validate() const {
    if (normals.size() != positions.size())
        return fmt::format("{} normals for {} positions", normals.size(), positions.size());
    if (!uvs.empty() && uvs.size() != positions.size())
        return fmt::format("{} uvs for {} positions", uvs.size(), positions.size());
    if (indices.size() % 3 != 0) return fmt::format("{} indices is not a whole number of triangles", indices.size());
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= positions.size()) return fmt::format("index {} ({}) out of range", i, indices[i]);
    return {};
}

namespace {

// Corners must go round the outline in order, as the quad is split along the diagonal from a to c.
void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

uint32_t AddVertex(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    for (int i = 0; i <= rings; ++i) {
        float theta = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
        // The last column repeats the positions of the first but has u = 1 instead of 0; sharing
        // them would squeeze the whole texture backwards into the last strip.
        for (int j = 0; j <= segments; ++j) {
            float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
            glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            AddVertex(*m, n * radius, n,
                      {static_cast<float>(j) / static_cast<float>(segments), 1.0f - static_cast<float>(i) / static_cast<float>(rings)});
        }
    }
    auto at = [segments](int i, int j) { return static_cast<uint32_t>(i * (segments + 1) + j); };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            // In the top row a and d both lie on the pole, and in the bottom row b and c do, so
            // the triangle that would have no area is left out. With 8 segments and 4 rings this
            // gives 8 * (4 * 2 - 2) = 48 triangles.
            if (i > 0) m->indices.insert(m->indices.end(), {a, b, d});
            if (i < rings - 1) m->indices.insert(m->indices.end(), {b, c, d});
        }
    }
    m->OrientToNormals();
    return m;
}

std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    glm::vec3 h = size * 0.5f;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            glm::vec3 n = axes[axis] * sign;
            // The next two axes in cyclic order span the face. Each face has its own four
            // vertices, 24 in all, so the edges stay sharp. Both signs use the same corner order,
            // which leaves the negative faces inside out until OrientToNormals.
            glm::vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            glm::vec3 c = n * h;
            glm::vec3 du = u * h, dv = v * h;
            uint32_t a = AddVertex(*m, c - du - dv, n, {0, 0});
            uint32_t b = AddVertex(*m, c + du - dv, n, {1, 0});
            uint32_t cc = AddVertex(*m, c + du + dv, n, {1, 1});
            uint32_t d = AddVertex(*m, c - du + dv, n, {0, 1});
            AddQuad(*m, a, b, cc, d);
        }
    }
    m->OrientToNormals();
    return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float bottomRadius, float topRadius, float height, int segments, bool caps) {
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>();
    m->name = topRadius <= 0.0f ? "Cone" : "Cylinder";
    float y0 = -height * 0.5f, y1 = height * 0.5f;
    // Side normal tilts with the slope of the side.
    float slope = (bottomRadius - topRadius) / (height != 0.0f ? height : 1.0f);
    for (int j = 0; j <= segments; ++j) {
        float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
        glm::vec3 radial(std::cos(phi), 0.0f, std::sin(phi));
        // For a cone of bottom radius 1, top radius 0 and height 2 the slope is 0.5, so the normal
        // leans upwards by half its outward part.
        glm::vec3 n = glm::normalize(radial + glm::vec3(0, slope, 0));
        float u = static_cast<float>(j) / static_cast<float>(segments);
        AddVertex(*m, radial * bottomRadius + glm::vec3(0, y0, 0), n, {u, 0});
        AddVertex(*m, radial * topRadius + glm::vec3(0, y1, 0), n, {u, 1});
    }
    for (int j = 0; j < segments; ++j) {
        // Each column added a bottom and a top vertex, so column j holds 2j and 2j + 1, and the
        // next column 2j + 2 and 2j + 3.
        uint32_t a = 2 * j, b = 2 * j + 2, c = 2 * j + 3, d = 2 * j + 1;
        AddQuad(*m, a, b, c, d);
    }
    if (caps) {
        for (int end = 0; end < 2; ++end) {
            float r = end == 0 ? bottomRadius : topRadius;
            // The pointed end of a cone needs no cap.
            if (r <= 0.0f) continue;
            float y = end == 0 ? y0 : y1;
            glm::vec3 n(0, end == 0 ? -1.0f : 1.0f, 0);
            // Caps have their own vertices, because their normals point along the axis and not
            // outwards like those of the side.
            uint32_t centre = AddVertex(*m, {0, y, 0}, n, {0.5f, 0.5f});
            uint32_t first = static_cast<uint32_t>(m->positions.size());
            for (int j = 0; j <= segments; ++j) {
                float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
                AddVertex(*m, {std::cos(phi) * r, y, std::sin(phi) * r}, n,
                          {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
            }
            for (int j = 0; j < segments; ++j) m->indices.insert(m->indices.end(), {centre, first + j, first + j + 1});
        }
    }
    m->OrientToNormals();
    return m;
}

// Lies flat in the XZ plane facing up, with size.y measured along z.
std::shared_ptr<Mesh> Mesh::Quad(const glm::vec2& size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    glm::vec2 h = size * 0.5f;
    glm::vec3 n(0, 1, 0);
    uint32_t a = AddVertex(*m, {-h.x, 0, -h.y}, n, {0, 0});
    uint32_t b = AddVertex(*m, {h.x, 0, -h.y}, n, {1, 0});
    uint32_t c = AddVertex(*m, {h.x, 0, h.y}, n, {1, 1});
    uint32_t d = AddVertex(*m, {-h.x, 0, h.y}, n, {0, 1});
    AddQuad(*m, a, b, c, d);
    m->OrientToNormals();
    return m;
}

// Sweeps a 2D profile from start to end, one quad per profile step. Profile x and y are measured
// along uAxis and vAxis, and outside is to the right of the direction of travel, so a closed
// outline must run counterclockwise in those axes. Fewer than two points give an empty mesh.
std::shared_ptr<Mesh> Mesh::ExtrudeProfile(const std::vector<glm::vec2>& profile, const glm::vec3& start,
                                           const glm::vec3& end, const glm::vec3& uAxis, const glm::vec3& vAxis,
                                           bool smooth, bool capEnds) {
    auto m = std::make_shared<Mesh>();
    m->name = "Extrusion";
    size_t n = profile.size();
    if (n < 2) return m;
    auto segNormal = [&](size_t i) {  // outside is on the right of the step i -> i+1
        glm::vec2 d = profile[i + 1] - profile[i];
        // A step of (1, 0) gives (0, -1): the bottom edge of a counterclockwise outline faces
        // down.
        glm::vec2 r(d.y, -d.x);
        float l = glm::length(r);
        return l > 0.0f ? r / l : glm::vec2(0.0f);
    };
    auto toWorld = [&](glm::vec2 n2) {
        glm::vec3 w = uAxis * n2.x + vAxis * n2.y;
        float l = glm::length(w);
        return l > 0.0f ? w / l : glm::vec3(0, 1, 0);
    };
    float length = glm::length(end - start);
    float along = 0.0f;
    for (size_t i = 0; i + 1 < n; ++i) {
        // Every step has its own four vertices, so corners stay hard unless smoothing averages the
        // normals with the neighbouring steps. The first and last points have only one neighbour
        // and keep their own normal, even if the profile closes on itself. The tiny offset keeps
        // opposite normals from summing to zero, which cannot be normalised.
        glm::vec2 n0 = segNormal(i), n1 = n0;
        if (smooth) {
            if (i > 0) n0 = glm::normalize(n0 + segNormal(i - 1) + glm::vec2(1e-12f));
            if (i + 2 < n) n1 = glm::normalize(n1 + segNormal(i + 1) + glm::vec2(1e-12f));
        }
        float step = glm::length(profile[i + 1] - profile[i]);
        glm::vec3 p0 = uAxis * profile[i].x + vAxis * profile[i].y;
        glm::vec3 p1 = uAxis * profile[i + 1].x + vAxis * profile[i + 1].y;
        // The texture runs by distance, along the profile in u and along the sweep in v, so it is
        // not stretched on long pieces.
        uint32_t a = AddVertex(*m, start + p0, toWorld(n0), {along, 0});
        uint32_t b = AddVertex(*m, end + p0, toWorld(n0), {along, length});
        uint32_t c = AddVertex(*m, end + p1, toWorld(n1), {along + step, length});
        uint32_t d = AddVertex(*m, start + p1, toWorld(n1), {along + step, 0});
        AddQuad(*m, a, b, c, d);
        along += step;
    }
    if (capEnds && n >= 3) {
        glm::vec3 dir = end - start;
        float l = glm::length(dir);
        glm::vec3 axis = l > 0.0f ? dir / l : glm::vec3(0, 0, 1);
        for (int e = 0; e < 2; ++e) {
            glm::vec3 origin = e == 0 ? start : end;
            glm::vec3 nrm = e == 0 ? -axis : axis;
            uint32_t first = static_cast<uint32_t>(m->positions.size());
            for (const auto& p : profile) AddVertex(*m, origin + uAxis * p.x + vAxis * p.y, nrm, p);
            // A fan from the first profile point, which fills the outline properly only if that
            // point sees all the others.
            for (uint32_t k = 1; k + 1 < n; ++k) m->indices.insert(m->indices.end(), {first, first + k, first + k + 1});
        }
    }
    m->OrientToNormals();
    return m;
}

// Outlines the cross-section counterclockwise, as ExtrudeProfile expects: along the bottom, round
// the nose, back along the top and down to the start. The first point is repeated at the end so
// that the back gets a face too.
std::vector<glm::vec2> Mesh::RoundedCushionProfile(float height, float depth, float noseRadius, int noseSegments) {
    noseSegments = std::max(noseSegments, 1);
    // At most half the smaller side, so the nose circle fits within both height and depth.
    noseRadius = std::clamp(noseRadius, 0.0f, std::min(height, depth) * 0.5f);
    std::vector<glm::vec2> p;
    p.push_back({0.0f, 0.0f});
    p.push_back({std::max(0.0f, depth - 2.0f * noseRadius), 0.0f});
    glm::vec2 centre(depth - noseRadius, height - noseRadius);
    // The arc runs from 60 degrees below the nose to the top; the nose tip (angle 0), where a ball
    // touches, is always a vertex.
    const int below = std::max(1, noseSegments * 2 / 5), above = std::max(1, noseSegments - below);
    auto arc = [&](float a) { p.push_back(centre + noseRadius * glm::vec2(std::cos(a), std::sin(a))); };
    // With 5 segments, 2 go below and 3 above: this loop gives -60 and -30 degrees, the next 0,
    // 30, 60 and 90. Stopping short of 0 avoids a double vertex at the tip.
    for (int i = 0; i < below; ++i)
        arc(-glm::pi<float>() / 3.0f * (1.0f - static_cast<float>(i) / static_cast<float>(below)));
    for (int i = 0; i <= above; ++i) arc(glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(above));
    p.push_back({0.0f, height});
    p.push_back({0.0f, 0.0f});
    return p;
}

}  // namespace Korvu::Engine

namespace Korvu::Engine {

// Splits triangles at the middle of their longest edge until no edge is longer than maxEdge. New
// vertices are only appended, so the original indices stay valid, but the triangles come out in a
// different order.
std::shared_ptr<Mesh> Mesh::Refined(float maxEdge) const {
    auto out = std::make_shared<Mesh>();
    out->name = name;
    out->positions = positions;
    out->normals = normals;
    out->uvs = uvs;
    // Written this way round so that NaN, like zero or a negative limit, returns a plain copy
    // instead of splitting without end.
    if (!(maxEdge > 0.0f)) {
        out->indices = indices;
        return out;
    }
    const bool hasUv = uvs.size() == positions.size();
    const bool hasNormal = normals.size() == positions.size();
    // Midpoints shared by both triangles of an edge, so the split mesh stays closed.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
    auto midpoint = [&](uint32_t a, uint32_t b) {
        // Neighbouring triangles run along their common edge in opposite directions; sorting the
        // ends gives both the same key.
        const auto key = std::minmax(a, b);
        auto it = midpoints.find(key);
        if (it != midpoints.end()) return it->second;
        const uint32_t m = static_cast<uint32_t>(out->positions.size());
        out->positions.push_back((out->positions[a] + out->positions[b]) * 0.5f);
        if (hasNormal) {
            const glm::vec3 n = out->normals[a] + out->normals[b];
            // Opposite normals cancel out, so the midpoint takes that of one end.
            out->normals.push_back(glm::length(n) > 1e-9f ? glm::normalize(n) : out->normals[a]);
        }
        if (hasUv) out->uvs.push_back((out->uvs[a] + out->uvs[b]) * 0.5f);
        midpoints.emplace(key, m);
        return m;
    };
    std::vector<std::array<uint32_t, 3>> work;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) work.push_back({indices[t], indices[t + 1], indices[t + 2]});
    const float limit2 = maxEdge * maxEdge;
    while (!work.empty()) {
        const std::array<uint32_t, 3> tri = work.back();
        work.pop_back();
        int longest = -1;
        // Lengths are compared squared, and only edges strictly above the limit count. With
        // maxEdge 1, an edge of length 4 is halved to 2 and then to 1, where it stops.
        float best = limit2;
        for (int e = 0; e < 3; ++e) {
            const glm::vec3 d = out->positions[tri[(e + 1) % 3]] - out->positions[tri[e]];
            const float l2 = glm::dot(d, d);
            if (l2 > best) {
                best = l2;
                longest = e;
            }
        }
        if (longest < 0) {
            out->indices.insert(out->indices.end(), tri.begin(), tri.end());
            continue;
        }
        const uint32_t a = tri[longest], b = tri[(longest + 1) % 3], c = tri[(longest + 2) % 3];
        const uint32_t m = midpoint(a, b);
        // Both halves keep the winding of the parent, so no reorienting is needed afterwards. They
        // go back on the stack because their other edges may still be too long.
        work.push_back({a, m, c});
        work.push_back({m, b, c});
    }
    return out;
}

}  // namespace Korvu::Engine
