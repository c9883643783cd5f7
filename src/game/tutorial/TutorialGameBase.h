#pragma once
// The base of the tutorial levels: a quest level (layout, lives display, guide, win and lose
// states, progress record) judged by one strike, with target values the player's aim, power, tilt
// and tip offset snap onto when they come close, and sixteen notifications through which a
// level's chain of steps follows what the player does and switches the animation panels.
//
// The controller asks the four checks while the player drags and raises the drag, zoom, tilt and
// offset notifications (ControllerTutorialView); the aiming hint's ghost ball raises
// OnGhostBallShownAction; the power display, the offset and tilt buttons and keys raise the rest
// here. A step handler shows and hides panels, may send an analytics event and subscribes the next
// step; DisposeActions() empties every notification.
//
// The scene sets the direction arrows before the game starts: one child per table size (index =
// the settings' table size) whose yaw gives the target direction, pan = (90 - yaw) degrees.
#include <glm/vec2.hpp>

#include "engine/Event.h"
#include "game/goal/GoalGameBase.h"
#include "game/tutorial/TutorialGameUIView.h"

namespace Korvu::Game::Tutorial {

class TutorialGameBase : public GoalGames::GoalGameBase, public GameCore::Controllers::ControllerTutorialView {
public:
    static constexpr float DIRECTION_TOLERANCE = 0.1f;  // rad
    static constexpr float TILT_TOLERANCE = 0.05f;      // rad
    static constexpr float OFFSET_TOLERANCE = 0.2f;     // ball radii
    static constexpr float POWER_TOLERANCE = 0.3f;
    // Pocket numbers (the order of Zones::POCKET) the levels are judged by.
    static constexpr int LEFT_MIDDLE_POCKET = 2;
    static constexpr int RIGHT_MIDDLE_POCKET = 5;

    Engine::Event<> OnAimingProcessedAction;
    Engine::Event<> OnPreciseAimingProcessedAction;
    Engine::Event<> OnPowerSetAction;
    Engine::Event<> OnAroundProcessedAction;
    Engine::Event<> OnZoomProcessedAction;
    Engine::Event<> OnGhostBallShownAction;
    Engine::Event<> OnGhostBallSetToCenterAction;  // nothing raises it
    Engine::Event<> OnOffsetModeOpenedAction;
    Engine::Event<> OnOffsetModeConfirmedAction;
    Engine::Event<> OnTiltModeOpenedAction;
    Engine::Event<> OnTiltModeConfirmedAction;
    Engine::Event<> OnOffsetToCorrectPointSetAction;
    Engine::Event<> OnOffsetToCorrectPointMissedAction;
    Engine::Event<> OnTiltToTargetAngleSetAction;
    Engine::Event<> OnTiltToTargetAngleMissedAction;
    Engine::Event<> OnCueOverRightDirectionAction;

    TutorialGameBase();

    void SetDirectionArrows(Engine::GameObject* directionArrows) { _directionArrows = directionArrows; }

    void InitGameBase() override;
    void InitCore() override;
    void StartGame() override;
    void Hit(float power) override;
    bool OnOffsetModeKeyboard() override;
    void OnTiltModeKeyboard() override;
    // The interface's buttons, in its order: the panels' root, the toggle, then confirmed and opened.
    bool OnOffsetModeToggle() override;
    void OnTiltModeToggle() override;
    void OnOffsetReset() override;
    void OnGhostBallShown(int ball) override;

    // The target checks (ControllerTutorialView).
    bool CheckCueMatchToDirectionArrows(float cuePan) override;
    bool CheckTiltAngleToTargetValue(float cueTilt) override;
    bool CheckOffsetToTargetPoint(glm::vec2 offsetPoint) override;
    bool CheckPowerToTargetValue(float power) override;
    float targetPower() const override { return _targetPower; }
    // Radians in (-pi, pi], the range of the camera's and the cue's pan.
    float directionArrowsPan() const override;
    float targetTilt() const override;
    glm::vec2 targetOffsetPoint() const override { return _targetOffsetPoint; }
    void Raise(Action action) override;
    ControllerTutorialView* tutorial() override { return this; }

    void DisposeActions();

    // The arrows of the current table size; null without.
    Engine::GameObject* directionArrows() const { return _directionArrows; }
    TutorialGameUIView& tutorialUI() const { return *_tutorialGameUIManager; }
    bool preciseWheelIsImportant() const { return _preciseWheelIsImportant; }
    float minTimeOnArrowsDirection() const { return _minTimeOnArrowsDirection; }
    float timeOnArrowsDirection() const { return _timeOnArrowsDirection; }
    float targetTiltAngle() const { return _targetTiltAngle; }  // degrees

protected:
    bool IsTutorialGame() const override { return true; }
    // The direction test itself: within the tolerance for longer than the minimum time.
    bool ArrowsMatch(float cuePan);
    // The same only while the fine-aim wheel is on, as long as the wheel is important (the levels
    // that teach the wheel; a step may lift the condition).
    bool ArrowsMatchWithWheel(float cuePan);
    // Ball `index` lies in pocket number `pocket`.
    bool BallInPocket(int index, int pocket) const;
    // Balls pocketed by the strike.
    int PocketedCount() const;
    void ShowPanel(TutorialPanel panel) { _tutorialGameUIManager->SetAnimationPanelActive(panel, true); }
    // The last step of every level: the power changed, the power panel's finger goes.
    void OnPowerSet();
    // The judging's end: every panel hidden, then Win() and `completed`, or Loose() and `failed`.
    void Conclude(bool won, void (*completed)(), void (*failed)());
    void HidePanel(TutorialPanel panel) { _tutorialGameUIManager->SetAnimationPanelActive(panel, false); }
    // True while the player has the fine-aim wheel on.
    bool precieseWheelMode() const;

    Engine::GameObject* _directionArrows = nullptr;
    float _targetPower = 0.0f;
    float _targetTiltAngle = 0.0f;  // degrees
    glm::vec2 _targetOffsetPoint{0.0f};
    TutorialGameUIView* _tutorialGameUIManager = nullptr;
    float _minTimeOnArrowsDirection = 1.0f;
    bool _preciseWheelIsImportant = true;
    float _timeOnArrowsDirection = 0.0f;

private:
    // Passes the controller's displays on to the interface; the power display also raises
    // OnPowerSetAction.
    class InterfaceRelay : public GameCore::Controllers::ControllerInterfaceView {
    public:
        explicit InterfaceRelay(TutorialGameBase& game) : _game(game) {}
        bool blockedOverlay() const override;
        void SetPrecieseWheelOffset(float dy) override;
        void SetTiltAngle(float degrees) override;
        void SetPowerValue(float power) override;

    private:
        TutorialGameBase& _game;
    };

    TutorialGameUIView _silentTutorialUI;
    InterfaceRelay _interfaceRelay{*this};
};

}  // namespace Korvu::Game::Tutorial
