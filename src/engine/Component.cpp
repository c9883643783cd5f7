/*
 * Forwards object-level questions to the owning GameObject, which must be set before these calls.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"

namespace Korvu::Engine {

Transform& Component::transform() const { return m_gameObject->transform(); }
const std::string& Component::name() const { return m_gameObject->name(); }
const std::string& Component::tag() const { return m_gameObject->tag(); }
bool Component::CompareTag(std::string_view tag) const { return m_gameObject->CompareTag(tag); }

bool Component::isDestroyPending() const {
    // A pending object counts even when the component's own flag is unset.
    return m_destroyPending || m_gameObject->isDestroyPending();
}

}  // namespace Korvu::Engine
