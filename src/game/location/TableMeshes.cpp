/*
 * Turns a table's plan in millimetres into eight meshes in scene units, with the cloth at y = 0
 * and heights measured from it. Build makes them block by block: six are collected in a Builder,
 * where each vertex carries its own normal and the triangles' winding is left to OrientToNormals
 * in Finish; the nets and the body are appended from ready solids. The parts fit together because
 * they share the plan's lines and the height constants below, so a change to one of those moves
 * several meshes at once.
 */
#include "game/location/TableMeshes.h"
#include "physics/WorldScale.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace Korvu::Game::Location {

using Engine::Mesh;

namespace {

// Helpers differ in their units: AddBox and Hemisphere take values already multiplied by S, while
// AddTurned, AddLeg and the Builder's Polygon and Wall take millimetres and scale inside.
constexpr float S = GameCore::Physics::KORVU_WORLD_SCALE;
// The rail's inner wall, the hole floors, the rims' inner wall and the nets all take their lower
// level from this; they must agree or gaps open in the pockets.
constexpr float kPitDepth = 70.0f;
constexpr float kRailBottom = -95.0f;
constexpr float kBevel = 10.0f;
constexpr float kRimWidth = 32.0f;
constexpr float kRimRaise = 2.5f;
// Only the starting inset from the table's outer edge; Build pulls the apron further in where a
// net needs the room.
constexpr float kApronInset = 140.0f;
constexpr float kApronBottom = -270.0f;

glm::vec3 At(const glm::vec2& p, float y) { return glm::vec3(p.x, y, p.y) * S; }

// Unit normal to the left of travel with x right and z up: travel (0, -1) gives (1, 0). Zero for a
// step too short to have a direction.
glm::vec2 Left(const glm::vec2& d) {
    const float l = glm::length(d);
    return l > 1e-6f ? glm::vec2(-d.y, d.x) / l : glm::vec2(0.0f);
}

class Builder {
public:
    explicit Builder(std::string name) : m_mesh(std::make_shared<Mesh>()) { m_mesh->name = std::move(name); }
    // Normalises the normal, so callers may pass plain sums; a zero one becomes straight up. The
    // index returned counts within this mesh only.
    uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        m_mesh->positions.push_back(p);
        m_mesh->normals.push_back(glm::length(n) > 1e-9f ? glm::normalize(n) : glm::vec3(0, 1, 0));
        m_mesh->uvs.push_back(uv);
        return static_cast<uint32_t>(m_mesh->positions.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { m_mesh->indices.insert(m_mesh->indices.end(), {a, b, c}); }
    // Corners must go round the quad in order, since it is split along the diagonal from a to c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // A flat polygon at height y (mm) facing `up` (+1 or -1); u runs along z, or along x when
    // `uAlongX`.
    void Polygon(const std::vector<glm::vec2>& poly, float y, float up, bool uAlongX = false) {
        const uint32_t base = static_cast<uint32_t>(m_mesh->positions.size());
        for (const glm::vec2& p : poly)
            Vertex(At(p, y), glm::vec3(0, up, 0), (uAlongX ? p : glm::vec2(p.y, p.x)) * S);
        // Triangulate gives indices into the polygon alone, so they are shifted by the vertices
        // already in the mesh.
        const std::vector<uint32_t> tris = Triangulate(poly);
        for (size_t i = 0; i + 2 < tris.size(); i += 3) Tri(base + tris[i], base + tris[i + 1], base + tris[i + 2]);
    }
    // A vertical band along `line` from y0 to y1 (mm); `side` picks the normal: +1 left of travel,
    // -1 right. Corners sharper than about 35 degrees get their own normals.
    void Wall(const std::vector<glm::vec2>& line, bool closed, float y0, float y1, float side) {
        const size_t n = line.size();
        if (n < 2) return;
        const size_t edges = closed ? n : n - 1;
        float along = 0.0f;
        for (size_t e = 0; e < edges; ++e) {
            // Every edge gets its own four vertices, which lets two edges meeting at a sharp
            // corner keep different normals there.
            const glm::vec2 a = line[e], b = line[(e + 1) % n];
            auto normalAt = [&](size_t i, const glm::vec2& own) {
                const bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
                glm::vec2 sum = own;
                if (hasPrev && hasNext) {
                    const glm::vec2 prev = Left(line[i] - line[(i + n - 1) % n]) * side;
                    const glm::vec2 next = Left(line[(i + 1) % n] - line[i]) * side;
                    // The cosine of 35 degrees is about 0.82. On a gentler bend both edges arrive
                    // at the same sum for the shared point, so the shading runs on smoothly; the
                    // open ends of a line keep the edge's own normal. The sum is normalised in
                    // Vertex.
                    if (glm::dot(prev, next) > 0.82f) sum = prev + next;
                }
                return glm::vec3(sum.x, 0.0f, sum.y);
            };
            const glm::vec2 own = Left(b - a) * side;
            const float len = glm::length(b - a) * S;
            const glm::vec3 na = normalAt(e, own), nb = normalAt((e + 1) % n, own);
            const uint32_t v0 = Vertex(At(a, y0), na, {along, y0 * S});
            const uint32_t v1 = Vertex(At(b, y0), nb, {along + len, y0 * S});
            const uint32_t v2 = Vertex(At(b, y1), nb, {along + len, y1 * S});
            const uint32_t v3 = Vertex(At(a, y1), na, {along, y1 * S});
            Quad(v0, v1, v2, v3);
            along += len;
        }
    }
    std::shared_ptr<Mesh> Finish() {
        m_mesh->OrientToNormals();
        return m_mesh;
    }
    Mesh& mesh() { return *m_mesh; }

private:
    std::shared_ptr<Mesh> m_mesh;
};

struct ProfilePoint {
    glm::vec2 p;  // (u toward the field, v up), mm
    glm::vec2 n;
};

// Cushion cross-section: the undercut face, the round nose whose tip (u = depth) is the ball's
// contact line, and the flat top back to the rail.
std::vector<ProfilePoint> CushionProfile(float depth, float height) {
    // With height 40 and depth 50 the radius is 9 and the centre (41, 31), so the nose tip lies at
    // (50, 31). Below a height of 30 the radius shrinks with it, which keeps the arc inside the
    // section.
    const float r = std::min(9.0f, height * 0.3f);
    const glm::vec2 c(depth - r, height - r);
    std::vector<ProfilePoint> out;
    const glm::vec2 bottom(depth - 4.0f, 0.0f);
    const float a0 = glm::radians(-75.0f);
    const glm::vec2 arcStart = c + r * glm::vec2(std::cos(a0), std::sin(a0));
    const glm::vec2 face = arcStart - bottom;
    const glm::vec2 faceNormal = glm::normalize(glm::vec2(face.y, -face.x));
    out.push_back({bottom, faceNormal});
    // This point comes again as the first of the arc, there with the arc's normal: the pair makes
    // a crease between the flat face and the round nose. AddCushion relies on the two positions
    // being exactly equal to skip the empty strip.
    out.push_back({arcStart, faceNormal});
    const float angles[] = {-75, -60, -45, -30, -15, 0, 22.5f, 45, 67.5f, 90};
    for (float deg : angles) {
        const float a = glm::radians(deg);
        const glm::vec2 dir(std::cos(a), std::sin(a));
        // The crown of the nose leans toward the field, facing the lamps over it: a lit line.
        out.push_back({c + r * dir, deg == 90.0f ? glm::normalize(glm::vec2(0.6f, 1.0f)) : dir});
    }
    // The top's normal leans back toward the rail: the cloth over the cushion reads as a slope,
    // lit along the nose and darker at the rail.
    out.push_back({glm::vec2(0.0f, height), glm::normalize(glm::vec2(-0.6f, 1.0f))});
    return out;
}

// Sweeps the profile along the chain: one row of profile points per chain point, neighbouring rows
// joined by quads, then a cap on both ends. The chain needs at least two distinct points, as the
// caps take their direction from its first and last steps.
void AddCushion(Builder& b, const CushionChain& chain, float depth, float height) {
    const std::vector<ProfilePoint> profile = CushionProfile(depth, height);
    const size_t m = chain.points.size(), k = profile.size();
    std::vector<float> along(m, 0.0f);
    for (size_t i = 1; i < m; ++i) along[i] = along[i - 1] + glm::length(chain.points[i] - chain.points[i - 1]) * S;
    std::vector<float> across(k, 0.0f);
    for (size_t j = 1; j < k; ++j) across[j] = across[j - 1] + glm::length(profile[j].p - profile[j - 1].p) * S;
    // The nose keeps its shape; the flat top stretches or shrinks to reach the back line.
    constexpr float nose = 15.0f;
    auto place = [&](size_t i, const glm::vec2& q) {
        // Here u is the distance back from the nose line, so the tip has u = 0 and the foot of the
        // cushion's back has u = depth.
        const float back = chain.depths[i], u = depth - q.x;
        // Where the cushion is thinner than the nose, points are clamped to the back line; at
        // depth zero the whole section folds onto the nose line.
        float offset = std::min(u, back);
        // Maps the range from 15 to depth onto 15 to back. With depth 50 and back 30, u = 50 lands
        // at 30 and u = 32.5 at 22.5. The rounding is at most 9 deep, so it lies wholly in the
        // part that is left alone.
        if (back >= nose && u > nose) offset = nose + (back - nose) * (u - nose) / std::max(depth - nose, 1e-3f);
        return At(chain.points[i] + chain.railNormals[i] * offset, q.y);
    };
    std::vector<uint32_t> grid(m * k);
    for (size_t i = 0; i < m; ++i) {
        const glm::vec2 rn = chain.railNormals[i];
        for (size_t j = 0; j < k; ++j) {
            // The rail normal points away from the field while the profile's first axis points
            // toward it, hence the minus signs.
            const glm::vec3 n(-rn.x * profile[j].n.x, profile[j].n.y, -rn.y * profile[j].n.x);
            grid[i * k + j] = b.Vertex(place(i, profile[j].p), n, {along[i], across[j]});
        }
    }
    for (size_t i = 0; i + 1 < m; ++i)
        for (size_t j = 0; j + 1 < k; ++j) {
            if (profile[j].p == profile[j + 1].p) continue;
            b.Quad(grid[i * k + j], grid[(i + 1) * k + j], grid[(i + 1) * k + j + 1], grid[i * k + j + 1]);
        }
    // Closed ends inside the pockets.
    for (int end = 0; end < 2; ++end) {
        const size_t i = end == 0 ? 0 : m - 1;
        const glm::vec2 t = end == 0 ? chain.points[0] - chain.points[1] : chain.points[m - 1] - chain.points[m - 2];
        const glm::vec3 n = glm::normalize(glm::vec3(t.x, 0.0f, t.y));
        // Each cap is a fan round a point inside the section. It goes through the same place() as
        // the body, so its edge follows the swept end even where the cushion is squeezed thin.
        const uint32_t centre = b.Vertex(place(i, {depth * 0.45f, height * 0.45f}), n, {0, 0});
        std::vector<glm::vec2> ring;
        for (const ProfilePoint& q : profile)
            if (ring.empty() || ring.back() != q.p) ring.push_back(q.p);
        // The profile stops at the top of the back; the back's foot is added and the first point
        // repeated to close the ring.
        ring.push_back({0.0f, 0.0f});
        ring.push_back(ring.front());
        for (size_t j = 0; j + 1 < ring.size(); ++j) {
            const uint32_t a = b.Vertex(place(i, ring[j]), n, ring[j] * S);
            const uint32_t c = b.Vertex(place(i, ring[j + 1]), n, ring[j + 1] * S);
            b.Tri(centre, a, c);
        }
    }
}

struct RailBoard {
    std::vector<glm::vec2> outline;
    bool acrossTable = false;  // an end rail: its grain runs along x
};

// The rail top as four boards mitred at the corners, between the closed inner edge `inner` and
// the rectangle of half size `outer`: each mitre runs from an outer corner toward the field's
// corner `field` (signs per corner) to where it first meets the inner edge.
std::vector<RailBoard> RailBoards(const std::vector<glm::vec2>& inner, const glm::vec2& field, const glm::vec2& outer) {
    struct Mitre {
        size_t edge = 0;
        float along = 0.0f;  // on that edge, 0..1
        glm::vec2 at{0.0f}, corner{0.0f};
    };
    const size_t n = inner.size();
    std::vector<Mitre> mitres;
    for (const glm::vec2 sign : {glm::vec2(1, 1), glm::vec2(1, -1), glm::vec2(-1, -1), glm::vec2(-1, 1)}) {
        const glm::vec2 o = outer * sign, d = field * sign - o;
        Mitre best;
        // Above the valid range of 0 to 1, so it also marks that nothing has been hit yet.
        float bestT = 2.0f;
        for (size_t e = 0; e < n; ++e) {
            const glm::vec2 a = inner[e], ab = inner[(e + 1) % n] - a;
            const float den = d.x * ab.y - d.y * ab.x;
            if (std::abs(den) < 1e-9f) continue;
            const glm::vec2 ao = a - o;
            // Solves o + d * t = a + ab * u by cross products: t runs from the outer corner to the
            // field's corner, u along the inner edge.
            const float t = (ao.x * ab.y - ao.y * ab.x) / den, u = (ao.x * d.y - ao.y * d.x) / den;
            // Leaving out u = 1 gives a hit on a vertex to the edge that starts there, not to
            // both. The smallest t is the crossing nearest the outer corner.
            if (t >= 0.0f && t <= 1.0f && u >= 0.0f && u < 1.0f && t < bestT) {
                bestT = t;
                best = {e, u, o + d * t, o};
            }
        }
        if (bestT > 1.0f) return {};
        mitres.push_back(best);
    }
    // Puts the mitres in the order the inner edge meets them, so that each and the next, the last
    // wrapping to the first, bound one board.
    std::sort(mitres.begin(), mitres.end(),
              [](const Mitre& a, const Mitre& b) { return a.edge != b.edge ? a.edge < b.edge : a.along < b.along; });
    std::vector<RailBoard> boards;
    for (size_t k = 0; k < mitres.size(); ++k) {
        const Mitre &from = mitres[k], &to = mitres[(k + 1) % mitres.size()];
        RailBoard board;
        // Drops a point that repeats the one before, as happens when a mitre meets the inner edge
        // at a vertex.
        auto add = [&](const glm::vec2& p) {
            if (board.outline.empty() || glm::length(board.outline.back() - p) > 1e-3f) board.outline.push_back(p);
        };
        add(from.at);
        // Edge e starts at vertex e, so from a mitre on edge 3 to one on edge 7 the vertices 4, 5,
        // 6 and 7 are added. The modulo carries the walk past the polygon's end.
        for (size_t i = (from.edge + 1) % n;; i = (i + 1) % n) {
            add(inner[i]);
            if (i == to.edge) break;
        }
        add(to.at);
        add(to.corner);
        add(from.corner);
        // Exact comparison holds, since both corners come from the same half size and differ only
        // in sign.
        board.acrossTable = from.corner.y == to.corner.y;
        boards.push_back(std::move(board));
    }
    return boards;
}

// Four sides, each a sloped bevel and an upright face below it. The two have separate vertices
// along their common edge, so it stays crisp. `half` is the outer size; the bevel's upper edge
// lies kBevel further in, just where Build ends the rail boards.
void AddRailEdge(Builder& b, const glm::vec2& half, float top) {
    const glm::vec2 corners[] = {{half.x, half.y}, {half.x, -half.y}, {-half.x, -half.y}, {-half.x, half.y}};
    float along = 0.0f;
    for (int side = 0; side < 4; ++side) {
        const glm::vec2 a = corners[side], c = corners[(side + 1) % 4];
        const glm::vec2 out = Left(c - a);  // corners run clockwise: outward is on the left
        auto inset = [&](const glm::vec2& p) {
            return glm::vec2(p.x - (p.x > 0 ? kBevel : -kBevel), p.y - (p.y > 0 ? kBevel : -kBevel));
        };
        const glm::vec3 bevelN = glm::normalize(glm::vec3(out.x, 1.0f, out.y));
        const glm::vec3 faceN(out.x, 0.0f, out.y);
        const float len = glm::length(c - a) * S;
        uint32_t v0 = b.Vertex(At(inset(a), top), bevelN, {along, 0.0f});
        uint32_t v1 = b.Vertex(At(inset(c), top), bevelN, {along + len, 0.0f});
        uint32_t v2 = b.Vertex(At(c, top - kBevel), bevelN, {along + len, 0.015f});
        uint32_t v3 = b.Vertex(At(a, top - kBevel), bevelN, {along, 0.015f});
        b.Quad(v0, v1, v2, v3);
        v0 = b.Vertex(At(a, top - kBevel), faceN, {along, 0.015f});
        v1 = b.Vertex(At(c, top - kBevel), faceN, {along + len, 0.015f});
        v2 = b.Vertex(At(c, kRailBottom), faceN, {along + len, (top - kRailBottom) * S});
        v3 = b.Vertex(At(a, kRailBottom), faceN, {along, (top - kRailBottom) * S});
        b.Quad(v0, v1, v2, v3);
        along += len;
    }
    // Underside, seen from a low camera.
    std::vector<glm::vec2> under(std::begin(corners), std::end(corners));
    b.Polygon(under, kRailBottom, -1.0f);
}

void AddBox(Mesh& m, const glm::vec3& centre, const glm::vec3& size) {
    m.Append(*Mesh::Box(size), glm::translate(glm::mat4(1.0f), centre));
}

// `y` is the bottom of the piece, and the shift by half of `h` puts its middle in place.
void AddTurned(Mesh& m, const glm::vec2& at, float y, float r0, float r1, float h) {
    m.Append(*Mesh::Cylinder(r0 * S, r1 * S, h * S, 28, true),
             glm::translate(glm::mat4(1.0f), glm::vec3(at.x * S, (y + h * 0.5f) * S, at.y * S)));
}

// Stacks the pieces upward from the floor, `y` being the top of what is built so far. Only the
// shaft adapts to the height: from -800 to -270 the feet take 190, the shaft 275 and the collar
// 40, leaving 25 for the square block. Short legs keep a shaft of 20 and a block of at least 5.
void AddLeg(Mesh& m, const glm::vec2& at, float floor, float top) {
    float y = floor;
    AddTurned(m, at, y, 78, 74, 30), y += 30;
    AddTurned(m, at, y, 66, 92, 70), y += 70;
    AddTurned(m, at, y, 92, 58, 90), y += 90;
    const float collar = 40.0f;
    const float shaft = std::max(20.0f, top - y - collar - 25.0f);
    AddTurned(m, at, y, 58, 46, shaft), y += shaft;
    AddTurned(m, at, y, 52, 72, collar), y += collar;
    AddBox(m, glm::vec3(at.x, (y + top) * 0.5f, at.y) * S, glm::vec3(150.0f, std::max(top - y, 5.0f), 150.0f) * S);
}

constexpr float kNetClearance = 20.0f;  // between a net and the apron, past its moulding

// Used both to make the nets and to keep the apron clear of them.
float NetRadius(const PocketMouth& m) { return m.corner ? 72.0f : 68.0f; }

// An open bowl with its rim at y = 0 and its lowest point at -depth.
std::shared_ptr<Mesh> Hemisphere(float radius, float depth, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    for (int r = 0; r <= rings; ++r) {
        const float phi = glm::half_pi<float>() * static_cast<float>(r) / rings;  // 0 at the rim
        // The last column repeats the first in place but not in u, which lets the texture close
        // round the seam without running backwards.
        for (int s = 0; s <= segments; ++s) {
            const float th = glm::two_pi<float>() * static_cast<float>(s) / segments;
            const glm::vec3 unit(std::cos(phi) * std::cos(th), -std::sin(phi), std::cos(phi) * std::sin(th));
            m->positions.push_back({unit.x * radius, unit.y * depth, unit.z * radius});
            // Dividing by the radii gives the true normal of a squashed sphere; the unit direction
            // would only fit when depth equals radius.
            m->normals.push_back(glm::normalize(glm::vec3(unit.x / radius, unit.y / depth, unit.z / radius)));
            m->uvs.push_back({static_cast<float>(s) / segments * 6.0f, static_cast<float>(r) / rings * 2.0f});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = r * row + s, b = a + 1, c = a + row + 1, d = a + row;
            m->indices.insert(m->indices.end(), {a, b, c, a, c, d});
        }
    m->OrientToNormals();
    // The inside too: the far side of a net shows through its holes.
    Mesh inside = *m;
    for (glm::vec3& n : inside.normals) n = -n;
    inside.OrientToNormals();
    m->Append(inside);
    return m;
}

}  // namespace

TableMeshes TableMeshes::Build(const TableGeometry& g, int legPairs) {
    TableMeshes t;
    const float H = g.borderHeight, hw = g.halfWidth, hl = g.halfLength, b = g.board, d = g.cushionDepth;
    t.railTopY = H * S;
    // The plan's height runs from the floor to the rail top, so the part above the cloth is taken
    // off: 850 with a border of 40 puts the floor 810 below the cloth.
    t.floorY = -(g.height - H) * S;

    {  // cloth: the field and a hair more, so no seam shows under the cushion noses
        Builder c("Cloth");
        // The cushion's foot stands 4 mm behind the nose line, so the cloth reaches 2 mm beyond
        // it.
        const float e = 6.0f;
        c.Polygon({{-hw - e, -hl - e}, {-hw - e, hl + e}, {hw + e, hl + e}, {hw + e, -hl - e}}, 0.0f, 1.0f);
        t.cloth = c.Finish();
    }
    {
        Builder c("Cushions");
        for (const CushionChain& chain : g.cushions) AddCushion(c, chain, d, H);
        t.cushions = c.Finish();
    }
    {
        Builder r("Rails");
        const glm::vec2 outer(hw + b, hl + b);
        // The boards stop short by the bevel, whose slope AddRailEdge adds from here out to the
        // full size.
        const glm::vec2 top = outer - glm::vec2(kBevel);
        for (const RailBoard& board : RailBoards(g.railInner, {hw, hl}, top))
            r.Polygon(board.outline, H, 1.0f, board.acrossTable);
        // The inner edge runs clockwise, so its right side, -1, faces the table.
        r.Wall(g.railInner, true, -kPitDepth, H, -1.0f);
        AddRailEdge(r, outer, H);
        t.rails = r.Finish();
    }
    {  // sight marks: eighths of the length along the long rails, quarters across the ends
        Builder s("Sights");
        // The distance from the nose line to the middle of the bare rail, between the cushion's
        // back and the outer edge.
        const float mid = d + (b - d) * 0.5f;
        auto diamond = [&](const glm::vec2& c, const glm::vec2& along) {
            const glm::vec2 across(-along.y, along.x);
            // Raised a little so that the marks do not flicker against the rail top they lie on.
            s.Polygon({c + along * 11.0f, c + across * 5.5f, c - along * 11.0f, c - across * 5.5f}, H + 0.4f, 1.0f);
        };
        for (float sx : {-1.0f, 1.0f})
            for (int k = -3; k <= 3; ++k)
                if (k != 0) diamond({sx * (hw + mid), k * hl / 4.0f}, {0.0f, 1.0f});
        for (float sz : {-1.0f, 1.0f})
            for (int k = -1; k <= 1; ++k) diamond({k * hw / 2.0f, sz * (hl + mid)}, {1.0f, 0.0f});
        t.sights = s.Finish();
    }
    {
        Builder h("PocketHoles");
        for (const PocketMouth& m : g.pockets) {
            std::vector<glm::vec2> poly{m.fieldPoint};
            poly.insert(poly.end(), m.outline.begin(), m.outline.end());
            h.Polygon(poly, -kPitDepth, 1.0f);
            // Clockwise outlines have their inside on the right, others on the left; reading it
            // from the area makes the walls face inward for either winding.
            const float side = SignedArea2(poly) < 0.0f ? -1.0f : 1.0f;  // toward the inside
            h.Wall(poly, true, -kPitDepth, 0.0f, side);
        }
        t.holes = h.Finish();
    }
    {
        Builder r("PocketRims");
        for (const PocketMouth& m : g.pockets) {
            const std::vector<glm::vec2>& line = m.rimLine;
            const size_t n = line.size();
            std::vector<glm::vec2> outerLine(n), outward(n);
            for (size_t i = 0; i < n; ++i) {
                // The line is open, so its first and last points have a normal from one side only;
                // the missing one stays zero and drops out of the sum.
                const glm::vec2 prev = i > 0 ? Left(line[i] - line[i - 1]) : glm::vec2(0.0f);
                const glm::vec2 next = i + 1 < n ? Left(line[i + 1] - line[i]) : glm::vec2(0.0f);
                glm::vec2 nrm = prev + next;
                nrm = glm::length(nrm) > 1e-6f ? glm::normalize(nrm) : (i > 0 ? prev : next);
                // Lengthens the offset at a bend so the band keeps its width: at a right angle the
                // dot is 0.71 and 32 becomes about 45. The floor of 0.5 limits a sharp corner to
                // twice the width.
                const float scale = 1.0f / std::max(glm::dot(nrm, i > 0 ? prev : next), 0.5f);
                outerLine[i] = line[i] + nrm * kRimWidth * scale;
                outward[i] = nrm;
            }
            // The leather is rolled over the hole's edge: its normals lean into the hole on the
            // inside and away from it on the outside, so the lamps draw a highlight round the ring.
            auto rolled = [&](size_t i, float lean) { return glm::vec3(outward[i].x * lean, 1.0f, outward[i].y * lean); };
            const float top = H + kRimRaise;
            float along = 0.0f;
            for (size_t i = 0; i + 1 < n; ++i) {
                const float len = glm::length(line[i + 1] - line[i]) * S;
                const uint32_t a = r.Vertex(At(line[i], top), rolled(i, -1.2f), {along, 0});
                const uint32_t bb = r.Vertex(At(line[i + 1], top), rolled(i + 1, -1.2f), {along + len, 0});
                const uint32_t c = r.Vertex(At(outerLine[i + 1], top), rolled(i + 1, 0.9f), {along + len, kRimWidth * S});
                const uint32_t e = r.Vertex(At(outerLine[i], top), rolled(i, 0.9f), {along, kRimWidth * S});
                r.Quad(a, bb, c, e);
                along += len;
            }
            // Left of the line is away from the hole, so this wall faces right, into it, and the
            // outer one faces left.
            r.Wall(line, false, -kPitDepth, top, -1.0f);
            // Starts 1 mm inside the rail, leaving no slit under the leather.
            r.Wall(outerLine, false, H - 1.0f, top, 1.0f);
        }
        t.rims = r.Finish();
    }
    {
        auto nets = std::make_shared<Mesh>();
        nets->name = "Nets";
        for (const PocketMouth& m : g.pockets) {
            nets->Append(*Hemisphere(NetRadius(m) * S, 120.0f * S, 20, 6),
                         glm::translate(glm::mat4(1.0f), At(m.centre, -kPitDepth + 2.0f)));
        }
        t.nets = nets;
    }
    {
        auto body = std::make_shared<Mesh>();
        body->name = "TableBody";
        // The apron stays inside the nets hanging under the pockets, so none pokes through it.
        glm::vec2 apron(hw + b - kApronInset, hl + b - kApronInset);
        for (const PocketMouth& m : g.pockets) {
            const float clear = NetRadius(m) + kNetClearance;
            // A corner net of radius 72 with 20 of clearance and its centre at x = 700 holds the
            // apron to 608. The test keeps a pocket near the middle line from giving a negative
            // size.
            if (std::abs(m.centre.x) > clear) apron.x = std::min(apron.x, std::abs(m.centre.x) - clear);
            // Side pockets lie near z = 0 and limit only the width.
            if (m.corner) apron.y = std::min(apron.y, std::abs(m.centre.y) - clear);
        }
        const float apronH = kRailBottom - kApronBottom;
        AddBox(*body, glm::vec3(0.0f, (kRailBottom + kApronBottom) * 0.5f, 0.0f) * S,
               glm::vec3(apron.x * 2.0f, apronH, apron.y * 2.0f) * S);
        // A moulding under the rail.
        AddBox(*body, glm::vec3(0.0f, kRailBottom - 12.0f, 0.0f) * S,
               glm::vec3(apron.x * 2.0f + 30.0f, 24.0f, apron.y * 2.0f + 30.0f) * S);
        const float floor = t.floorY / S;
        const glm::vec2 legAt(apron.x - 60.0f, apron.y - 60.0f);
        // Two pairs at least, because the spacing divides by pairs - 1. Three pairs stand at
        // -legAt.y, 0 and legAt.y.
        const int pairs = std::max(legPairs, 2);
        for (int k = 0; k < pairs; ++k) {
            const float z = -legAt.y + 2.0f * legAt.y * static_cast<float>(k) / static_cast<float>(pairs - 1);
            for (float sx : {-1.0f, 1.0f}) AddLeg(*body, {sx * legAt.x, z}, floor, kApronBottom);
        }
        t.body = body;
    }
    return t;
}

}  // namespace Korvu::Game::Location
