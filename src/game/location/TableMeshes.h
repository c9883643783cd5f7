#pragma once
// The table's meshes in scene units (metres), from its plan: cloth, cushions, wooden rails with
// their sight marks, the pockets' holes, leather rims and nets, and the body on its legs.
#include <memory>

#include "engine/render/Mesh.h"
#include "game/location/TableGeometry.h"

namespace Korvu::Game::Location {

struct TableMeshes {
    std::shared_ptr<Engine::Mesh> cloth;      // the playing field, at y = 0
    std::shared_ptr<Engine::Mesh> cushions;   // the six cushions with rounded noses
    std::shared_ptr<Engine::Mesh> rails;      // rail tops, inner walls and outer edges
    std::shared_ptr<Engine::Mesh> sights;     // the diamonds on the rail tops
    std::shared_ptr<Engine::Mesh> holes;      // the dark drops of the six pockets
    std::shared_ptr<Engine::Mesh> rims;       // leather round the pockets' holes
    std::shared_ptr<Engine::Mesh> nets;       // hanging under the pockets, both sides drawn
    std::shared_ptr<Engine::Mesh> body;       // apron and legs down to the floor
    float floorY = 0.0f;                      // where the legs stand
    float railTopY = 0.0f;

    static TableMeshes Build(const TableGeometry& g, int legPairs);
};

}  // namespace Korvu::Game::Location
