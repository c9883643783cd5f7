#pragma once
// What a tutorial level asks of its interface: eleven animation panels (a finger or an arrow
// showing the gesture, with a short instruction) under one root, shown and hidden by the steps
// of the level. The tutorial interface manager derives from GameUIView, GoalGameUIView and this
// class; the game finds it with a cast and otherwise uses this class itself, which only keeps
// what would be on the screen. Each default below records its effect, so an interface that
// overrides an operation calls the default too and the record stays true.
//
// The panels by role:
//   Aiming               drag across the table to turn the aim onto the arrows
//   PreciseAiming        press the fine-aim wheel and drag it until the aim sits on the arrows
//   SetPower             pull the power bar down to the marked strength; its first child is the
//                        finger (SetPowerAnimationPanelFingerActive)
//   Around, Zoom         after the strike: drag to look round the table, pinch or scroll to zoom;
//                        their first child (the 3D gesture) shows only while the top view is off
//   OffsetMode           press the offset button (tip offset, spin)
//   OffsetToTargetPoint  drag the tip onto the marked point of the ball
//   OffsetConfirm        press the offset button again to confirm
//   TiltMode             press the tilt button (cue elevation, masse)
//   TiltToTargetAngle    drag the cue up to the marked angle
//   TiltConfirm          press the tilt button again to confirm
//
// The interface does not raise the tutorial's notifications itself: the game raises the offset and
// tilt ones from its toggles (GameBase::OnOffsetModeToggle, OnTiltModeToggle, OnOffsetReset and
// the keyboard forms), which call ToggleAnimationPanelsRoot() here, and the power one from the
// power display the controller drives. The manager's buttons call the game's toggles as for any
// game.
#include <array>
#include <string>
#include <vector>

namespace Korvu::Game {

enum class TutorialPanel {
    Aiming,
    PreciseAiming,
    SetPower,
    Around,
    Zoom,
    OffsetMode,
    TiltMode,
    OffsetToTargetPoint,
    OffsetConfirm,
    TiltToTargetAngle,
    TiltConfirm,
};
inline constexpr int TUTORIAL_PANEL_COUNT = 11;

class TutorialGameUIView {
public:
    virtual ~TutorialGameUIView() = default;

    // "Aiming", "PreciseAiming", ... as the enumerators.
    static const char* PanelName(TutorialPanel panel);

    // Hides every panel; the root stays as it is.
    virtual void HideAllPanels();
    virtual void SetAnimationPanelActive(TutorialPanel panel, bool active);
    virtual void SetPowerAnimationPanelFingerActive(bool active);
    // The first child of the around / zoom panel: shown only while the top view is off.
    virtual void UpdateAroundAnimationShown();
    virtual void UpdateZoomAnimationShown();
    virtual void ToggleAnimationPanelsRoot();

    // What is shown now.
    bool panelShown(TutorialPanel panel) const { return _shown[static_cast<size_t>(panel)]; }
    bool rootShown() const { return _rootShown; }
    bool powerFingerShown() const { return _powerFingerShown; }
    bool aroundGestureShown() const { return _aroundGestureShown; }
    bool zoomGestureShown() const { return _zoomGestureShown; }
    // Every change of what is shown, in order: "show Aiming", "hide SetPower", "hide all" (when
    // something was shown), "finger off", "finger on", "toggle root". Showing a shown panel or
    // hiding a hidden one changes nothing and is left out.
    const std::vector<std::string>& history() const { return _history; }
    void ClearHistory() { _history.clear(); }

private:
    std::array<bool, TUTORIAL_PANEL_COUNT> _shown{};
    bool _rootShown = true;
    bool _powerFingerShown = true;
    bool _aroundGestureShown = true;
    bool _zoomGestureShown = true;
    std::vector<std::string> _history;
};

}  // namespace Korvu::Game
