#pragma once
// The cue's four states: hidden, shown at the cue ball for the player, idle, and shown at the
// cue ball while the computer lines up (spectate).
#include "cue/CueBase.h"

namespace Korvu::GameCore::Cue {

class CueHiddenState : public CueBaseState {
public:
    using CueBaseState::CueBaseState;
    void EnterState(bool immidiate, CallBackCueStateEntered callBack) override;
    void EnterState(bool immidiate) override;
    void ExitState() override;
    const char* label() const override { return "Hidden"; }

private:
    void OnCueGone();
};

// What the shown and spectate states share: the cue placed at the cue ball, slid in (or shown
// at once), and the hints shown with it once it is there.
class CueAtCueballState : public CueBaseState {
public:
    using CueBaseState::CueBaseState;
    // Hides the hints again.
    void ExitState() override;

protected:
    void PlaceAtCueball();
    // Slides the cue in, or shows it at once; `callBack` runs once it is ready.
    void Reveal(bool immidiate, CallBackCueStateEntered callBack);

private:
    void OnCueReady();
};

class CueShownState : public CueAtCueballState {
public:
    using CueAtCueballState::CueAtCueballState;
    void EnterState(bool immidiate, CallBackCueStateEntered callBack) override;
    void EnterState(bool immidiate) override;
    void ExitState() override;
    void OnDown() override;
    // Turns the cue to point away from the camera.
    void UpdateCueOrientation() override;
    const char* label() const override { return "Shown"; }
};

class CueIdleState : public CueBaseState {
public:
    using CueBaseState::CueBaseState;
    void EnterState() override;
    void ExitState() override;
    const char* label() const override { return "Idle"; }
};

class CueSpectateState : public CueAtCueballState {
public:
    using CueAtCueballState::CueAtCueballState;
    void EnterState(bool immidiate, CallBackCueStateEntered callBack) override;
    void UpdateSpectateData(const Data::CueSavedData& data) override;
    const char* label() const override { return "Spectacte"; }
};

}  // namespace Korvu::GameCore::Cue
