#pragma once
// The game's buttons squash before they act (ButtonAnimationController): a test that presses one
// lets the squash run before it looks for the button's effect.
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "ui/controls/Animations.h"

namespace KorvuTest {

// Seconds from the release of a press on `obj` to its action: the squash's 0.3 s and a few frames.
inline float ActionDelay(Korvu::Engine::GameObject* obj) {
    return obj && obj->GetComponent<Korvu::UIControllers::Controllers::ButtonAnimationController>() ? 0.35f : 0.0f;
}

// The one text shown on a button (its shown label, or the caption of its shown picture); "" when
// none or more than one shows.
inline std::string ShownLabel(const Korvu::Engine::GameObject* button) {
    if (!button) return "";
    const auto texts = button->GetComponentsInChildren<Korvu::Engine::Text>();
    return texts.size() == 1 ? texts.front()->text() : "";
}

}  // namespace KorvuTest
