/*
 * Gives each arrow child its own looping slide, from its present local z to a shifted one.
 */
#include "cue/DirectionArrowAnimationController.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace Korvu::GameCore::Hints {

void DirectionArrowAnimationController::Build() {
    for (int i = 0; i < static_cast<int>(SHIFT_Z.size()); ++i) {
        Engine::GameObject* child = gameObject()->GetChild(i);
        // Fewer than three children is allowed; the rest are skipped.
        if (!child) break;
        Engine::Transform* t = &child->transform();
        // Relative to where the arrow stands: child 1 at 0.5 heads for 0.35.
        const float z = t->localPosition().z + SHIFT_Z[static_cast<size_t>(i)];
        // The lambdas copy the pointer, as they outlive this loop pass.
        Bob(Engine::Tweens::To([t] { return t->localPosition().z; },
                               [t](const float& v) {
                                   glm::vec3 p = t->localPosition();
                                   p.z = v;
                                   t->setLocalPosition(p);
                               },
                               z, SLIDE_SECONDS)
                .WithTarget(t));
    }
}

}  // namespace Korvu::GameCore::Hints
