#pragma once
// Images for the room and the table, made in code: tileable cloth, polished wood, floor boards,
// wall plaster, pocket net, and the dotted cue ball.
#include <memory>

#include "engine/render/Material.h"

namespace Korvu::Game::Location::Textures {

std::shared_ptr<Engine::PixelImage> Cloth();       // near white: the material's colour tints it
std::shared_ptr<Engine::PixelImage> Wood();        // dark polished mahogany, grain along v
std::shared_ptr<Engine::PixelImage> FloorBoards();
std::shared_ptr<Engine::PixelImage> Plaster();     // near white
std::shared_ptr<Engine::PixelImage> Net();         // cords on a clear ground
std::shared_ptr<Engine::PixelImage> CueBall();     // ivory with six red dots, for the sphere's uv

}  // namespace Korvu::Game::Location::Textures
