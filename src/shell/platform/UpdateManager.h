#pragma once
// The check for a newer version when the lobby starts, and the way to it: the store page. A new
// update client is made for every check; while an update is available, every check opens the
// update window. One lives in the loader scene.
#include <functional>
#include <memory>
#include <optional>

#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "shell/platform/AppUpdateClient.h"

namespace Korvu::Managers {

class UpdateManager : public Engine::Behaviour {
public:
    using ClientFactory = std::function<std::unique_ptr<Platform::AppUpdateClient>()>;

    static UpdateManager* instance() { return s_instance; }
    // The client each check makes; empty: the local one (LocalAppUpdateClient).
    static void SetClientFactory(ClientFactory factory) { s_factory = std::move(factory); }

    std::unique_ptr<Platform::AppUpdateClient> appUpdateManager;
    std::optional<Platform::AppUpdateInfo> appUpdateInfoResult;

    // Asks for the update information; with no answer nothing is shown.
    void CheckForUpdates();
    // Opens the store page of the running application; false when it could not be opened.
    bool UpdateNow();

    ~UpdateManager() override;

protected:
    void Awake() override;

private:
    Engine::Routine Check(std::shared_ptr<Platform::AppUpdateRequest> request);

    static inline UpdateManager* s_instance = nullptr;
    static inline ClientFactory s_factory;
    Engine::RoutineHandle _check;
};

}  // namespace Korvu::Managers
