/*
 * Passes the windows' requests on to the running game. The game is held by a reference that
 * becomes null with its object, so each method fetches it anew and otherwise does nothing or
 * returns a default. Hint modes arrive as plain integers and are checked against the known range
 * before the cast.
 */
#include "game/base/GameWindowsHost.h"

#include "core/Core.h"
#include "game/base/GameBase.h"
#include "game/location/LocationController.h"
#include "shell/loader/SceneLoader.h"

namespace Korvu::Game {

using GameCore::Hints::HintMode;

namespace {

// The windows' hint numbers are the hint's own.
bool ValidHintMode(int mode) { return mode >= UIControllers::HINT_X1 && mode <= UIControllers::HINT_X0; }

}  // namespace

GameWindowsHost::GameWindowsHost(GameBase* game) : _game(game) {}

int GameWindowsHost::playTime() const {
    const GameBase* g = game();
    return g ? g->playTime() : 0;
}

void GameWindowsHost::RestartScene() {
    if (GameBase* g = game()) g->RestartScene();
}

void GameWindowsHost::Exit() {
    if (GameBase* g = game()) g->Exit();
}

// Needs no game: the request goes straight to the scene loader.
void GameWindowsHost::NextLevel() { Loader::SceneLoader::NextLevel(); }

int GameWindowsHost::GetHintMode() const {
    const GameBase* g = game();
    return g && g->core() ? static_cast<int>(g->core()->GetHintMode()) : UIControllers::HINT_X1;
}

bool GameWindowsHost::hintEnhanced() const {
    const GameBase* g = game();
    return g && g->core() && g->core()->hintEnhanced();
}

void GameWindowsHost::SetHintsMode(int mode) {
    GameBase* g = game();
    if (!g || !g->core() || !ValidHintMode(mode)) return;
    g->core()->SetHintsMode(static_cast<HintMode>(mode));
}

// Changes only what the interface shows, so unlike SetHintsMode it does not need a core.
void GameWindowsHost::SetInterfaceHintMode(int mode, bool silent) {
    GameBase* g = game();
    if (!g || !ValidHintMode(mode)) return;
    g->gameUIManageer()->SetHintMode(static_cast<HintMode>(mode), silent);
}

void GameWindowsHost::SetLocationActive(bool visible) {
    // The location is found through its own instance, so this check keeps a host whose game is
    // gone from switching another game's room.
    if (!game()) return;
    if (LocationController* location = LocationController::instance()) location->SetLocationActive(visible);
}

void GameWindowsHost::SetTrailsVisible(bool visible) {
    GameBase* g = game();
    if (g && g->core()) g->core()->SetTrailsVisible(visible);
}

void GameWindowsHost::Install(const std::shared_ptr<GameWindowsHost>& host) { UIControllers::WindowsHost::Install(host); }

void GameWindowsHost::Uninstall(const std::shared_ptr<GameWindowsHost>& host) {
    if (host && &UIControllers::WindowsHost::Get() == host.get()) UIControllers::WindowsHost::Install(nullptr);
}

}  // namespace Korvu::Game
