/*
 * Keeps a record of what a tutorial would have on the screen: flags for the panels, their root,
 * the finger and the gestures, plus a text history. Operations on panels and the finger compare
 * the old flag with the new one before writing it, so the history holds real changes only. The
 * gesture flags follow the top-view setting and leave no history.
 */
#include "game/tutorial/TutorialGameUIView.h"

#include <algorithm>

#include "shell/Settings.h"

namespace Korvu::Game {

const char* TutorialGameUIView::PanelName(TutorialPanel panel) {
    switch (panel) {
        case TutorialPanel::Aiming: return "Aiming";
        case TutorialPanel::PreciseAiming: return "PreciseAiming";
        case TutorialPanel::SetPower: return "SetPower";
        case TutorialPanel::Around: return "Around";
        case TutorialPanel::Zoom: return "Zoom";
        case TutorialPanel::OffsetMode: return "OffsetMode";
        case TutorialPanel::TiltMode: return "TiltMode";
        case TutorialPanel::OffsetToTargetPoint: return "OffsetToTargetPoint";
        case TutorialPanel::OffsetConfirm: return "OffsetConfirm";
        case TutorialPanel::TiltToTargetAngle: return "TiltToTargetAngle";
        case TutorialPanel::TiltConfirm: return "TiltConfirm";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

void TutorialGameUIView::HideAllPanels() {
    // The test must come before the fill, which wipes what it looks for. The finger and gesture
    // flags are kept.
    if (std::find(_shown.begin(), _shown.end(), true) != _shown.end()) _history.emplace_back("hide all");
    _shown.fill(false);
}

void TutorialGameUIView::SetAnimationPanelActive(TutorialPanel panel, bool active) {
    // The enumerator is the index, so a new panel also needs a larger TUTORIAL_PANEL_COUNT.
    bool& shown = _shown[static_cast<size_t>(panel)];
    if (shown != active) _history.push_back(std::string(active ? "show " : "hide ") + PanelName(panel));
    shown = active;
    // The gesture is refreshed on hiding as well as showing. The setting is read at that moment,
    // so a later switch of the top view needs another update call.
    if (panel == TutorialPanel::Around) UpdateAroundAnimationShown();
    if (panel == TutorialPanel::Zoom) UpdateZoomAnimationShown();
}

void TutorialGameUIView::SetPowerAnimationPanelFingerActive(bool active) {
    if (_powerFingerShown != active) _history.emplace_back(active ? "finger on" : "finger off");
    _powerFingerShown = active;
}

void TutorialGameUIView::UpdateAroundAnimationShown() { _aroundGestureShown = !Managers::Settings::topViewActive(); }

void TutorialGameUIView::UpdateZoomAnimationShown() { _zoomGestureShown = !Managers::Settings::topViewActive(); }

void TutorialGameUIView::ToggleAnimationPanelsRoot() {
    // Panel flags stay as they are, so a panel can be marked shown while its root is hidden.
    _rootShown = !_rootShown;
    _history.emplace_back("toggle root");
}

}  // namespace Korvu::Game
