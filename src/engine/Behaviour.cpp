/*
 * Switches a component on and off and starts or stops its routines, leaving life-cycle work to
 * ObjectLifecycle and scheduling to Routines.
 */
#include "engine/Behaviour.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectLifecycle.h"

namespace Korvu::Engine {

void Behaviour::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    ObjectLifecycle::Refresh(*this);
}

bool Behaviour::isActiveAndEnabled() const { return m_live; }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!routine.valid()) return {};
    if (m_destroyed || isDestroyPending() || !m_enabled || !gameObject()->activeInHierarchy()) {
        Debug::LogWarning(fmt::format(
            "Routine not started: object '{}' is inactive, disabled or being destroyed", name()));
        return {};
    }
    // Passing this as owner is what lets StopRoutine check ownership.
    return Routines::Start(std::move(routine), this);
}

// A handle owned by another component is ignored, as is one without state.
void Behaviour::StopRoutine(const RoutineHandle& handle) {
    if (handle.state() && handle.state()->owner == this) Routines::Stop(handle);
}

void Behaviour::StopAllRoutines() { Routines::StopAll(this); }

}  // namespace Korvu::Engine
