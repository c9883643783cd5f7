#pragma once
// Starts the cloud back-end when its object is created: push-messaging notices, the dependency
// check, the analytics collection switch, and from then on one queued analytics event per frame.
#include "engine/Behaviour.h"
#include "engine/Event.h"

namespace Korvu::FirebaseControllers {

class FireBaseController : public Engine::Behaviour {
public:
    static bool readyToUse() { return _readyToUse; }
    // Back to "not started" (tests and tools that start over).
    static void ResetReady() { _readyToUse = false; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Routine StartBackend();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const std::string& sender);

    static inline bool _readyToUse = false;
};

}  // namespace Korvu::FirebaseControllers
