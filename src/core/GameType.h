#pragma once
// Lives with the core, which is built for one kind; the enum keeps its given namespace.

namespace Korvu::Game {

// Kind of billiards a game core is built for. Only PYRAMID has a table, a ball set and a cue.
enum class GameType : int {
    PYRAMID = 0,
    POOL8 = 1,
    POOL9 = 2,
    POOL10 = 3,
    SNOOKER = 4,
};

}  // namespace Korvu::Game
