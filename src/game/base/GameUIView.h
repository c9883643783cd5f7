#pragma once
// What the game modes ask of their in-game interface. The interface manager implements it; until
// one is set every call does nothing and no pointer is held by the interface.
#include <vector>

#include <glm/glm.hpp>

#include "controller/ControllerViews.h"
#include "engine/ui/Canvas.h"

namespace Korvu::GameCore::Hints {
enum class HintMode : int;
}

namespace Korvu::Game {

class GameUIView : public GameCore::Controllers::ControllerInterfaceView {
public:
    ~GameUIView() override = default;

    virtual void Init() {}
    // Interface states of the shot cycle.
    virtual void Idle() {}
    virtual void Drag() {}
    virtual void Aiming() {}
    virtual void SelectCueball() {}
    virtual void TakeBall() {}
    virtual void Tilt(bool /*showConfirmButtons*/) {}
    virtual void Offset(bool /*showConfirmButtons*/) {}
    virtual void Foul() {}
    virtual void Win(int /*stars*/) {}
    virtual void Lose() {}
    // The opponent breaks: the match shows or hides its panel.
    virtual void SetOpponentBreakPanelVisible(bool /*visible*/) {}
    // The top view was switched on at start-up.
    virtual void ForceTopView() {}
    virtual void ShowViewModeHint() {}
    // The hints button shows `mode`; unless silent, the mode's notice is shown alone.
    virtual void SetHintMode(GameCore::Hints::HintMode /*mode*/, bool /*silent*/) {}
    // Tip offset marker (ball radii) and cue elevation (degrees) as the core reports them.
    virtual void SetOffsetPosition(glm::vec2 /*offset*/) {}
    // Screen rectangles (pixels) that any of the interface's panels may cover during play, shown
    // or not: the top view keeps the pockets out of them.
    virtual std::vector<Engine::Rect> ScreenCovers() const { return {}; }

    // Training buttons.
    virtual void EditBalls() {}
    virtual void SetTimeBackEnabled(bool /*enabled*/) {}
    virtual void SetTimeBacksCount(int /*count*/) {}
    virtual void UpdateRack() {}
};

}  // namespace Korvu::Game
