#pragma once
// A component with a life cycle. Calls, in order: Awake (when added to an active object, else on
// its first activation), OnEnable, Start (before its first Update), Update, LateUpdate (after
// every Update of the frame), OnDisable, OnDestroy. Routines started on it stop when it is
// disabled, deactivated or destroyed.
#include "engine/Component.h"
#include "engine/Routine.h"

namespace Korvu::Engine {

class Behaviour : public Component {
public:
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Engine::Shutdown: the application is about to end (before OnDisable / OnDestroy).
    virtual void OnApplicationQuit() {}

private:
    friend class ObjectLifecycle;
    bool m_enabled = true;
    bool m_awoken = false;   // Awake ran
    bool m_live = false;     // OnEnable ran without a matching OnDisable
    bool m_started = false;  // Start ran
    bool m_destroyed = false;
};

}  // namespace Korvu::Engine
