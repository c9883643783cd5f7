#pragma once
// The table's plan in millimetres (x across, z along, y up), read from a built table: the cushion
// nose line split into the six cushions, the six pocket mouths, and the inner edge of the rails.
// Pure geometry; the meshes are made from it in TableMeshes.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Korvu::GameCore::Table {
class TableBase;
}

namespace Korvu::Game::Location {

// One cushion: its nose line between the pockets' throats, with the unit normal at each point
// toward the rail and the cushion's depth along it, to the straight back line of the cushion. The
// depth falls to zero where a jaw meets that line; past it the throat is lined by the rail.
struct CushionChain {
    std::vector<glm::vec2> points;
    std::vector<glm::vec2> railNormals;
    std::vector<float> depths;
    std::vector<glm::vec2> backLine() const;
};

struct PocketMouth {
    bool corner = false;
    glm::vec2 fieldPoint{0.0f};      // where the field's edge meets the mouth (the corner, or the middle)
    std::vector<glm::vec2> outline;  // from the field edge along one jaw, round the back, along the other
    glm::vec2 centre{0.0f};          // over the drop, for the net
    // The edge of the hole in the rail: from where the first cushion ends, along its throat, round
    // the back of the pocket and along the next throat to where the next cushion begins.
    std::vector<glm::vec2> rimLine;
};

struct TableGeometry {
    float halfWidth = 0.0f, halfLength = 0.0f;
    float board = 0.0f;          // cushion plus rail width
    float height = 0.0f;         // floor to the rail top
    float borderHeight = 0.0f;   // cloth to the cushion top
    float cushionDepth = 0.0f;   // nose to the back of the cushion
    std::vector<CushionChain> cushions;  // six, in outline order
    std::vector<PocketMouth> pockets;    // six; pocket k lies after cushion k
    std::vector<glm::vec2> railInner;    // closed polygon, clockwise seen from above (x right, z up)

    // Builds the plan from the table's precise outline. False with `error` when the outline does
    // not show six pockets.
    static bool FromTable(const GameCore::Table::TableBase& table, TableGeometry& out, std::string& error);
    static bool FromOutline(const std::vector<glm::vec2>& outline, float halfWidth, float halfLength, float board,
                            float height, float borderHeight, TableGeometry& out, std::string& error);
};

// Twice the signed area of a polygon in (x, z); negative when clockwise with x right and z up.
float SignedArea2(const std::vector<glm::vec2>& polygon);

// Ear-clipping triangulation of a simple polygon; indices into `polygon`, each triangle wound
// like the polygon. Empty for fewer than three points.
std::vector<uint32_t> Triangulate(const std::vector<glm::vec2>& polygon);

}  // namespace Korvu::Game::Location
