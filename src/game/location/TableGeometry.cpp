/*
 * Turns a table's outline polygon into the plan shapes of its cushions, pocket mouths and inner
 * rail edge, and cuts polygons into triangles. The outline is cleaned, wound clockwise and split
 * at its six pocket backs into six nose lines. Each line becomes a cushion with a throat at either
 * end wherever it crosses the back line. Pockets are then built from neighbouring lines and
 * throats, so pockets[k] lies between cushions[k] and the next cushion, wrapping after the sixth.
 * The rail edge is joined last because it needs both.
 */
#include "game/location/TableGeometry.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "physics/TableBase.h"

namespace Korvu::Game::Location {

namespace {

constexpr float kOnEdge = 6.0f;  // mm: a nose point this close outside the field's edge still runs along it
constexpr float kCushionDepth = 50.0f;  // mm: the rubber and its cloth, nose to back
constexpr float kPocketBulge = 0.3f;    // the back of a pocket's hole bows out by this much of its width
// Steps across the bulge: only the points between the ends are added, so 7 gives six of them.
constexpr int kBulgePoints = 7;

// The z of the 3D cross product: positive when b lies counter-clockwise of a, with x to the right
// and y up.
float Cross(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

// On a clockwise outline this points out of the field, towards the rail. Coincident points have no
// direction and give zero, which callers can add without harm.
glm::vec2 LeftNormal(const glm::vec2& from, const glm::vec2& to) {
    const glm::vec2 d = to - from;
    const float l = glm::length(d);
    return l > 1e-6f ? glm::vec2(-d.y, d.x) / l : glm::vec2(0.0f);
}

}  // namespace

// Needs the three arrays to be equally long; FromOutline keeps them so by pushing to all of them
// together.
std::vector<glm::vec2> CushionChain::backLine() const {
    std::vector<glm::vec2> out;
    for (size_t i = 0; i < points.size(); ++i) out.push_back(points[i] + railNormals[i] * depths[i]);
    return out;
}

// Twice the area, positive for a counter-clockwise polygon; an empty one gives 0.
float SignedArea2(const std::vector<glm::vec2>& p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) a += Cross(p[i], p[(i + 1) % p.size()]);
    return a;
}

// Ear clipping: cuts off one convex corner at a time until three are left. Either winding is
// accepted, and the triangles keep the polygon's own. Each pass removes one index, by the fallback
// if need be, so the loop ends even on a degenerate outline.
std::vector<uint32_t> Triangulate(const std::vector<glm::vec2>& poly) {
    std::vector<uint32_t> out;
    if (poly.size() < 3) return out;
    // Multiplying by this sign makes a convex corner turn positive whichever way the polygon is
    // wound.
    const float s = SignedArea2(poly) >= 0.0f ? 1.0f : -1.0f;
    std::vector<uint32_t> idx(poly.size());
    for (uint32_t i = 0; i < idx.size(); ++i) idx[i] = i;
    auto turn = [&](uint32_t a, uint32_t b, uint32_t c) { return Cross(poly[b] - poly[a], poly[c] - poly[b]) * s; };
    auto inside = [&](const glm::vec2& p, uint32_t a, uint32_t b, uint32_t c) {
        // The slight slack counts points on a triangle's border as inside, so a vertex on the cut
        // also blocks the ear.
        const float e = -1e-7f;
        return Cross(poly[b] - poly[a], p - poly[a]) * s >= e && Cross(poly[c] - poly[b], p - poly[b]) * s >= e &&
               Cross(poly[a] - poly[c], p - poly[c]) * s >= e;
    };
    while (idx.size() > 3) {
        const size_t m = idx.size();
        bool clipped = false;
        for (size_t i = 0; i < m && !clipped; ++i) {
            const uint32_t a = idx[(i + m - 1) % m], b = idx[i], c = idx[(i + 1) % m];
            // Straight and inward corners cannot be ears; a straight one may become removable once
            // its neighbours have gone.
            if (turn(a, b, c) <= 1e-9f) continue;
            bool ear = true;
            for (uint32_t j : idx) {
                if (j == a || j == b || j == c) continue;
                // Where the polygon touches itself, a second vertex sits exactly on a corner. The
                // border slack would count it as inside and refuse the ear.
                if (poly[j] == poly[a] || poly[j] == poly[b] || poly[j] == poly[c]) continue;
                if (inside(poly[j], a, b, c)) {
                    ear = false;
                    break;
                }
            }
            if (!ear) continue;
            out.insert(out.end(), {a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) {
            // Only straight or folded corners left: drop the flattest one.
            size_t best = 0;
            float bestTurn = 1e30f;
            for (size_t i = 0; i < m; ++i) {
                const float t = std::fabs(turn(idx[(i + m - 1) % m], idx[i], idx[(i + 1) % m]));
                if (t < bestTurn) bestTurn = t, best = i;
            }
            const uint32_t a = idx[(best + m - 1) % m], b = idx[best], c = idx[(best + 1) % m];
            // A corner that still turns the convex way gives its triangle, so its area is not
            // lost; a flat or inward one just disappears.
            if (turn(a, b, c) > 1e-9f) out.insert(out.end(), {a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(best));
        }
    }
    if (turn(idx[0], idx[1], idx[2]) > 1e-9f) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

// The board's width is what lies between the edge of the field and the outer edge of the board,
// measured across the table.
bool TableGeometry::FromTable(const GameCore::Table::TableBase& table, TableGeometry& out, std::string& error) {
    return FromOutline(table.preciseSegments(), table.halfWidth(), table.halfLength(),
                       table.boardHalfWidth() - table.halfWidth(), table.height(), table.borderHeight(), out, error);
}

bool TableGeometry::FromOutline(const std::vector<glm::vec2>& input, float hw, float hl, float board, float height,
                                float borderHeight, TableGeometry& out, std::string& error) {
    // Cleared before any check, so after a failure it holds the sizes and perhaps some cushions,
    // but no complete table.
    out = TableGeometry{};
    out.halfWidth = hw;
    out.halfLength = hl;
    out.board = board;
    out.height = height;
    out.borderHeight = borderHeight;
    // At most half the board, so that some rail is left behind the cushion: a board of 80 gets 40,
    // one of 200 the full 50.
    out.cushionDepth = std::min(kCushionDepth, board * 0.5f);

    std::vector<glm::vec2> p;
    // Near-duplicates have no reliable direction for normals. The closing point goes too if it
    // repeats the first, since the outline is treated as a ring.
    for (const glm::vec2& q : input)
        if (p.empty() || glm::length(q - p.back()) > 1e-3f) p.push_back(q);
    while (p.size() > 1 && glm::length(p.front() - p.back()) <= 1e-3f) p.pop_back();
    if (p.size() < 12 || hw <= 0.0f || hl <= 0.0f || board <= 0.0f) {
        error = "the table outline has too few points";
        return false;
    }
    // Clockwise from here on: LeftNormal then points from the nose to the rail, and the depths are
    // measured that way.
    if (SignedArea2(p) > 0.0f) std::reverse(p.begin(), p.end());
    const size_t n = p.size();

    // Points deep in a pocket, well past the field's edge, are the back of its drop.
    auto outside = [&](const glm::vec2& q) {
        // Distance from the field's rectangle, 0 inside it. A point 60 past one edge and 80 past
        // the other gives 100.
        return glm::length(glm::max(glm::abs(q) - glm::vec2(hw, hl), glm::vec2(0.0f)));
    };
    std::vector<bool> deep(n);
    for (size_t i = 0; i < n; ++i) deep[i] = outside(p[i]) > board * 0.25f;
    // Runs of two or more deep points: [first, last], in outline order.
    std::vector<std::pair<size_t, size_t>> backs;
    size_t start = 0;
    while (start < n && deep[start]) ++start;
    // The scan has to begin at a shallow point; otherwise a pocket back spanning the end of the
    // array would be counted as two runs.
    if (start == n) {
        error = "the table outline lies wholly outside the field";
        return false;
    }
    for (size_t k = 0; k < n;) {
        const size_t i = (start + k) % n;
        if (!deep[i]) {
            ++k;
            continue;
        }
        size_t len = 0;
        while (len < n && deep[(i + len) % n]) ++len;
        // A lone deep point is passed over. The last index wraps, so it can be smaller than the
        // first.
        if (len >= 2) backs.push_back({i, (i + len - 1) % n});
        k += len;
    }
    if (backs.size() != 6) {
        error = "the table outline shows " + std::to_string(backs.size()) + " pockets, expected 6";
        return false;
    }

    // Whole nose lines between the backs of the pockets.
    std::vector<std::vector<glm::vec2>> lines(6);
    // Line k runs from the last deep point of one back to the first deep point of the next, both
    // included, so the pockets can later be closed between line ends.
    for (size_t k = 0; k < 6; ++k)
        for (size_t i = backs[k].second;; i = (i + 1) % n) {
            lines[k].push_back(p[i]);
            if (i == backs[(k + 1) % 6].first) break;
        }

    const float d = out.cushionDepth;
    // Per line: the throat before the cushion, the cushion, the throat after it.
    std::vector<std::vector<glm::vec2>> throatIn(6), throatOut(6);
    for (size_t k = 0; k < 6; ++k) {
        const std::vector<glm::vec2>& line = lines[k];
        const size_t m = line.size();
        std::vector<glm::vec2> normals(m);
        for (size_t i = 0; i < m; ++i) {
            const glm::vec2 before = i > 0 ? LeftNormal(line[i - 1], line[i]) : glm::vec2(0.0f);
            const glm::vec2 after = i + 1 < m ? LeftNormal(line[i], line[i + 1]) : glm::vec2(0.0f);
            const glm::vec2 sum = before + after;
            // At a hairpin the two normals cancel out, so one of them is used alone.
            normals[i] = glm::length(sum) > 1e-6f ? glm::normalize(sum) : (i > 0 ? before : after);
        }
        // The side of the field this cushion runs along, and its straight back line.
        const glm::vec2 mid = line[m / 2];
        // The middle point is compared with both pairs of edges, and the nearer pair decides
        // whether the cushion runs along a long or a short side.
        const glm::vec2 side = std::fabs(std::fabs(mid.x) - hw) < std::fabs(std::fabs(mid.y) - hl)
                                   ? glm::vec2(mid.x < 0.0f ? -1.0f : 1.0f, 0.0f)
                                   : glm::vec2(0.0f, mid.y < 0.0f ? -1.0f : 1.0f);
        const float back = (side.x != 0.0f ? hw : hl) + d;
        auto ahead = [&](const glm::vec2& q) { return back - glm::dot(q, side); };  // > 0: before the back line
        // Grows outwards from the middle point while the line stays in front of the back line;
        // whatever lies beyond on either side is throat.
        size_t first = m / 2, last = m / 2;
        while (first > 0 && ahead(line[first - 1]) > 0.0f) --first;
        while (last + 1 < m && ahead(line[last + 1]) > 0.0f) ++last;
        if (ahead(line[m / 2]) <= 0.0f) {
            error = "a cushion of the table outline lies behind its own back line";
            return false;
        }
        CushionChain chain;
        auto add = [&](const glm::vec2& q, const glm::vec2& nrm) {
            const float along = glm::dot(nrm, side);
            // Facing the back line, the cushion reaches it; turned away (a middle pocket's jaw) it
            // keeps its own depth and runs into the cushion beside it.
            float depth = d;
            // Dividing by the slant gives the distance to the back line measured along the normal:
            // 50 ahead at 45 degrees is 50 / 0.707, about 71. The cap of twice the depth stops
            // slanted normals from making long spikes.
            if (along > 0.5f) depth = std::min(ahead(q) / along, 2.0f * d);
            else if (along > 0.05f) depth = std::min(ahead(q) / along, d);
            chain.points.push_back(q);
            chain.railNormals.push_back(nrm);
            chain.depths.push_back(std::max(depth, 0.0f));
        };
        auto crossing = [&](size_t inside, size_t outside) {
            const float a = ahead(line[inside]), b = ahead(line[outside]);
            // The first point is in front of the line (a > 0) and the second on or behind it (b <=
            // 0), so the divisor is positive. With a = 30 and b = -10, t is 0.75.
            const float t = a / (a - b);
            return std::pair{glm::mix(line[inside], line[outside], t),
                             glm::normalize(glm::mix(normals[inside], normals[outside], t))};
        };
        for (size_t i = 0; i < first; ++i) throatIn[k].push_back(line[i]);
        if (first > 0) {
            auto [q, nrm] = crossing(first, first - 1);
            add(q, nrm);
            // The crossing point ends the throat and also starts the cushion, so rail and cushion
            // meet without a gap.
            throatIn[k].push_back(q);
        }
        for (size_t i = first; i <= last; ++i) add(line[i], normals[i]);
        if (last + 1 < m) {
            auto [q, nrm] = crossing(last, last + 1);
            add(q, nrm);
            throatOut[k].push_back(q);
        }
        for (size_t i = last + 1; i < m; ++i) throatOut[k].push_back(line[i]);
        out.cushions.push_back(std::move(chain));
    }

    auto onEdge = [&](const glm::vec2& q) { return outside(q) <= kOnEdge; };
    for (size_t k = 0; k < 6; ++k) {
        const std::vector<glm::vec2>& a = lines[k];
        const std::vector<glm::vec2>& b = lines[(k + 1) % 6];
        PocketMouth mouth;
        const glm::vec2 from = a.back(), to = b.front();
        const glm::vec2 mid = (from + to) * 0.5f;
        mouth.fieldPoint = glm::clamp(mid, glm::vec2(-hw, -hl), glm::vec2(hw, hl));
        // Clamping puts the mouth's middle on the field's border. A corner pocket touches both
        // edges there, a middle pocket only one.
        mouth.corner = std::fabs(std::fabs(mouth.fieldPoint.x) - hw) < 0.5f &&
                       std::fabs(std::fabs(mouth.fieldPoint.y) - hl) < 0.5f;
        glm::vec2 away = mid - mouth.fieldPoint;
        away = glm::length(away) > 1e-6f ? glm::normalize(away) : glm::vec2(0.0f);
        std::vector<glm::vec2> bulge;
        const float h = kPocketBulge * glm::length(to - from);
        for (int i = 1; i < kBulgePoints; ++i) {
            const float t = static_cast<float>(i) / kBulgePoints;
            // A half sine wave over the straight back: nothing at the ends, greatest in the
            // middle. For a back 100 wide the height is 30.
            bulge.push_back(glm::mix(from, to, t) + away * h * std::sin(glm::pi<float>() * t));
        }
        // The last point of this line still on the edge, where the jaw starts to turn away. If
        // there is none, only the line's end is used.
        size_t firstA = a.size() - 1;
        for (size_t i = 0; i < a.size(); ++i)
            if (onEdge(a[i])) firstA = i;
        // Walking backwards leaves the earliest edge point of the next line, the mirror of the
        // search above.
        size_t lastB = 0;
        for (size_t i = b.size(); i-- > 0;)
            if (onEdge(b[i])) lastB = i;
        for (size_t i = firstA; i < a.size(); ++i) mouth.outline.push_back(a[i]);
        mouth.outline.insert(mouth.outline.end(), bulge.begin(), bulge.end());
        for (size_t i = 0; i <= lastB; ++i) mouth.outline.push_back(b[i]);
        // Halfway from the field's border to the top of the bulge: with the back 80 out and a
        // bulge of 30, the centre is 55 out.
        mouth.centre = mouth.fieldPoint + (mid + away * h - mouth.fieldPoint) * 0.5f;

        // Unlike the outline, this starts and ends where the throats cross the back line, so it
        // leaves out the jaws in front of it.
        mouth.rimLine = throatOut[k];
        mouth.rimLine.insert(mouth.rimLine.end(), bulge.begin(), bulge.end());
        mouth.rimLine.insert(mouth.rimLine.end(), throatIn[(k + 1) % 6].begin(), throatIn[(k + 1) % 6].end());
        out.pockets.push_back(std::move(mouth));
    }

    for (size_t k = 0; k < 6; ++k) {
        // Behind each cushion the rail runs straight between the points where its jaws cross it.
        out.railInner.push_back(out.cushions[k].points.front());
        out.railInner.push_back(out.cushions[k].points.back());
        const std::vector<glm::vec2>& rim = out.pockets[k].rimLine;
        // The rim starts at this cushion's last point and ends at the next one's first when the
        // jaws cross the back line, so these joints repeat points until the pass below removes
        // them.
        out.railInner.insert(out.railInner.end(), rim.begin(), rim.end());
    }
    // Neighbours that coincide (a cushion that ends on its back line) would fold the polygon.
    std::vector<glm::vec2> clean;
    for (const glm::vec2& q : out.railInner)
        if (clean.empty() || glm::length(q - clean.back()) > 1e-3f) clean.push_back(q);
    while (clean.size() > 1 && glm::length(clean.front() - clean.back()) <= 1e-3f) clean.pop_back();
    out.railInner = std::move(clean);
    return true;
}

}  // namespace Korvu::Game::Location
