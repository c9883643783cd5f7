#pragma once
// Base of everything that lives in a scene (objects and components): a stable id and a life
// token that weak references read, so game code can tell whether an object still exists.
#include <cstdint>
#include <memory>

namespace Korvu::Engine {

struct ObjectLife {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t instanceId() const { return m_id; }
    const std::shared_ptr<ObjectLife>& life() const { return m_life; }

private:
    uint64_t m_id;
    std::shared_ptr<ObjectLife> m_life;
};

// Weak reference to an engine object: becomes null once the object is destroyed (at the end of
// the frame in which Destroy was called). Copyable; never dangles.
template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(T* ptr) : m_ptr(ptr) {
        if (ptr) m_life = ptr->life();
    }

    T* get() const { return (m_life && m_life->alive) ? m_ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { m_ptr = nullptr; m_life.reset(); }

    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.get() == b.get(); }
    friend bool operator==(const ObjectRef& a, const T* b) { return a.get() == b; }

private:
    T* m_ptr = nullptr;
    std::shared_ptr<ObjectLife> m_life;
};

}  // namespace Korvu::Engine
