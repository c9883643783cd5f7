#pragma once
// Whether a game object exists: the game base marks itself here when it starts and is unmarked
// when it is destroyed. The frame-rate policy, the quality levels and the room all read this one
// answer.
namespace Korvu::Engine {
class Behaviour;
}

namespace Korvu::Game {

class GamePresence {
public:
    static bool exists() { return s_game != nullptr; }
    // The marked game object; null when none.
    static Engine::Behaviour* game() { return s_game; }
    static void Mark(Engine::Behaviour* game) { s_game = game; }
    // Only the marked object clears the mark, so a game destroyed after the next one started
    // leaves the next one marked.
    static void Unmark(const Engine::Behaviour* game) {
        if (s_game == game) s_game = nullptr;
    }

private:
    static inline Engine::Behaviour* s_game = nullptr;
};

}  // namespace Korvu::Game
