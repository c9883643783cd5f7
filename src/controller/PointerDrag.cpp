#include "controller/PointerDrag.h"

#include <cmath>

#include "engine/Input.h"

namespace Korvu::GameCore::Controllers {

using Engine::Input;

namespace {

// A movement beyond what a float holds (a pointer thrown far off the screen) moves nothing, so the
// orbit, the zoom and the cue stay finite.
glm::vec2 Finite(glm::vec2 v) { return {std::isfinite(v.x) ? v.x : 0.0f, std::isfinite(v.y) ? v.y : 0.0f}; }

}  // namespace

PointerDrag PointerDrag::ThisFrame() {
    PointerDrag drag;
    if (Input::isMobilePlatform() && Input::touchCount() > 0) {
        const Engine::Touch& touch = Input::touch(0);
        drag.source = Source::Touch;
        drag.delta = Finite(touch.deltaPosition);
        drag.position = touch.position;
    } else if (Input::IsMouseButtonHeld(0)) {
        drag.source = Source::Mouse;
        drag.delta = Finite(glm::vec2(Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")));
        drag.position = Input::pointerPosition();
    }
    return drag;
}

}  // namespace Korvu::GameCore::Controllers
