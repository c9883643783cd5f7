/*
 * Turns a running game's shots into a replay, a miss notice and a ghost of the attempt taken back.
 * Attach wires it up by building the recorder and two child objects; after that the core's strikes
 * and the recorder's rests drive the work. A strike clears what is showing, a rest sets or clears
 * the notice, and a time-back makes the ghost. Before Attach, null checks turn the replay and
 * time-back calls into no-ops.
 */
#include "replay/InstantReplay.h"

#include "core/BallsBase.h"
#include "core/Core.h"
#include "engine/GameObject.h"
#include "game/LastGameInfo.h"
#include "replay/ReplaySettings.h"
#include "replay/ShotArchive.h"
#include "utils/Log.h"

namespace Korvu::Replay {

const char* InstantReplay::ModeOf(const GameCore::Core& core) {
    const auto& env = core.environment();
    // Training is tested first, so an environment with both flags set counts as training.
    if (env.trainingGame) return TRAINING;
    if (env.goalGame) {
        // The tutorial levels are quest games launched with tutorial launch data.
        const bool tutorial = dynamic_cast<const Game::TutorialGameLaunchData*>(Game::LastGameInfo::launchData().get());
        return tutorial ? TUTORIAL : QUEST;
    }
    return MATCH;
}

void InstantReplay::Awake() {
    // The newest game is the running one (a reloaded scene builds its game before the old goes).
    s_instance = this;
}

void InstantReplay::OnDestroy() {
    if (_replay) _replay->End();
    // Attach subscribed with `this` as the key; left in place, the handler would be called on a
    // destroyed object by a core that outlives it.
    if (GameCore::Core* core = _core.get()) core->OnStrike.RemoveAllOf(this);
    _recorder.reset();
    // A newer game may already have put itself here in Awake, and its pointer must survive.
    if (s_instance == this) s_instance = nullptr;
}

void InstantReplay::Attach(GameCore::Core& core) {
    _core = &core;
    _mode = ModeOf(core);
    _writeShots = _mode != TUTORIAL;
    _explainMisses = _mode == TRAINING || _mode == QUEST;
    _recorder = std::make_unique<ShotRecorder>(core, _mode);
    _recorder->onShotRested = [this](const ShotRecord& shot, const ShotPaths& paths) { OnShotRested(shot, paths); };
    core.OnStrike.Add(this, &InstantReplay::OnStrike);

    Engine::GameObject* replayObject = Engine::GameObject::Create("ShotReplay", gameObject());
    _replay = replayObject->AddComponent<ShotReplay>();
    _replay->OnEnded.Add([this] { OnReplayEnded.Invoke(); });
    Engine::GameObject* ghostObject = Engine::GameObject::Create("LastAttemptGhost", gameObject());
    _ghostLines = ghostObject->AddComponent<GhostLines>();
}

void InstantReplay::OnStrike(const GameCore::Cue::HitDesc&) {
    // A strike ends whatever shows the shot before it.
    EndReplay();
    _ghost.reset();
    if (_ghostLines) _ghostLines->Hide();
    SetNotice(std::nullopt);
}

void InstantReplay::OnShotRested(const ShotRecord& shot, const ShotPaths& paths) {
    if (_writeShots) ShotArchive().Store(shot);
    std::optional<MissNotice> notice;
    GameCore::Core* core = _core.get();
    if (_explainMisses && ReplaySettings::missNotice() && core && core->table())
        notice = AnalyseMiss(paths, *shot.end, FindPocketMouths(*core->table()));
    // Also runs with an empty notice, so a shot without a miss clears the old text.
    SetNotice(notice);
}

void InstantReplay::SetNotice(std::optional<MissNotice> notice) {
    const std::string text = notice ? NoticeText(*notice) : std::string();
    _notice = notice;
    // Compares texts, not notices: the same miss at another corner pocket updates _notice but
    // raises no event. Both members are set before the event, so handlers read the new state.
    if (text == _noticeText) return;
    _noticeText = text;
    if (!text.empty()) Utils::Log::Push("Shot notice", text);
    OnNoticeChanged.Invoke();
}

void InstantReplay::OnTimeBack() {
    EndReplay();
    // Without an attempt the ghost already held stays as it is.
    if (!_recorder || !_recorder->hasAttempt()) return;
    _ghost = GhostOf(_recorder->attempt(), _recorder->attemptPaths());
    if (_ghostLines) _ghostLines->Show(*_ghost);
}

bool InstantReplay::CanReplay() const {
    const GameCore::Core* core = _core.get();
    return _replay && _recorder && _recorder->lastShot() && core && !core->action();
}

bool InstantReplay::StartReplay(ShotReplay::Speed speed, ShotReplay::CameraMode camera) {
    if (!CanReplay()) return false;
    std::vector<GameCore::Balls::BallBase*> balls;
    // The list stays empty when the core has no ball set.
    if (GameCore::Core* core = _core.get(); core && core->balls()) balls = core->balls()->list();
    return _replay->Play(*_recorder->lastShot(), balls, speed, camera);
}

void InstantReplay::EndReplay() {
    if (_replay) _replay->End();
}

void InstantReplay::SetReplaySpeed(ShotReplay::Speed speed) {
    if (_replay) _replay->SetSpeed(speed);
}

void InstantReplay::SetReplayCamera(ShotReplay::CameraMode camera) {
    if (_replay) _replay->SetCameraMode(camera);
}

}  // namespace Korvu::Replay
