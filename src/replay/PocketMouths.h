#pragma once
// The mouths of a table's six pockets, from the table's own jaws: the two rounded jaws of each
// pocket and the line between their inner surfaces.
#include <array>

#include <glm/vec2.hpp>

namespace Korvu::GameCore::Table {
class TableBase;
}

namespace Korvu::Replay {

struct PocketMouth {
    bool valid = false;    // the table has exactly two jaws at this pocket
    bool middle = false;   // a middle pocket (else a corner one)
    glm::vec2 jaw[2]{};    // jaw centres (x, z), mm
    glm::vec2 edge[2]{};   // the jaws' inner surface points, facing each other
    glm::vec2 centre{0.0f};  // half way between the two edges
};

// Indexed by pocket number (the order of Zones::POCKET: near right, near left, middle left, far
// left, far right, middle right).
using PocketMouths = std::array<PocketMouth, 6>;

PocketMouths FindPocketMouths(const GameCore::Table::TableBase& table);

}  // namespace Korvu::Replay
