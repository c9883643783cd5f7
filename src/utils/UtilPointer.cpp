/*
 * Answers the two pointer-over-interface questions of Util by forwarding them to the engine's
 * event system.
 */
#include "engine/EventSystem.h"
#include "utils/Util.h"

namespace Korvu::Utils {

bool Util::CheckRaycastTagOverPointer(const std::string& tagName) {
    return Engine::EventSystem::IsPointerOverUIWithTag(tagName);
}

bool Util::CheckRaycastUILayerOverPointer() {
    return Engine::EventSystem::IsPointerOverUILayer(Engine::kUILayer);
}

}  // namespace Korvu::Utils
