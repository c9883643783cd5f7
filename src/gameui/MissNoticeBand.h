#pragma once
// How close the last shot came, "Missed the corner pocket by 6 mm — hit the near jaw", as a short
// band just under the interface's notice and shown with it, so it follows that notice into the top
// view's layout. It goes at the next strike, or kSeconds after it came into sight. The game
// explains shots only in training and quests, and only while the player's setting allows it.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Korvu::Engine {
class Text;
}
namespace Korvu::Replay {
class InstantReplay;
}

namespace Korvu::Game::UI {

class GameBaseUIManager;

class MissNoticeBand : public Engine::Behaviour {
public:
    static constexpr const char* kName = "MissNotice";
    static constexpr float kSeconds = 6.0f;

    // On the manager's object, the band under its notice. From the manager's Build.
    static MissNoticeBand* Create(GameBaseUIManager& manager);

    // The text it shows; empty when none is up.
    const std::string& text() const;
    Engine::GameObject* band() const { return _band.get(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnNoticeChanged();
    Engine::Routine HideAfterAWhile();

    Engine::ObjectRef<Engine::GameObject> _band;
    Engine::ObjectRef<Engine::Text> _text;
    Engine::ObjectRef<Replay::InstantReplay> _source;
    Engine::RoutineHandle _hide;
    bool _hideArmed = false;  // the hiding counts down
};

}  // namespace Korvu::Game::UI
