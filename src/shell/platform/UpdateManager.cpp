/*
 * Runs the update check as a routine that waits for the client's request and opens the update
 * window if a newer version is reported. CheckForUpdates makes the client, stops the previous
 * check and starts the next. The last answer stays in appUpdateInfoResult, which a check without
 * an answer leaves unchanged.
 */
#include "shell/platform/UpdateManager.h"

#include "shell/platform/LocalAppUpdateClient.h"
#include "shell/platform/StorePage.h"
#include "ui/windows/WindowManager.h"
#include "utils/Log.h"

namespace Korvu::Managers {

using Platform::UpdateAvailability;
using Utils::Log;

void UpdateManager::Awake() { s_instance = this; }

UpdateManager::~UpdateManager() {
    if (s_instance == this) s_instance = nullptr;
}

void UpdateManager::CheckForUpdates() {
    appUpdateManager = s_factory ? s_factory() : std::make_unique<Platform::LocalAppUpdateClient>();
    if (!appUpdateManager) return;
    // An earlier check still waiting for its answer must not go on beside the new one.
    StopRoutine(_check);
    _check = StartRoutine(Check(appUpdateManager->RequestAppUpdateInfo()));
}

// The request is taken by value so that the routine keeps its own share of it across frames.
Engine::Routine UpdateManager::Check(std::shared_ptr<Platform::AppUpdateRequest> request) {
    while (request && !request->isDone) co_await Engine::NextFrame{};
    if (!request || !request->result) co_return;
    appUpdateInfoResult = request->result;
    if (appUpdateInfoResult->updateAvailability == UpdateAvailability::UpdateAvailable) {
        Log::Push("Доступно обновление");
        WindowManager::ShowUpdateWindow();
    } else {
        Log::Push("Доступных обновлений нет");
    }
}

bool UpdateManager::UpdateNow() { return Platform::StorePage::Open(); }

}  // namespace Korvu::Managers
