#include "scenes/PVEGameScene.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneRegistry.h"
#include "engine/render/Renderers.h"
#include "game/LastGameInfo.h"
#include "game/match/PVEGame.h"
#include "gameui/PVEGameUIManager.h"
#include "scenes/GameSceneStage.h"

namespace Korvu::Game {
namespace {

using Engine::GameObject;

// A warm yellow that stands out on the green cloth and from every ball colour.
constexpr glm::vec4 kArrowColour{1.0f, 0.78f, 0.08f, 1.0f};

// Flat ring in the x-z plane facing up.
std::shared_ptr<Engine::Mesh> Ring(float inner, float outer, int segments) {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = "ArrowRing";
    for (int i = 0; i <= segments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec3 d(std::cos(a), 0.0f, std::sin(a));
        mesh->positions.push_back(d * inner);
        mesh->positions.push_back(d * outer);
        mesh->normals.insert(mesh->normals.end(), 2, glm::vec3(0.0f, 1.0f, 0.0f));
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
        const uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        mesh->indices.insert(mesh->indices.end(), {a, b, d, a, d, c});
    }
    mesh->OrientToNormals();
    return mesh;
}

// Points straight down at its object's position from above: a cone whose tip lies
// kArrowTipBelow under the origin and a shaft above it.
std::shared_ptr<Engine::Mesh> DownArrow() {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = "Arrow";
    const float tip = PVEGameScene::kArrowTipBelow;
    const float head = 0.09f;
    mesh->Append(*Engine::Mesh::Cylinder(0.0f, 0.05f, head, 24),
                 glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -tip + head * 0.5f, 0.0f)));
    const float shaft = 0.14f;
    mesh->Append(*Engine::Mesh::Cylinder(0.018f, 0.018f, shaft, 16),
                 glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -tip + head + shaft * 0.5f, 0.0f)));
    return mesh;
}

Engine::MeshRenderer* Draw(GameObject* obj, std::shared_ptr<Engine::Mesh> mesh, std::shared_ptr<Engine::Material> material) {
    auto* renderer = obj->AddComponent<Engine::MeshRenderer>();
    renderer->setMesh(std::move(mesh));
    renderer->setMaterial(std::move(material));
    renderer->setCastShadows(false);
    renderer->setReceiveShadows(false);
    return renderer;
}

// The marker of the declared ball or pocket: the arrow above it (its first child, hidden in the
// top view) and a ring on the cloth round it, seen in both views.
GameObject* MakeArrow(const char* name) {
    static const auto arrowMesh = DownArrow();
    static const auto ringMesh = Ring(0.044f, 0.062f, 48);
    auto lit = std::make_shared<Engine::Material>("ArrowGraphic");
    lit->setColor(kArrowColour);
    lit->setEmission(glm::vec3(kArrowColour) * 0.45f);
    lit->setSmoothness(0.35f);
    auto flat = std::make_shared<Engine::Material>("ArrowMark");
    flat->setColor(kArrowColour);
    flat->setUnlit(true);

    GameObject* arrow = GameObject::Create(name);
    Draw(GameObject::Create(PVEGameScene::kArrowGraphic, arrow), arrowMesh, lit);
    Draw(GameObject::Create(PVEGameScene::kArrowMark, arrow), ringMesh, flat);
    arrow->SetActive(false);
    return arrow;
}

}  // namespace

void PVEGameScene::Build(Engine::Scene&) {
    // Started straight from the command line: a match as the lobby would launch it.
    if (!LastGameInfo::launchData()) LastGameInfo::InitNewGame(std::make_shared<PVEGameLaunchData>(true));

    const GameSceneStage stage = BuildGameSceneStage(kName, kGameObject);
    if (!stage.gameObject) return;
    auto* game = stage.gameObject->AddComponent<PVEGame>();
    game->arrow1 = MakeArrow(kArrow1);
    game->arrow2 = MakeArrow(kArrow2);
    game->SetCameras(stage.mainCamera->gameObject(), stage.topCamera);
    game->SetGameSoundManager(stage.sounds);
    // The scene's own interface unless one was handed in.
    GameUIView* ui = s_interface;
    if (!ui) ui = UI::PVEGameUIManager::Create(stage.gameObject);
    game->SetGameUIManager(ui);
}

void PVEGameScene::Register() { Engine::SceneRegistry::Add(kName, &Build); }

}  // namespace Korvu::Game
