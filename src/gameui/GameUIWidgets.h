#pragma once
// Builders of the base interface's widgets that carry a controller: the power bar with its cue
// picture, the pictures of the view button and the labels of the hints button.
#include "ui/controls/Controls.h"

namespace Korvu::Engine {
class Button;
class GameObject;
}  // namespace Korvu::Engine

namespace Korvu::Game::UI {

class GameBaseUIManager;
class PowerBarController;

// The power bar at the right edge of `parent`: a walnut slot whose upper 80 % fills from the top as
// the cue is pulled back, the cue picture with its tip on the fill's lower edge, and the percentage
// at the top of the fill ("PowerBar", with "Fill", "CueImage" and "PowerValue").
PowerBarController* MakePowerBar(Engine::GameObject* parent, GameBaseUIManager* manager);
// The view button's two pictures: "TopViewImage" (the table from above, "2D") while the 3D view
// is on, "TableViewImage" (the table in perspective, "3D") while the top view is on; each names the
// view a press switches to.
UIControllers::Controllers::ToggleButtonController* MakeViewToggle(Engine::Button* button);
// The hints button's labels "X1", "X2" and "OFF", one shown per hint mode.
UIControllers::Controllers::HintButtonController* MakeHintLabels(Engine::Button* button);

}  // namespace Korvu::Game::UI
