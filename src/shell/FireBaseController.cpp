/*
 * Brings the back-end up in a coroutine and then drains the analytics queue. Awake subscribes to
 * the messaging notices and starts the routine; once the dependency check succeeds, the routine
 * sets a static flag, and Update sends nothing until then.
 */
#include "shell/FireBaseController.h"

#include "engine/Log.h"
#include "shell/AnalyticsAdapters.h"
#include "shell/LocalBackend.h"

namespace Korvu::FirebaseControllers {

using Backend::DependencyStatus;
using Backend::LocalBackend;

void FireBaseController::Awake() {
    // The events are static and outlive this object, so OnDestroy must remove the same pairs of
    // object and method.
    LocalBackend::TokenReceived.Add(this, &FireBaseController::OnTokenReceived);
    LocalBackend::MessageReceived.Add(this, &FireBaseController::OnMessageReceived);
    StartRoutine(StartBackend());
}

Engine::Routine FireBaseController::StartBackend() {
    const std::shared_ptr<Backend::DependencyCheck> check = LocalBackend::CheckAndFixDependenciesAsync();
    // A named awaitable: GCC 12 destroys a temporary one inside co_await twice.
    Engine::WaitUntil finished{[check] { return check->isCompleted(); }};
    co_await finished;
    // Any other status ends the routine for good: there is no retry, and the flag is not set.
    if (check->result() != DependencyStatus::Available) {
        Engine::Debug::LogError("Could not resolve all back-end dependencies: " +
                                std::string(Backend::DependencyStatusName(check->result())));
        co_return;
    }
    // LocalBackend::LogEvent drops what reaches it while collection is off, so the switch must be
    // on by the time Update starts sending.
    LocalBackend::SetAnalyticsCollectionEnabled(true);
    _readyToUse = true;
    Engine::Debug::Log("Back-end is ready");
}

void FireBaseController::Update() {
    if (_readyToUse) Analytics::FirebaseAnalyticsController::SendQueuedEvent();
}

void FireBaseController::OnDestroy() {
    LocalBackend::TokenReceived.Remove(this, &FireBaseController::OnTokenReceived);
    LocalBackend::MessageReceived.Remove(this, &FireBaseController::OnMessageReceived);
}

// The token is a credential of the device; only its arrival is logged.
void FireBaseController::OnTokenReceived(const std::string& /*token*/) {
    Engine::Debug::Log("Received Registration Token:");
}

void FireBaseController::OnMessageReceived(const std::string& sender) {
    Engine::Debug::Log("Received a new message from: " + sender);
}

}  // namespace Korvu::FirebaseControllers
