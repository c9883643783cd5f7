#include "controller/PointerDrag.h"

#include "engine/Input.h"

namespace Korvu::GameCore::Controllers {

using Engine::Input;

PointerDrag PointerDrag::ThisFrame() {
    PointerDrag drag;
    if (Input::isMobilePlatform() && Input::touchCount() > 0) {
        const Engine::Touch& touch = Input::touch(0);
        drag.source = Source::Touch;
        drag.delta = touch.deltaPosition;
        drag.position = touch.position;
    } else if (Input::IsMouseButtonHeld(0)) {
        drag.source = Source::Mouse;
        drag.delta = glm::vec2(Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y"));
        drag.position = Input::pointerPosition();
    }
    return drag;
}

}  // namespace Korvu::GameCore::Controllers
