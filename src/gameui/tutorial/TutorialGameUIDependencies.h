#pragma once
// The tutorial interface's scene objects: a canvas of its own over the game interface holding the
// eleven animation panels. The panels of the aiming screen (aiming, fine aim, power, the two mode
// buttons, and after the strike around and zoom) sit under animationPanelsRoot, which the offset
// and tilt toggles hide while their mode is open; the four panels of the modes themselves sit
// beside it. Each panel is a pointing hand (or the power mark, the tip target) on its control and
// a short instruction card at the bottom of the screen. Nothing of it takes the pointer.
//
// The first child of the power panel is its hand; the first child of the around and zoom panels is
// the whole gesture, shown only out of the top view.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "game/tutorial/TutorialGameUIView.h"

namespace Korvu::Engine {
class GameObject;
class Text;
}  // namespace Korvu::Engine

namespace Korvu::Game::UI {

class WidgetFollower;

class TutorialGameUIDependencies : public Engine::Behaviour {
public:
    static constexpr const char* kCanvasName = "TutorialUI";

    // Builds the canvas under `parent` beside the game interface whose canvas is `gameUI`, every
    // panel hidden and the root shown; the pointers follow gameUI's controls.
    static TutorialGameUIDependencies* Build(Engine::GameObject* parent, Engine::GameObject* gameUI);

    Engine::ObjectRef<Engine::GameObject> tutorialUIContainer;
    Engine::ObjectRef<Engine::GameObject> animationPanelsRoot;
    Engine::ObjectRef<Engine::GameObject> aimingAnimationPanel;
    Engine::ObjectRef<Engine::GameObject> preciseAimingAnimationPanel;
    Engine::ObjectRef<Engine::GameObject> setPowerAnimationPanel;
    Engine::ObjectRef<Engine::GameObject> aroundAnimationPanel;
    Engine::ObjectRef<Engine::GameObject> zoomAnimationPanel;
    Engine::ObjectRef<Engine::GameObject> offsetModeAnimationPanel;
    Engine::ObjectRef<Engine::GameObject> tiltModeAnimationPanel;
    Engine::ObjectRef<Engine::GameObject> offsetToTargerPointAnimationPanel;
    Engine::ObjectRef<Engine::GameObject> offsetConfirmAnimationPanel;
    Engine::ObjectRef<Engine::GameObject> tiltToTargerAngleAnimationPanel;
    Engine::ObjectRef<Engine::GameObject> tiltConfirmAnimationPanel;

    // What shows a level's own targets, set when their panel opens.
    Engine::ObjectRef<WidgetFollower> powerMark;  // on the power bar's fill at the target power
    Engine::ObjectRef<Engine::Text> powerMarkText;
    Engine::ObjectRef<WidgetFollower> offsetMark;  // on the large offset ball at the target point
    Engine::ObjectRef<Engine::GameObject> offsetHandDown, offsetHandDownLeft;
    Engine::ObjectRef<Engine::Text> tiltTargetText, tiltToTargetText;
    // The confirm panels: the hand on the mode's Done button, or the card alone when the mode
    // came from the keyboard (no buttons), which then names the key.
    Engine::ObjectRef<Engine::GameObject> offsetConfirmHand, tiltConfirmHand;
    Engine::ObjectRef<Engine::Text> offsetConfirmText, tiltConfirmText;

    Engine::GameObject* panel(TutorialPanel role) const;
};

}  // namespace Korvu::Game::UI
