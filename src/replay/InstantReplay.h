#pragma once
// The running game's memory of its shots, and what the game interface calls for the instant
// replay, the miss notice and the ghost of the last attempt. One lives on the game object of
// every game mode (the game base attaches it once its core is built).
//
// The game interface's side:
//
//   Replay::InstantReplay* replay = Replay::InstantReplay::instance();  // null outside a game
//   replay->CanReplay();                   // a shot rested and the table is still
//   replay->StartReplay(ShotReplay::Speed::HALF, ShotReplay::CameraMode::FOLLOW_CUEBALL);
//   replay->SetReplaySpeed(...), replay->SetReplayCamera(...);  // while it plays
//   replay->EndReplay();                   // a touch, a key or the end of the shot also end it
//   replay->replaying();  replay->OnReplayEnded.Add(...);
//   replay->noticeText();                  // "Missed the corner pocket by 6 mm — hit the near
//                                          // jaw", or empty; OnNoticeChanged when it changes
//   replay->ghost();                       // the last attempt after a time-back (drawn already)
//
// Every shot that comes to rest is written to the data folder (ShotArchive), except in the
// tutorial. The notice is made for the player's shots in training and quest levels, when the
// setting allows it; a match never explains a shot. A replay changes nothing in the game: it
// plays on a table copy of its own and puts back every object it showed the shot with.
#include <memory>
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "replay/LastAttemptGhost.h"
#include "replay/MissNotice.h"
#include "replay/ShotRecorder.h"
#include "replay/ShotReplay.h"

namespace Korvu::GameCore {
class Core;
}

namespace Korvu::Replay {

class InstantReplay : public Engine::Behaviour {
public:
    static constexpr const char* TRAINING = "training";
    static constexpr const char* QUEST = "quest";
    static constexpr const char* TUTORIAL = "tutorial";
    static constexpr const char* MATCH = "match";

    // The one of the running game; null when none.
    static InstantReplay* instance() { return s_instance; }
    // The kind of game `core` runs, from its environment and the launch data.
    static const char* ModeOf(const GameCore::Core& core);

    // Starts recording the shots of `core`, which must be built.
    void Attach(GameCore::Core& core);
    // The game rewinds to before the last strike: that attempt becomes the ghost.
    void OnTimeBack();

    bool CanReplay() const;
    bool StartReplay(ShotReplay::Speed speed, ShotReplay::CameraMode camera);
    void EndReplay();
    bool replaying() const { return _replay && _replay->playing(); }
    void SetReplaySpeed(ShotReplay::Speed speed);
    void SetReplayCamera(ShotReplay::CameraMode camera);
    Engine::Event<> OnReplayEnded;

    const std::string& noticeText() const { return _noticeText; }
    const std::optional<MissNotice>& notice() const { return _notice; }
    Engine::Event<> OnNoticeChanged;

    const std::optional<LastAttemptGhost>& ghost() const { return _ghost; }
    GhostLines* ghostLines() const { return _ghostLines; }

    const std::string& mode() const { return _mode; }
    const ShotRecorder* recorder() const { return _recorder.get(); }
    ShotReplay* player() const { return _replay; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnStrike(const GameCore::Cue::HitDesc& hit);
    void OnShotRested(const ShotRecord& shot, const ShotPaths& paths);
    void SetNotice(std::optional<MissNotice> notice);

    static inline InstantReplay* s_instance = nullptr;

    Engine::ObjectRef<GameCore::Core> _core;
    std::unique_ptr<ShotRecorder> _recorder;
    std::string _mode;
    bool _writeShots = false;
    bool _explainMisses = false;
    std::optional<MissNotice> _notice;
    std::string _noticeText;
    std::optional<LastAttemptGhost> _ghost;
    ShotReplay* _replay = nullptr;
    GhostLines* _ghostLines = nullptr;
};

}  // namespace Korvu::Replay
