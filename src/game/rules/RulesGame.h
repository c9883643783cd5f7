#pragma once
// What the rules take from the running game: its ball set. The game mode installs itself as the
// current game while it runs; without one there is no ball set and the rules judge nothing.

namespace Korvu::GameCore::Balls {
class BallsBase;
}

namespace Korvu::Game::Rules {

class RulesGame {
public:
    virtual ~RulesGame() = default;
    virtual GameCore::Balls::BallsBase* balls() const { return nullptr; }

    // The installed game, else a default one without a ball set.
    static const RulesGame& current();
    // Null restores the default.
    static void SetCurrent(const RulesGame* game);
};

}  // namespace Korvu::Game::Rules
