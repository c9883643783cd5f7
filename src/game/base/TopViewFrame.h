#pragma once
// Hands the top camera the table it frames and the interface it keeps the pockets clear of.
namespace Korvu::Game {

class GameBase;

// Call once the game's core (and so its table) is built.
void FrameTopView(GameBase& game);

}  // namespace Korvu::Game
