#pragma once
// The in-game interface of the shot cycle: a canvas on the UI layer with the panels of aiming
// (the power bar and the tilt and offset buttons), cue-ball placement, cue-ball choice and the
// tilt and offset modes, a notice that tells the player what to do now, and the menu, view and
// hints buttons. The training and match interfaces build on it.
//
// The panels follow the interface states of UIBaseStates.h, one object per state made once by
// CreateStates at Init. A mode's manager extends the family in its CreateStates override: it calls
// the base first, then replaces a slot with its subclass of that state
// (`_idleState = std::make_unique<TrainingUIIdleState>(this);`) or makes the states only it has in
// slots of its own (training's `EditBallstate`), and changes to them with ChangeState. What a
// result state shows goes through the virtual ShowSuccessWindow and ShowFailWindow.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/Core.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Widgets.h"
#include "game/base/GameUIView.h"
#include "gameui/GameUIControllers.h"
#include "gameui/UIBaseStates.h"
#include "ui/controls/Controls.h"

namespace Korvu::Game {
class GameBase;
}

namespace Korvu::Game::UI {

class GameBaseUIManager : public Engine::Behaviour, public GameUIView {
public:
    static constexpr const char* kCanvasName = "GameUI";
    static constexpr const char* kDragNotice = "Drag the cue ball and tap it to place it";
    static constexpr const char* kAimingNotice = "Pull the cue back and release to strike";
    static constexpr const char* kSelectNotice = "Tap a ball to choose the cue ball";
    static constexpr const char* kOffsetNotice = "Drag the point on the ball to set the cue tip";
    static constexpr const char* kTiltNotice = "Drag up or down to tilt the cue";
    static constexpr const char* kEditNotice = "Move the balls, then tap Done";
    // The view button's caption, shown briefly until the player has switched the view once; it
    // sits in the top row beside the hints button, so it names the button it explains.
    static constexpr const char* kViewHintTop = "2D: top view";
    static constexpr const char* kViewHint3D = "3D: table view";
    // How long a notice of the top row (view caption, hint strength) stays up.
    static constexpr float kBriefNoticeSeconds = 4.0f;

    // GameUIView
    void Init() override;
    void Idle() override { ChangeState(IdleState()); }
    void Drag() override { ChangeState(DragState()); }
    void Aiming() override { ChangeState(AimingState()); }
    void SelectCueball() override { ChangeState(SelectCueballState()); }
    void TakeBall() override { ChangeState(TakeBallState()); }
    void Foul() override { ChangeState(FoulState()); }
    void Tilt(bool showConfirmButtons) override;
    void Offset(bool showConfirmButtons) override;
    void Win(int stars) override { ChangeState(WinState(), stars); }
    void Lose() override { ChangeState(LoseState()); }
    void ForceTopView() override;
    void ShowViewModeHint() override;
    void SetOffsetPosition(glm::vec2 offset) override;
    void SetTiltAngle(float degrees) override;
    void SetPowerValue(float power) override;
    bool blockedOverlay() const override;
    // Every drawn widget of every panel, shown or not.
    std::vector<Engine::Rect> ScreenCovers() const override;

    // The result windows the win and lose states open.
    virtual void ShowSuccessWindow(int starCount);
    virtual void ShowFailWindow();

    // Button handlers; the power bar's and the wheel's go to the current state.
    void OnCuePowerPressed();
    void OnPrecieseAimingPressed();
    void SetPrecieseWheelOffset(float dy) override;
    void OnViewModePressed();
    // Flips between the 3D and the top view.
    void On2DModeToggle();
    void OnShowMenu();
    void OnHintsButton();
    void OnCueballPlaced();
    void OnCueballResetPosition();
    void OnOffsetModeToggle();
    void OnOffsetReset();
    void OnTiltModeToggle();
    void OnResetTilt();
    void OnChalkUsed();
    // The hints button shows the mode; unless silent, the mode's notice is shown alone.
    void SetHintMode(GameCore::Hints::HintMode mode, bool silent);

    // Panel switches of the states.
    void SetAimingStateUIPanelActive(bool active);
    void SetOffsetStateIPanelActive(bool active);
    void SetTiltStatePanelActive(bool active);
    void SetDragStatePanelActive(bool active);
    void SetSelectCueballPanelActive(bool active);
    // The notice band's text; empty hides the band.
    void SetNotice(const char* text);

    // The states; none before Init.
    UIBaseState* currentState() const { return _currentState; }
    UIBaseState* AimingState() const { return _aimingState.get(); }
    UIBaseState* OffsetState() const { return _offsetState.get(); }
    UIBaseState* TiltState() const { return _tiltState.get(); }
    UIBaseState* IdleState() const { return _idleState.get(); }
    UIBaseState* DragState() const { return _dragState.get(); }
    UIBaseState* SelectCueballState() const { return _selectCueballState.get(); }
    UIBaseState* TakeBallState() const { return _takeBallState.get(); }
    UIBaseState* FoulState() const { return _foulState.get(); }
    UIBaseState* WinState() const { return _winState.get(); }
    UIBaseState* LoseState() const { return _loseState.get(); }

    GameBase* game() const { return _game; }
    Engine::GameObject* root() const { return _root.get(); }
    const std::string& notice() const;
    PowerBarController* powerBar() const { return _powerBar.get(); }

protected:
    // Builds the canvas and every panel; the modes add theirs after calling it.
    virtual void Build();
    // Makes the states, once, before Init changes to the idle state.
    virtual void CreateStates();
    // Exits the current state (if any), makes `state` current and enters it; a null state is
    // ignored.
    void ChangeState(UIBaseState* state);
    void ChangeState(UIBaseState* state, int stars);
    void ShowViewMode(bool top);
    void ShowBriefly(const Engine::ObjectRef<Engine::GameObject>& notice);
    Engine::Routine HideAfter(Engine::ObjectRef<Engine::GameObject> notice, float seconds);
    void OnDestroy() override;

    GameBase* _game = nullptr;
    Engine::ObjectRef<Engine::GameObject> _root;
    Engine::ObjectRef<Engine::GameObject> _aimingStatePanel, _dragStatePanel, _offsetStatePanel, _tiltStatePanel,
        _selectCueballPanel, _viewModeAnimationPanel;
    Engine::ObjectRef<Engine::Text> _notice, _viewModeHintText;
    Engine::ObjectRef<Engine::Button> _hintsButton;
    Engine::ObjectRef<UIControllers::Controllers::ToggleButtonController> _viewToggle;
    Engine::ObjectRef<UIControllers::Controllers::HintButtonController> _hintButton;
    Engine::ObjectRef<Engine::GameObject> _aimingHintsPanels[3];  // X0, X1, X2
    Engine::ObjectRef<PowerBarController> _powerBar;
    Engine::ObjectRef<OffsetBallController> _offsetBall, _offsetBallDisplay;
    Engine::ObjectRef<TiltBallController> _tiltBall, _tiltBallDisplay;
    Engine::ObjectRef<PrecieseWheelController> _wheel;
    Engine::RoutineHandle _briefNotice;
    float _wheelOffset = 0.0f;  // wheel movement since the last tick sound
    std::unique_ptr<UIBaseState> _aimingState, _offsetState, _tiltState, _idleState, _dragState,
        _selectCueballState, _takeBallState, _foulState, _winState, _loseState;
    UIBaseState* _currentState = nullptr;
    bool _built = false;
};

}  // namespace Korvu::Game::UI
