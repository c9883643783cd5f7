#pragma once
// Pictures of the in-game widgets drawn in code: the cue tip that rides the power bar, the two
// faces of the view button (the table from above, the table in perspective) and the quest counters'
// heart and ball.
#include <memory>

namespace Korvu::Engine {
struct PixelImage;
}

namespace Korvu::Game::UI {

// The tip end of a cue standing upright: chalked tip, ferrule and a lit maple shaft fading out at
// the bottom. Width : height is 3 : 7.
std::shared_ptr<Engine::PixelImage> CuePicture();
// The table seen from above: rails, cloth and six pockets. Width : height is 8 : 5.
std::shared_ptr<Engine::PixelImage> TopViewPicture();
// The table in perspective, the far end narrower, a ball on the cloth. Width : height is 8 : 5.
std::shared_ptr<Engine::PixelImage> TableViewPicture();
// A red heart, lit from the upper left. Square.
std::shared_ptr<Engine::PixelImage> HeartPicture();
// An ivory ball, lit from the upper left. Square.
std::shared_ptr<Engine::PixelImage> BallPicture();

}  // namespace Korvu::Game::UI
