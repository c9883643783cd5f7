/*
 * Holds a pointer it does not own, so a game must be uninstalled before it is destroyed.
 */
#include "game/rules/RulesGame.h"

namespace Korvu::Game::Rules {

namespace {
const RulesGame kNoGame;
const RulesGame* gCurrent = nullptr;
}  // namespace

const RulesGame& RulesGame::current() { return gCurrent ? *gCurrent : kNoGame; }

void RulesGame::SetCurrent(const RulesGame* game) { gCurrent = game; }

}  // namespace Korvu::Game::Rules
