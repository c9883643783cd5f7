/*
 * Publishes the most recently woken controller, which withdraws itself only while still current,
 * and forwards feedback to the store page.
 */
#include "shell/platform/ReviewController.h"

#include "shell/platform/StorePage.h"

namespace Korvu::Review {

void ReviewController::Awake() { s_instance = this; }

ReviewController::~ReviewController() {
    if (s_instance == this) s_instance = nullptr;
}

bool ReviewController::Review() { return Platform::StorePage::Open(); }

}  // namespace Korvu::Review
