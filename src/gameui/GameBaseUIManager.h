#pragma once
// The in-game interface of the shot cycle: a canvas on the UI layer with the panels of aiming
// (the power bar and the tilt and offset buttons), cue-ball placement, cue-ball choice and the
// tilt and offset modes, a notice that tells the player what to do now, and the menu, view and
// hints buttons. The training and match interfaces build on it.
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

namespace Korvu::Game {
class GameBase;
}

namespace Korvu::Game::UI {

class GameBaseUIManager : public Engine::Behaviour, public GameUIView {
public:
    enum class State { None, Idle, Aiming, Offset, Tilt, Drag, SelectCueball, TakeBall, Foul, Win, Lose, EditBalls };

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
    void Idle() override { ChangeState(State::Idle); }
    void Drag() override { ChangeState(State::Drag); }
    void Aiming() override { ChangeState(State::Aiming); }
    void SelectCueball() override { ChangeState(State::SelectCueball); }
    void TakeBall() override { ChangeState(State::TakeBall); }
    void Foul() override { ChangeState(State::Foul); }
    void Tilt(bool showConfirmButtons) override;
    void Offset(bool showConfirmButtons) override;
    void Win(int stars) override;
    void Lose() override;
    void ForceTopView() override;
    void ShowViewModeHint() override;
    void SetOffsetPosition(glm::vec2 offset) override;
    void SetTiltAngle(float degrees) override;
    void SetPowerValue(float power) override;
    bool blockedOverlay() const override;
    // Every drawn widget of every panel, shown or not.
    std::vector<Engine::Rect> ScreenCovers() const override;

    // Button handlers.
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

    State state() const { return _state; }
    Engine::GameObject* root() const { return _root.get(); }
    const std::string& notice() const;
    PowerBarController* powerBar() const { return _powerBar.get(); }

protected:
    // Builds the canvas and every panel; the modes add theirs after calling it.
    virtual void Build();
    virtual void EnterState(State state);
    virtual void ExitState(State state);
    void ChangeState(State state);
    void SetNotice(const char* text);
    void ShowViewMode(bool top);
    void ShowBriefly(const Engine::ObjectRef<Engine::GameObject>& notice);
    Engine::Routine HideAfter(Engine::ObjectRef<Engine::GameObject> notice, float seconds);
    GameBase* game() const { return _game; }
    void OnDestroy() override;

    GameBase* _game = nullptr;
    Engine::ObjectRef<Engine::GameObject> _root;
    Engine::ObjectRef<Engine::GameObject> _aimingStatePanel, _dragStatePanel, _offsetStatePanel, _tiltStatePanel,
        _selectCueballPanel, _viewModeAnimationPanel;
    Engine::ObjectRef<Engine::Text> _notice, _viewModeLabel, _viewModeHintText, _hintsLabel;
    Engine::ObjectRef<Engine::Button> _hintsButton;
    Engine::ObjectRef<Engine::GameObject> _aimingHintsPanels[3];  // X0, X1, X2
    Engine::ObjectRef<PowerBarController> _powerBar;
    Engine::ObjectRef<OffsetBallController> _offsetBall, _offsetBallDisplay;
    Engine::ObjectRef<TiltBallController> _tiltBall, _tiltBallDisplay;
    Engine::ObjectRef<PrecieseWheelController> _wheel;
    Engine::RoutineHandle _briefNotice;
    float _wheelOffset = 0.0f;  // wheel movement since the last tick sound
    State _state = State::None;
    bool _built = false;
};

}  // namespace Korvu::Game::UI
