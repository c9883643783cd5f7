#pragma once
// Feedback: opens the application's page in the app store. One lives in the loader scene.
#include "engine/Behaviour.h"

namespace Korvu::Review {

class ReviewController : public Engine::Behaviour {
public:
    static ReviewController* instance() { return s_instance; }

    // Opens the store page of the configured package; false when it could not be opened.
    bool Review();

    ~ReviewController() override;

protected:
    void Awake() override;

private:
    static inline ReviewController* s_instance = nullptr;
};

}  // namespace Korvu::Review
