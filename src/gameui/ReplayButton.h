#pragma once
// The replay button of a game's interface: a round button at the left edge, where the top view
// has no pocket. It shows while the player is to aim or to choose the cue ball and the last shot,
// come to rest, can be played again; never in the tutorial, and never in the computer's turn,
// which has no aiming state. A press plays the last shot at the speed and with the camera chosen
// last on the replay bar. While a replay plays the interface's canvas is off and the bar is up;
// both come back as they were when the replay ends: by the bar's close, a touch on the table, a
// key, a strike or the shot's own end.
#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace Korvu::Engine {
class Button;
}
namespace Korvu::Replay {
class InstantReplay;
}

namespace Korvu::Game::UI {

class GameBaseUIManager;
class ReplayBar;

class ReplayButton : public Engine::Behaviour {
public:
    static constexpr const char* kButtonName = "ReplayButton";

    // On the manager's object: the button under its canvas, the bar beside it. From the
    // manager's Build.
    static ReplayButton* Create(GameBaseUIManager& manager);

    // The button's work: false when there is nothing to replay now.
    bool OnPressed();

    Engine::Button* button() const { return _button.get(); }
    ReplayBar* bar() const { return _bar.get(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // Shows what fits the moment: the button, or during a replay the bar instead of the interface.
    void Sync();
    bool Offered(const Replay::InstantReplay& replay) const;

    GameBaseUIManager* _manager = nullptr;
    Engine::ObjectRef<Engine::Button> _button;
    Engine::ObjectRef<ReplayBar> _bar;
    Engine::ObjectRef<Replay::InstantReplay> _endsSubscribed;
    bool _interfaceHidden = false;
};

}  // namespace Korvu::Game::UI
