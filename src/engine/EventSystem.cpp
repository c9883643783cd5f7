/*
 * Turns touches and mouse buttons into handler calls on game objects. Install puts Process into
 * the frame loop; Process calls Step for each touch or button, and Step raycasts, refreshes the
 * pointer's stored state and sends press, drag, release and hover events. FindHandler picks the
 * receiving object and Send calls its handlers. What was pressed, dragged or hovered is kept
 * between frames in s_pointers as ObjectRefs, which are read again before use because handlers may
 * destroy objects.
 */
#include "engine/EventSystem.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ScenePhysics.h"
#include "engine/ui/Widgets.h"

namespace Korvu::Engine {

namespace {

// A component that is not a Behaviour has no enabled state to check here, so it receives events
// until its destruction is pending. `c` must not be null.
bool Receives(Component* c) {
    if (c->isDestroyPending()) return false;
    if (auto* b = dynamic_cast<Behaviour*>(c)) return b->isActiveAndEnabled();
    return true;
}

template <class Handler>
bool HasHandler(GameObject* obj) {
    for (Handler* h : obj->GetComponents<Handler>())
        if (Receives(dynamic_cast<Component*>(h))) return true;
    return false;
}

// The object itself or its nearest ancestor with an enabled handler of that kind.
template <class Handler>
GameObject* FindHandler(GameObject* start) {
    // An inactive object or one with only disabled handlers is passed over, and the search goes on
    // to its parent.
    for (GameObject* o = start; o; o = o->parent())
        if (!o->isDestroyPending() && o->activeInHierarchy() && HasHandler<Handler>(o)) return o;
    return nullptr;
}

// Calls `fn` on each handler of type Handler on the object. Eligibility is tested just before each
// call, so a handler disabled by an earlier one is skipped, and the loop ends once the object
// itself is gone.
template <class Handler, class Fn>
void Send(GameObject* obj, Fn fn) {
    if (!obj) return;
    ObjectRef<GameObject> ref(obj);
    for (Handler* h : obj->GetComponents<Handler>()) {
        if (!ref) return;
        auto* c = dynamic_cast<Component*>(h);
        ObjectRef<Component> alive(c);
        if (alive && Receives(c)) fn(*h);
    }
}

}  // namespace

void EventSystem::Install() {
    if (s_installed) return;
    s_installed = true;
    Engine::AddPhaseHook(FramePhase::Input, [] { Input::Update(); });
    Engine::AddPhaseHook(FramePhase::PointerEvents, [] { Process(); });
    // The installed flag is left set on reset, because the phase hooks stay registered and a
    // second Install would run input twice per frame.
    Engine::AddResetHook([] {
        Input::Reset();
        Reset();
    });
}

// Drops the state without sending exit, up or end-drag events. The mask, threshold and enabled
// flag keep their values.
void EventSystem::Reset() {
    s_pointers.clear();
    s_eventCamera.reset();
}

Camera* EventSystem::eventCamera() {
    Camera* c = s_eventCamera.get();
    // A chosen camera that is disabled or inactive is bypassed but not forgotten, so it takes over
    // again once enabled.
    if (c && c->gameObject() && c->isActiveAndEnabled()) return c;
    return Camera::main();
}

PointerHit EventSystem::Raycast(glm::vec2 screenPoint) {
    PointerHit hit;
    auto ui = Canvas::RaycastAll(screenPoint);
    // An interface hit ends the search, leaving the world position and normal at zero and the
    // camera null.
    if (!ui.empty()) {
        hit.object = ui.front()->gameObject();
        hit.overUI = true;
        return hit;
    }
    Camera* cam = eventCamera();
    if (!cam) return hit;
    glm::vec4 r = cam->pixelRect();
    // The rectangle is x, y, width, height. Points outside the camera's view hit no scene object;
    // points on the edge count as inside.
    if (screenPoint.x < r.x || screenPoint.y < r.y || screenPoint.x > r.x + r.z || screenPoint.y > r.y + r.w) return hit;
    QueryHit rh;
    float range = cam->farClipPlane() - cam->nearClipPlane();
    // A layer must be in both masks: one the camera does not show cannot be hit, even if eventMask
    // includes it.
    if (ScenePhysics::Raycast(cam->ScreenPointToRay(screenPoint), rh, range, cam->cullingMask() & s_eventMask)) {
        hit.object = rh.gameObject();
        hit.worldPosition = rh.point;
        hit.worldNormal = rh.normal;
        hit.camera = cam;
    }
    return hit;
}

std::vector<GameObject*> EventSystem::UIElementsUnderPoint(glm::vec2 screenPoint) {
    std::vector<GameObject*> out;
    for (Visual* g : Canvas::RaycastAll(screenPoint)) out.push_back(g->gameObject());
    return out;
}

bool EventSystem::IsPointerOverUI() { return !Canvas::RaycastAll(Input::pointerPosition()).empty(); }

bool EventSystem::IsPointerOverUIWithTag(std::string_view tag) {
    for (GameObject* o : UIElementsUnderPoint(Input::pointerPosition()))
        if (o->CompareTag(tag)) return true;
    return false;
}

bool EventSystem::IsPointerOverUILayer(int layer) {
    for (GameObject* o : UIElementsUnderPoint(Input::pointerPosition()))
        if (o->layer() == layer) return true;
    return false;
}

GameObject* EventSystem::PressedObject(int pointerId) {
    auto it = s_pointers.find(pointerId);
    // Uses find, not operator[], so that asking about an unknown pointer does not create a state
    // for it.
    return it != s_pointers.end() && it->second.pressed ? it->second.data.pointerPress.get() : nullptr;
}

// `hovered` stores the object that handles enter, not the raw hit, so moving between two children
// of one handler sends nothing. The exit receiver is looked up from that object and may be one of
// its ancestors.
void EventSystem::UpdateHover(PointerState& s, const PointerHit& hit) {
    GameObject* now = hit.object ? FindHandler<IPointerEnterHandler>(hit.object) : nullptr;
    GameObject* before = s.hovered.get();
    if (now == before) return;
    if (GameObject* exitObj = before ? FindHandler<IPointerExitHandler>(before) : nullptr)
        Send<IPointerExitHandler>(exitObj, [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
    s.hovered = now;
    if (now) Send<IPointerEnterHandler>(now, [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
}

void EventSystem::Step(int pointerId, int button, glm::vec2 position, glm::vec2 delta, bool down, bool up, bool held,
                       bool hover) {
    PointerState& s = s_pointers[pointerId];
    s.seen = true;
    // An idle pointer without hover stops here, which saves a raycast.
    if (!down && !up && !s.pressed && !hover) return;

    PointerHit hit = Raycast(position);
    PointerEventData& d = s.data;
    d.pointerId = pointerId;
    d.button = button;
    d.position = position;
    d.delta = delta;
    d.pointerEnter = hit.object;
    d.overUI = hit.overUI;
    d.worldPosition = hit.worldPosition;
    d.worldNormal = hit.worldNormal;
    d.camera = hit.camera;

    if (hover) UpdateHover(s, hit);

    if (down && !s.pressed) {
        s.pressed = true;
        d.pressPosition = position;
        d.dragging = false;
        GameObject* target = hit.object;
        // Each kind of handler is looked up on its own. Pressing a button inside a draggable list
        // can send the click to the button and the drag to the list.
        GameObject* downObj = target ? FindHandler<IPointerDownHandler>(target) : nullptr;
        GameObject* clickObj = target ? FindHandler<IPointerClickHandler>(target) : nullptr;
        GameObject* dragObj = target ? FindHandler<IDragHandler>(target) : nullptr;
        if (!dragObj && target) dragObj = FindHandler<IBeginDragHandler>(target);
        // The click object stands in when nothing handles the press, so PressedObject still has an
        // answer and the release has a place to start its search.
        d.pointerPress = downObj ? downObj : clickObj;
        d.pointerDrag = dragObj;
        s.clickHandler = clickObj;
        s.dragHandler = dragObj;
        if (downObj) Send<IPointerDownHandler>(downObj, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    } else if (s.pressed && (held || up)) {
        GameObject* dragObj = s.dragHandler.get();
        // With the threshold at 5, a press at (0, 0) that moves to (3, 4) is exactly 5 pixels away
        // and starts the drag. OnDrag can follow in the same step.
        if (dragObj && !d.dragging && glm::distance(position, d.pressPosition) >= s_dragThreshold) {
            d.dragging = true;
            Send<IBeginDragHandler>(dragObj, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        }
        // Read again because OnBeginDrag may have destroyed the object.
        dragObj = s.dragHandler.get();
        if (dragObj && d.dragging && delta != glm::vec2(0.0f))
            Send<IDragHandler>(dragObj, [&](IDragHandler& h) { h.OnDrag(d); });
    }

    // A separate test, not an else: when press and release arrive in one step, down, up and click
    // are all sent in that step.
    if (up && s.pressed) {
        GameObject* pressObj = d.pointerPress.get();
        if (GameObject* upObj = pressObj ? FindHandler<IPointerUpHandler>(pressObj) : nullptr)
            Send<IPointerUpHandler>(upObj, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        GameObject* clickNow = hit.object ? FindHandler<IPointerClickHandler>(hit.object) : nullptr;
        if (GameObject* clickObj = s.clickHandler.get(); clickObj && clickObj == clickNow)
            Send<IPointerClickHandler>(clickObj, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
        if (GameObject* dragObj = s.dragHandler.get(); dragObj && d.dragging)
            Send<IEndDragHandler>(dragObj, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
        // Cleared after the handlers have run, so they still see the pressed and dragged objects
        // in the event data.
        s.pressed = false;
        d.dragging = false;
        d.pointerPress.reset();
        d.pointerDrag.reset();
        s.clickHandler.reset();
        s.dragHandler.reset();
    }
}

void EventSystem::Process() {
    // While disabled, nothing is released: a pressed pointer keeps its state until processing
    // resumes.
    if (!s_enabled) return;
    for (auto& [id, s] : s_pointers) s.seen = false;

    if (Input::touchCount() > 0) {
        for (const Touch& t : Input::touches()) {
            bool up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            bool down = t.phase == TouchPhase::Began;
            if (t.phase == TouchPhase::Canceled) {
                // A cancelled touch lets go without a click.
                auto it = s_pointers.find(t.fingerId);
                if (it != s_pointers.end()) it->second.clickHandler.reset();
            }
            Step(t.fingerId, 0, t.position, t.deltaPosition, down, up, !up, false);
        }
    } else {
        // Button b becomes pointer -1 - b, so 0, 1 and 2 map to -1, -2 and -3, apart from finger
        // ids of 0 and up. Only button 0 carries hover, otherwise each button would send its own
        // enter and exit.
        for (int b = 0; b < kMouseButtonCount; ++b)
            Step(-1 - b, b, Input::pointerPosition(), Input::pointerDelta(), Input::WasMouseButtonPressed(b),
                 Input::WasMouseButtonReleased(b), Input::IsMouseButtonHeld(b), b == 0);
    }

    // Pointers that vanished while pressed (a touch list that emptied, a switch between mouse and
    // touch) are released without a click.
    for (auto it = s_pointers.begin(); it != s_pointers.end();) {
        PointerState& s = it->second;
        if (!s.seen && s.pressed) {
            s.clickHandler.reset();
            Step(it->first, s.data.button, s.data.position, glm::vec2(0.0f), false, true, false, false);
        }
        // Step marks the pointer as seen, so a touch released just above survives this pass and is
        // erased on the next one. Mouse entries have negative ids and stay, which keeps their
        // hover state.
        if (!s.seen && !s.pressed && it->first >= 0) it = s_pointers.erase(it);
        else ++it;
    }
}

}  // namespace Korvu::Engine
