#pragma once
// The drag the controller states follow in a frame: on a mobile platform the first touch while a
// finger is down, else the mouse while its left button is held. Each state scales the movement
// by its own speed per source.
#include <glm/glm.hpp>

namespace Korvu::GameCore::Controllers {

struct PointerDrag {
    enum class Source { None, Touch, Mouse };

    // This frame's drag from the engine's input.
    static PointerDrag ThisFrame();

    bool held() const { return source != Source::None; }
    bool touch() const { return source == Source::Touch; }
    // `touchSpeed` for a touch, else `mouseSpeed`.
    float Speed(float touchSpeed, float mouseSpeed) const { return touch() ? touchSpeed : mouseSpeed; }

    Source source = Source::None;
    // A touch: the finger's movement in pixels; the mouse: the "Mouse X" and "Mouse Y" axes;
    // a component that is not finite reads as 0.
    glm::vec2 delta{0.0f};
    // The finger or the pointer, in screen pixels.
    glm::vec2 position{0.0f};
};

}  // namespace Korvu::GameCore::Controllers
