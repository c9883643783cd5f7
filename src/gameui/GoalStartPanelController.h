#pragma once
// The card that opens a quest level: its number, its short name and its one-line goal. It pops in
// each time it is shown, stays for a few seconds and shrinks away, sooner when the player touches
// the screen (the cue ball may lie under it) or play starts. It takes no touches itself, so the
// table under it stays playable.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/ui/Widgets.h"

namespace Korvu::Game::UI {

class GoalStartPanelController : public Engine::Behaviour {
public:
    static constexpr float kShownSeconds = 4.5f;

    void Setup(Engine::Text* number, Engine::Text* name, Engine::Text* goal);
    // Shows the card with the level's texts (number 1-based).
    void Show(int number, const std::string& name, const std::string& goal);
    // Shrinks the card away; nothing when it is not shown.
    void Dismiss();

    const std::string& nameText() const;
    const std::string& goalText() const;
    const std::string& numberText() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Routine DismissAfter(float seconds);

    Engine::ObjectRef<Engine::Text> _number, _name, _goal;
    Engine::Sequence _sequence;
    Engine::RoutineHandle _timer;
    bool _leaving = false;
};

}  // namespace Korvu::Game::UI
