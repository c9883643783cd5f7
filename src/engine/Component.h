#pragma once
// A part attached to a GameObject and owned by it. Components with a life cycle derive from
// Behaviour; plain components (data holders) derive from Component directly.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace Korvu::Engine {

class GameObject;
class Transform;
class Behaviour;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return m_gameObject; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Destroy was called on this component or its object; it is gone at the end of the frame.
    bool isDestroyPending() const;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

private:
    friend class GameObject;
    friend class ObjectLifecycle;
    GameObject* m_gameObject = nullptr;
    Behaviour* m_behaviour = nullptr;  // this, when it is one; spares casts in the frame walks
    bool m_destroyPending = false;
};

}  // namespace Korvu::Engine
