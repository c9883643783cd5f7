#pragma once
// Pointer events for interface widgets and scene objects.
//
// Every frame, in the engine's pointer-events phase, each pointer (every touch; the mouse buttons
// when there are no touches) is hit-tested: first the interface (the topmost raycast target of
// the highest canvas), and only when no element is under it, the nearest collider on the main
// camera's ray (culling mask and eventMask; see setEventCamera). The hit object, or its nearest ancestor with a
// handler, receives:
//   press:    OnPointerDown
//   moving while pressed: OnBeginDrag once it moved dragThreshold pixels, then OnDrag each
//             frame it moves (to the object that took the drag)
//   release:  OnPointerUp (to the pressed object), OnPointerClick when the click handler under
//             the pointer is the one that was pressed, OnEndDrag when dragging
//   hover (mouse): OnPointerEnter / OnPointerExit
//
// Install() hooks the input update and the pointer phase into the frame loop; backends call it
// once (it is idempotent and survives Engine::ResetForTests).
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Camera.h"
#include "engine/PointerEvents.h"

namespace Korvu::Engine {

class GameObject;

struct PointerHit {
    GameObject* object = nullptr;
    bool overUI = false;
    glm::vec3 worldPosition{0.0f};
    glm::vec3 worldNormal{0.0f};
    Camera* camera = nullptr;
};

class EventSystem {
public:
    static void Install();

    // One frame of pointer processing (the pointer-events phase calls it).
    static void Process();
    // Forgets pressed and hovered objects (new scene, tests).
    static void Reset();

    // What a pointer at `screenPoint` would hit.
    static PointerHit Raycast(glm::vec2 screenPoint);

    // Interface elements (raycast targets) under the point, topmost first.
    static std::vector<GameObject*> UIElementsUnderPoint(glm::vec2 screenPoint);
    static bool IsPointerOverUI();                           // at Input::pointerPosition()
    static bool IsPointerOverUIWithTag(std::string_view tag);  // any element under it has the tag
    static bool IsPointerOverUILayer(int layer = kUILayer);    // any element under it is on the layer

    static float dragThreshold() { return s_dragThreshold; }  // pixels
    static void setDragThreshold(float px) { s_dragThreshold = px; }
    static uint32_t eventMask() { return s_eventMask; }  // layers scene objects are hit on
    static void setEventMask(uint32_t m) { s_eventMask = m; }
    // The camera whose ray picks scene objects; null (the default) means Camera::main(). A game
    // that shows its top view through another camera points the events at that one.
    static Camera* eventCamera();
    static void setEventCamera(Camera* camera) { s_eventCamera = camera; }
    static bool enabled() { return s_enabled; }
    static void setEnabled(bool e) { s_enabled = e; }

    // The pressed object of a pointer (-1 - button for the mouse, the finger id for touches).
    static GameObject* PressedObject(int pointerId);

private:
    struct PointerState {
        bool pressed = false;
        PointerEventData data;
        ObjectRef<GameObject> clickHandler;
        ObjectRef<GameObject> dragHandler;
        ObjectRef<GameObject> hovered;
        bool seen = false;  // updated this frame
    };
    static void Step(int pointerId, int button, glm::vec2 position, glm::vec2 delta, bool down, bool up, bool held,
                     bool hover);
    static void UpdateHover(PointerState& s, const PointerHit& hit);

    static inline std::map<int, PointerState> s_pointers;
    static inline float s_dragThreshold = 5.0f;
    static inline uint32_t s_eventMask = kAllLayers;
    static inline bool s_enabled = true;
    static inline ObjectRef<Camera> s_eventCamera;
    static inline bool s_installed = false;
};

}  // namespace Korvu::Engine
