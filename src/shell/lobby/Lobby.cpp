/*
 * Connects the lobby's buttons to the windows they open and fits the lobby into the shared room.
 * Awake copies the look of the room's camera to the lobby's own and switches the room's off;
 * OnDestroy switches it back on. The table size lives in the settings, and Update compares it with
 * the size last shown, so a change made in another window reaches the label.
 */
#include "shell/lobby/Lobby.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/location/LocationBuilder.h"
#include "game/location/LocationController.h"
#include "shell/Settings.h"
#include "shell/platform/UpdateManager.h"
#include "shell/quality/QualityManager.h"
#include "ui/controls/Animations.h"
#include "ui/controls/FPSController.h"
#include "ui/windows/WindowManager.h"
#include "utils/Log.h"

namespace Korvu::GameLobby {

using Game::LocationController;
using Managers::Settings;
using Managers::WindowManager;

void Lobby::Awake() {
    _instatnce = this;
    Engine::Time::setTargetFrameRate(UIControllers::Controllers::FPSController::LOBBY_FPS);
    Managers::QualityManager::SetQuality(Settings::graphicsQuality());
    LocationController* location = LocationController::instance();
    // The room may be absent, so each use of it is guarded and the lobby still works without one.
    if (location) location->SetLocationActive(true);
    Bind(_playButton, &Lobby::OnPlayButton);
    Bind(_questsButton, &Lobby::OnQuestsButton);
    Bind(_trainingButton, &Lobby::OnTrainingButton);
    Bind(_onlineButton, &Lobby::OnOnlineButton);
    Bind(_settingsButton, &Lobby::OnSettingsButton);
    Bind(_tableSizeButton, &Lobby::OnChangeTableSize);
    Settings::setTutorialCompleteMsgNeeded(false);
    if (location) {
        location->SetTopViewMtl(false);
        location->SetTableLampActive(true);
        if (Engine::GameObject* room = location->gameObject()->FindChild(Game::Location::kMainCamera))
            _roomCamera = room->GetComponent<Engine::Camera>();
    }
    if (_camera) {
        if (Engine::Camera* room = _roomCamera.get()) {
            // Clear flags and background are copied before the room's camera is disabled, so the
            // lobby camera clears the screen in the same way.
            _camera->setClearFlags(room->clearFlags());
            _camera->setBackgroundColor(room->backgroundColor());
            room->setEnabled(false);
        }
    }
    ShowTableSizeText();
}

void Lobby::Start() {
    Utils::Log::Push("Lobby started");
    if (Managers::UpdateManager* updates = Managers::UpdateManager::instance()) updates->CheckForUpdates();
}

// The match, training and quests windows change the size too.
void Lobby::Update() {
    if (_shownTableSize != Settings::TableSize()) ShowTableSizeText();
}

void Lobby::OnDestroy() {
    // The room survives a scene swap, so its camera must be handed back here or it would stay
    // disabled for the next scene.
    if (Engine::Camera* room = _roomCamera.get()) room->setEnabled(true);
    if (_instatnce == this) _instatnce = nullptr;
}

Lobby::~Lobby() {
    // Repeats the check so that the static pointer does not outlast the object even if OnDestroy
    // has not run.
    if (_instatnce == this) _instatnce = nullptr;
}

// The stored action captures this, so a bound button must not fire after the lobby is destroyed.
void Lobby::Bind(const ButtonRef& ref, void (Lobby::*action)()) {
    // An animated button acts once its squash is over.
    UIControllers::Controllers::ButtonAnimationController::Bind(ref.get(), [this, action] { (this->*action)(); });
}

void Lobby::OnPlayButton() { WindowManager::ShowGameParametersWindow(); }
void Lobby::OnQuestsButton() { WindowManager::ShowQuestsWindow(); }
void Lobby::OnTrainingButton() { WindowManager::ShowTrainingParametersWindow(); }
void Lobby::OnOnlineButton() { WindowManager::ShowUnderConstructionWindow(); }
void Lobby::OnSettingsButton() { WindowManager::ShowSettingsWindow(); }

void Lobby::OnChangeTableSize() {
    // Flips between the two sizes: 0 gives 1 (12 ft) and 1 gives 0 (10 ft). It relies on the
    // stored value being 0 or 1.
    const int size = 1 - Settings::TableSize();
    Settings::setTableSize(size);
    if (LocationController* location = LocationController::instance())
        location->SetTableSize(size ? LocationController::Table12Ft : LocationController::Table10Ft);
    ShowTableSizeText();
}

void Lobby::ShowTableSizeText() {
    // Remembering the size drawn keeps Update from setting the text again each frame.
    _shownTableSize = Settings::TableSize();
    if (Engine::Text* text = _tableSizeText.get()) text->setText(Settings::TableSize() ? "TABLE 12 FT" : "TABLE 10 FT");
}

}  // namespace Korvu::GameLobby
