#pragma once
// What the simulator's whole-game commands share: a clean engine for one game scene on the
// headless backend, the wait for the game to start, the wrap of the game's judge, and the
// clean-up afterwards.
#include <cstdint>
#include <functional>
#include <string>

namespace Korvu::Engine {
class HeadlessBackend;
}
namespace Korvu::Game {
class GameBase;
}

namespace Korvu::Sim {

// Engine seeded with `seed`, a desktop player at 1280x720 in the 3D view, default settings with
// the table of `tableSize` (0: 10 ft, 1: 12 ft), fresh analytics, the table templates, no scenes.
void ResetHeadlessGame(uint64_t seed, int tableSize);

// Runs frames until the running game has started. False with `error` (`failure`, then the first
// error the engine logged) when it does not within the start-up frames.
bool WaitForGameStart(Engine::HeadlessBackend& backend, const std::string& failure, std::string& error);

// Puts `before` and `after` round the game's own handler of the balls coming to rest.
void WrapJudge(Game::GameBase& game, std::function<void()> before, std::function<void()> after);

// Drops the scene, the engine state and the build.
void ShutDownHeadlessGame();

}  // namespace Korvu::Sim
