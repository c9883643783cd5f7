#pragma once
// The in-game interface: a canvas on the UI layer with the panels of the shot cycle (aiming with
// the power bar and the tilt and offset buttons, cue-ball placement, cue-ball choice, the tilt and
// offset modes), a notice that tells the player what to do now, and the menu, view and hints
// buttons. The training manager adds the rack panel: time-back with its counter, rerack and
// ball editing.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/PointerEvents.h"
#include "engine/Routine.h"
#include "core/Core.h"
#include "engine/ui/Widgets.h"
#include "game/base/GameUIView.h"

namespace Korvu::Game {
class GameBase;
class TrainingGame;
}  // namespace Korvu::Game

namespace Korvu::Game::UI {

class GameBaseUIManager;

// Vertical bar filled by the cue's pull-back; a press starts the power drag while aiming.
class PowerBarController : public Engine::Behaviour, public Engine::IPointerDownHandler {
public:
    void Setup(GameBaseUIManager* manager, Engine::Image* fill, Engine::Text* powerValue);
    // 0..1; the text shows the whole percent, empty for 0 and below.
    void SetValue(float value);
    float value() const { return _value; }
    void OnPointerDown(Engine::PointerEventData& data) override;

protected:
    void OnEnable() override { SetValue(0.0f); }

private:
    GameBaseUIManager* _manager = nullptr;
    Engine::ObjectRef<Engine::Image> _fill;
    Engine::ObjectRef<Engine::Text> _powerValue;
    float _value = 0.0f;
};

// Fine-aim wheel: a press switches fine aim on while aiming; the stripes scroll with the aim.
class PrecieseWheelController : public Engine::Behaviour, public Engine::IPointerDownHandler {
public:
    void Setup(GameBaseUIManager* manager, Engine::RawImage* stripes);
    void MoveStripes(float dy);
    void OnPointerDown(Engine::PointerEventData& data) override;

private:
    GameBaseUIManager* _manager = nullptr;
    Engine::ObjectRef<Engine::RawImage> _stripes;
};

// Cue elevation in degrees: the icon turns, the number shows the whole degrees.
class TiltBallController : public Engine::Behaviour {
public:
    void Setup(Engine::GameObject* cueIcon, Engine::Text* angleText);
    void SetTiltAngle(float angle);

private:
    Engine::ObjectRef<Engine::GameObject> _cueIcon;
    Engine::ObjectRef<Engine::Text> _angleText;
};

// The tip's point on the ball, in ball radii; drawn at most pi/4 from the centre.
class OffsetBallController : public Engine::Behaviour {
public:
    void Setup(Engine::GameObject* dot, float radius);
    void SetOffsetPosition(glm::vec2 position);
    glm::vec2 dotPosition() const;

private:
    Engine::ObjectRef<Engine::GameObject> _dot;
    float _radius = 1.0f;
};

// The training rack: one button per ball, pressable while that ball lies in the rack.
class RackController : public Engine::Behaviour {
public:
    void Setup(std::vector<Engine::Button*> ballButtons);
    void UpdateRack();
    // Puts ball `index` back on the table at a free place.
    void OnBallButtonPressed(int index);
    Engine::Button* button(int index) const;

private:
    std::vector<Engine::ObjectRef<Engine::Button>> _ballButtons;
};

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

class TrainingGameUIManager : public GameBaseUIManager {
public:
    // Makes the interface on a new object under `parent` (null: the scene root).
    static TrainingGameUIManager* Create(Engine::GameObject* parent = nullptr);

    void Init() override;
    void EditBalls() override { ChangeState(State::EditBalls); }
    void SetTimeBackEnabled(bool enabled) override;
    void SetTimeBacksCount(int count) override;
    void UpdateRack() override;

    void OnRerack();
    void OnEditBalls();
    void OnEditBallsDone();
    void OnEditBallsCancel();
    void OnTimeBack();

    Engine::Button* timeBackButton() const { return _timeBackButton.get(); }
    RackController* rack() const { return _rackController.get(); }
    const std::string& timeBacksText() const;

protected:
    void Build() override;
    void EnterState(State state) override;
    void ExitState(State state) override;

private:
    void SetEditBallsButtonEnabled(bool enabled);
    TrainingGame* _trainingGame = nullptr;
    Engine::ObjectRef<Engine::GameObject> _trainingPanel, _editBallsStatePanel, _rack;
    Engine::ObjectRef<RackController> _rackController;
    Engine::ObjectRef<Engine::Button> _timeBackButton, _editBallsButton, _rerackButton;
    Engine::ObjectRef<Engine::Text> _timeBacksText;
};

}  // namespace Korvu::Game::UI
