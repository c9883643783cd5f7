#pragma once
// The scene objects of the quest interface, on its container; the quest interface builds them and
// finds them here, as a mode built from a layout would (the tutorial interface reads them too).
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "gameui/GoalInfoPanel.h"
#include "gameui/GoalStartPanelController.h"
#include "ui/controls/Controls.h"
#include "ui/controls/MotionAnimations.h"

namespace Korvu::Game::UI {

class GoalGameUIDependencies : public Engine::Component {
public:
    Engine::ObjectRef<Engine::GameObject> goalGameUIContainer;
    // The plate: lives and potted balls.
    Engine::ObjectRef<GoalGameInfoController> goalInfoPanel;
    Engine::ObjectRef<UIControllers::Controllers::GoalHeartAnimationController> heart;
    Engine::ObjectRef<UIControllers::Controllers::GoalBallAnimationController> ball;
    Engine::ObjectRef<Engine::Button> addLivesButton;
    Engine::ObjectRef<Engine::Button> timeBackButton;
    // The counter on the time-back button.
    Engine::ObjectRef<UIControllers::Controllers::TimeBackButtonController> timeBackCounter;
    // Hint panels, each offered in a few scenes only.
    Engine::ObjectRef<Engine::GameObject> addLivesInfoPanel;
    Engine::ObjectRef<Engine::GameObject> extendAimingLinesInfoPanel;
    Engine::ObjectRef<Engine::GameObject> timeBackInfoPanel;
    // Hidden at start; nothing shows it.
    Engine::ObjectRef<Engine::GameObject> tapPanel;
    // The level's opening card.
    Engine::ObjectRef<GoalStartPanelController> startPanel;
};

}  // namespace Korvu::Game::UI
