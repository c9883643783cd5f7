#pragma once
// Hands the engine's pointer events on an object to plain callbacks, for components whose own
// member names (events called OnDrag, ...) clash with the handler interfaces.
#include <functional>

#include "engine/Behaviour.h"
#include "engine/PointerEvents.h"

namespace Korvu::GameCore {

class PointerRelay : public Engine::Behaviour,
                     public Engine::IPointerDownHandler,
                     public Engine::IPointerUpHandler,
                     public Engine::IPointerClickHandler,
                     public Engine::IDragHandler {
public:
    std::function<void()> down, up, drag, click;

    void OnPointerDown(Engine::PointerEventData&) override { Call(down); }
    void OnPointerUp(Engine::PointerEventData&) override { Call(up); }
    void OnPointerClick(Engine::PointerEventData&) override { Call(click); }
    void OnDrag(Engine::PointerEventData&) override { Call(drag); }

private:
    static void Call(const std::function<void()>& f) {
        if (f) f();
    }
};

}  // namespace Korvu::GameCore
