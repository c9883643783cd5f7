#pragma once
// A game object for code that only asks whether one exists (the frame-rate policy, the quality
// levels, the room): marked present while `SetPresent(true)` holds, unmarked when it goes.
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "game/GamePresence.h"

namespace KorvuTest {

class StandInGame {
public:
    StandInGame() : _game(Korvu::Engine::GameObject::Create("StandInGame")->AddComponent<Korvu::Engine::Behaviour>()) {}
    ~StandInGame() { Korvu::Game::GamePresence::Unmark(_game); }
    StandInGame(const StandInGame&) = delete;
    StandInGame& operator=(const StandInGame&) = delete;

    void SetPresent(bool present) {
        if (present) Korvu::Game::GamePresence::Mark(_game);
        else Korvu::Game::GamePresence::Unmark(_game);
    }

private:
    Korvu::Engine::Behaviour* _game;
};

}  // namespace KorvuTest
