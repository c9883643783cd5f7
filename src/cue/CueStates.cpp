/*
 * Implements what happens to the cue on entering and leaving each state. States that show the cue
 * first place it at the cue ball and make it visible, then reveal it by a slide or at once; both
 * ways end in the same completion step, which shows the hints, marks the state entered and runs
 * the callback. Hiding follows the same pattern in reverse.
 */
#include "cue/CueStates.h"

#include <cmath>
#include <utility>

#include "core/BallsBase.h"
#include "core/Core.h"

namespace Korvu::GameCore::Cue {

void CueHiddenState::EnterState(bool immidiate, CallBackCueStateEntered callBack) {
    _callBack = std::move(callBack);
    EnterState(immidiate);
}

void CueHiddenState::EnterState(bool immidiate) {
    if (immidiate) {
        // A slide still running would later finish the state it belonged to (a slide-in shows
        // the aim line again).
        _cue->StopAllTweeners();
        OnCueGone();
    } else
        _cue->AnimatedHide([this] { OnCueGone(); });
}

void CueHiddenState::OnCueGone() {
    _cue->setVisible(false);
    _stateEntered = true;
    // Runs a copy, because the callback may change state and ExitState then clears `_callBack`
    // while the function is still executing.
    if (auto cb = _callBack) cb();
}

void CueHiddenState::ExitState() {
    _stateEntered = false;
    _callBack = nullptr;
}

void CueAtCueballState::PlaceAtCueball() {
    _cue->PlacePivotInKorvuUnits(_core->balls()->cueballPositionInKorvuUnits());
}

void CueAtCueballState::Reveal(bool immidiate, CallBackCueStateEntered callBack) {
    _callBack = std::move(callBack);
    if (immidiate)
        OnCueReady();
    else
        _cue->AnimatedShow([this] { OnCueReady(); });
}

void CueAtCueballState::OnCueReady() {
    // Matters on the immediate path, where an earlier slide could still be running. The state is
    // marked entered before the callback, which therefore sees it complete.
    _cue->StopAllTweeners();
    _core->ShowHints();
    _stateEntered = true;
    if (auto cb = _callBack) cb();
}

void CueAtCueballState::ExitState() {
    _core->HideHints();
    _stateEntered = false;
}

void CueShownState::EnterState(bool immidiate, CallBackCueStateEntered callBack) {
    PlaceAtCueball();
    UpdateCueOrientation();
    _cue->setVisible(true);
    Reveal(immidiate, std::move(callBack));
}

// Unlike the overload with a callback, this one leaves the pan as it stands.
void CueShownState::EnterState(bool immidiate) {
    PlaceAtCueball();
    _cue->setVisible(true);
    Reveal(immidiate, nullptr);
}

void CueShownState::ExitState() {
    CueAtCueballState::ExitState();
    _callBack = nullptr;
}

void CueShownState::OnDown() {
    // Touches are ignored until the reveal has finished, since only OnCueReady sets
    // `_stateEntered`.
    if (_stateEntered && _core->playerController()) _core->playerController()->ToCueDragState();
}

void CueShownState::UpdateCueOrientation() {
    const glm::vec3 camera = _core->cameraPositionInKorvuUnits();
    const glm::vec3 target = _core->cameraTargetInKorvuUnits();
    // The angle of the line from target to camera in the x-z plane: a camera straight along +x
    // gives 0, along +z gives pi/2.
    _cue->setPan(std::atan2(camera.z - target.z, camera.x - target.x));
}

void CueIdleState::EnterState() { _stateEntered = true; }

void CueIdleState::ExitState() { _stateEntered = false; }

void CueSpectateState::EnterState(bool immidiate, CallBackCueStateEntered callBack) {
    PlaceAtCueball();
    _cue->setVisible(true);
    _cue->CorrectTiltBeforeShow();
    Reveal(immidiate, std::move(callBack));
}

void CueSpectateState::UpdateSpectateData(const Data::CueSavedData& data) { _cue->UpdateFromSavedData(data); }

}  // namespace Korvu::GameCore::Cue
