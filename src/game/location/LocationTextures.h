#pragma once
// Images for the room and the table, made in code: tileable cloth, polished wood, panelling, floor
// boards, wallpaper, a rug, pleated lamp fabric, pocket net, and the dotted cue ball.
#include <memory>

#include "engine/render/Material.h"

namespace Korvu::Game::Location::Textures {

std::shared_ptr<Engine::PixelImage> Cloth();       // near white: the material's colour tints it; nap along u
std::shared_ptr<Engine::PixelImage> Wood();        // varnished mahogany, grain along u; a metre by a quarter
std::shared_ptr<Engine::PixelImage> PanelWood();   // lighter warm walnut for the panelling, grain along v
std::shared_ptr<Engine::PixelImage> FloorBoards();
std::shared_ptr<Engine::PixelImage> Wallpaper();   // near white stripes and damask, gold pinstripes
std::shared_ptr<Engine::PixelImage> Rug();         // the whole rug over uv 0..1
std::shared_ptr<Engine::PixelImage> Pleats();      // grey ridges round a shade (u)
std::shared_ptr<Engine::PixelImage> Net();         // cords on a clear ground
std::shared_ptr<Engine::PixelImage> CueBall();     // ivory with six red dots, for the sphere's uv

}  // namespace Korvu::Game::Location::Textures
