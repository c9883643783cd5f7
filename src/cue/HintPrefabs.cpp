/*
 * Assembles the aiming hint in code and registers the builder as a template. The root carries the
 * hint component, whose object and line pointers are filled in as the parts are created. The aim
 * line hangs directly on the root, while the ghost ball and deflection lines sit in a container,
 * so these can be switched off together with the aim line left showing.
 */
#include "cue/HintPrefabs.h"

#include <memory>
#include <string>

#include "cue/BasicHint.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/render/Renderers.h"

namespace Korvu::GameCore::Hints {

namespace {

using Engine::GameObject;

// Each line is two ribbons on the same points: a faint even band and a bright core that fades
// towards the far end.
Engine::LineRenderer* AddLine(GameObject& parent, const std::string& name, const glm::vec3& rgb, float alpha,
                              float endAlpha) {
    GameObject* obj = GameObject::Create(name, &parent);
    auto* line = obj->AddComponent<Engine::LineRenderer>();
    // Points are given in world coordinates, so moving or scaling the parent does not shift the
    // line.
    line->setUseWorldSpace(true);
    line->setPositionCount(2);
    line->setStartColor(glm::vec4(rgb, alpha));
    line->setEndColor(glm::vec4(rgb, endAlpha));
    return line;
}

void BuildHint(GameObject& root) {
    auto* hint = root.AddComponent<BasicHint>();
    const glm::vec3 white(1.0f);
    const glm::vec3 cueBall(0.55f, 0.95f, 0.92f);
    const glm::vec3 target(1.0f, 0.93f, 0.6f);

    hint->_mainLine = AddLine(root, "MainLine", white, 0.3f, 0.3f);
    hint->_mainLine2 = AddLine(root, "MainLine2", white, 0.85f, 0.55f);

    GameObject* container = GameObject::Create("Container", &root);
    hint->_hintContainer = container;

    GameObject* ghost = GameObject::Create("GhostBall", container);
    hint->_ghostBall = ghost;
    auto material = std::make_shared<Engine::Material>("GhostBall");
    material->setColor({1.0f, 1.0f, 1.0f, HintPrefabs::GHOST_BALL_ALPHA});
    material->setTransparent(true);
    material->setSmoothness(0.6f);
    auto* renderer = ghost->AddComponent<Engine::MeshRenderer>();
    // Radius 0.5 makes the diameter 1, so the object's scale equals the ball's diameter. The mesh
    // is built once and shared by every hint; the material is new for each.
    static const auto sphere = Engine::Mesh::Sphere(0.5f, 32, 16);
    renderer->setMesh(sphere);
    renderer->setMaterial(material);
    // The flat shadow quad below takes the place of a cast shadow.
    renderer->setCastShadows(false);
    auto* shadow = GameObject::Create("Shadow", ghost)->AddComponent<Engine::ShadowQuad>();
    shadow->setSize(HintPrefabs::SHADOW_SIZE);
    shadow->setOpacity(0.3f);

    // An end alpha of 0 lets the deflection lines fade out completely, unlike the aim line.
    hint->_selfBounceLine = AddLine(*container, "SelfBounceLine", cueBall, 0.3f, 0.0f);
    hint->_selfBounceLine2 = AddLine(*container, "SelfBounceLine2", cueBall, 0.85f, 0.0f);
    hint->_targetBounceLine = AddLine(*container, "TargetBounceLine", target, 0.3f, 0.0f);
    hint->_targetBounceLine2 = AddLine(*container, "TargetBounceLine2", target, 0.85f, 0.0f);
}

}  // namespace

void HintPrefabs::Register() { Engine::Templates::Register(Core::HINT_PREFAB, BuildHint); }

}  // namespace Korvu::GameCore::Hints
