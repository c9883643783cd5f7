#pragma once
// Pointer event handlers. A component implements any of these interfaces; the event system
// (EventSystem.h) calls the first enabled handler found on the object under the pointer or, when
// that object has none, on its nearest ancestor that has one.
#include <glm/glm.hpp>

#include "engine/Object.h"

namespace Korvu::Engine {

class Camera;
class GameObject;

struct PointerEventData {
    int pointerId = -1;  // touches: the finger id; mouse: -1 - button (left -1, right -2, middle -3)
    int button = 0;      // mouse button, 0 for touches
    glm::vec2 position{0.0f};       // pixels, bottom-left origin
    glm::vec2 delta{0.0f};          // movement this frame
    glm::vec2 pressPosition{0.0f};  // where the press began
    ObjectRef<GameObject> pointerEnter;  // what is under the pointer now
    ObjectRef<GameObject> pointerPress;  // what received the press
    ObjectRef<GameObject> pointerDrag;   // what is being dragged
    glm::vec3 worldPosition{0.0f};  // 3D hit point under the pointer (scene objects), else 0
    glm::vec3 worldNormal{0.0f};
    bool overUI = false;  // the object under the pointer is an interface element
    bool dragging = false;
    Camera* camera = nullptr;  // the camera that cast the 3D ray, null for interface hits
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

// Press and release over the same handler.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

// Every frame the pointer moves while a drag runs.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};

}  // namespace Korvu::Engine
