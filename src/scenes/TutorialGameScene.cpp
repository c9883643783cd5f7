/*
 * Turns tutorial level files into registered scenes and builds them on top of the goal game scene.
 * Register loads the levels and adds one builder for each; when a scene opens, Build makes sure
 * tutorial launch data exists, lends GoalGameScene a maker that adds the level's own game class,
 * and then gives the resulting game its direction arrows. The maker is shared static state, so it
 * is set just before the nested build and cleared right after it.
 */
#include "scenes/TutorialGameScene.h"

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "cue/DirectionArrowAnimationController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneRegistry.h"
#include "engine/render/Renderers.h"
#include "game/LastGameInfo.h"
#include "game/tutorial/TutorialGame_01.h"
#include "game/tutorial/TutorialGame_02.h"
#include "game/tutorial/TutorialGame_022.h"
#include "game/tutorial/TutorialGame_03.h"
#include "scenes/GoalGameScene.h"

namespace Korvu::Game::Tutorial {

namespace {

using Engine::GameObject;

constexpr float kScale = 0.001f;  // mm to scene units
// Added to the first gap, so the 90 mm are counted from the edge of a 34 mm ball and not from its
// centre.
constexpr float kRadius = 34.0f;
// Three arrowheads (mm), nearest first, in front of the cue ball along the arrows' local -z.
constexpr float kHeight = 2.0f;
constexpr float kFirstGap = 90.0f;
constexpr float kSpacing = 110.0f;
constexpr float kHalfWidth = 42.0f;
constexpr float kLength = 76.0f;
constexpr float kNotch = 0.55f;  // share of the length the back is cut in
const glm::vec4 kArrowColour{0.45f, 0.95f, 1.0f, 1.0f};

// Same order as the level's tables and arrowsYaw arrays: index 0 is 10 ft, 1 is 12 ft.
const char* const kTableNames[2] = {"10ft", "12ft"};

// A flat arrowhead on the cloth pointing along -z, its tip at the origin, in scene units.
std::shared_ptr<Engine::Mesh> ArrowheadMesh() {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = "DirectionArrowhead";
    // Tip, left barb, notch, right barb. The notch lies at 76 * 0.55 = 41.8 mm behind the tip, the
    // barbs at 76 mm.
    const glm::vec2 points[4] = {{0.0f, 0.0f}, {-kHalfWidth, kLength}, {0.0f, kLength * kNotch}, {kHalfWidth, kLength}};
    for (const glm::vec2& p : points) {
        mesh->positions.push_back(glm::vec3(p.x, 0.0f, p.y) * kScale);
        mesh->normals.emplace_back(0.0f, 1.0f, 0.0f);
    }
    // Both triangles share the edge from tip to notch. Splitting from barb to barb instead would
    // fill the cut-out, since that line runs behind the notch.
    mesh->indices = {0, 1, 2, 0, 2, 3};
    mesh->OrientToNormals();
    return mesh;
}

GameObject* MakeArrows(GameObject* parent, const char* name, glm::vec2 cueball, float yaw,
                       const std::shared_ptr<Engine::Mesh>& mesh, const std::shared_ptr<Engine::Material>& material) {
    GameObject* arrows = GameObject::Create(name, parent);
    arrows->transform().setPosition(glm::vec3(cueball.x, kHeight, cueball.y) * kScale);
    // The heads lie on local -z, so the extra 180 degrees puts them on the side the yaw points to.
    arrows->transform().setLocalEulerAngles({0.0f, yaw + 180.0f, 0.0f});
    for (int i = 0; i < 3; ++i) {
        GameObject* head = GameObject::Create("Arrowhead " + std::to_string(i), arrows);
        // Tips stand 124, 234 and 344 mm from the ball's centre (34 + 90 + 110 * i), scaled to
        // scene units.
        head->transform().setLocalPosition({0.0f, 0.0f, -(kRadius + kFirstGap + kSpacing * i) * kScale});
        auto* renderer = head->AddComponent<Engine::MeshRenderer>();
        renderer->setMesh(mesh);
        renderer->setMaterial(material);
        renderer->setCastShadows(false);
        renderer->setReceiveShadows(false);
    }
    arrows->AddComponent<GameCore::Hints::DirectionArrowAnimationController>();
    return arrows;
}

// Gives null for a value outside the listed classes; Build then leaves the arrows out.
TutorialGameBase* AddGame(TutorialClass gameClass, GameObject& object) {
    switch (gameClass) {
        case TutorialClass::Game01: return object.AddComponent<TutorialGame_01>();
        case TutorialClass::Game02: return object.AddComponent<TutorialGame_02>();
        case TutorialClass::Game022: return object.AddComponent<TutorialGame_022>();
        case TutorialClass::Game03: return object.AddComponent<TutorialGame_03>();
    }
    return nullptr;
}

}  // namespace

// Errors are only logged, so the levels that did load are still registered. Each builder captures
// its level by value and does not depend on s_levels staying unchanged.
void TutorialGameScene::Register() {
    TutorialLevelCatalog catalog = LoadTutorialLevels();
    for (const std::string& error : catalog.errors) Engine::Debug::LogError(error);
    s_levels = std::move(catalog.levels);
    for (const TutorialLevel& level : s_levels)
        Engine::SceneRegistry::Add(TutorialSceneName(level.level.number),
                                   [level](Engine::Scene& scene) { Build(scene, level); });
}

GameObject* TutorialGameScene::MakeDirectionArrows(const TutorialLevel& level) {
    GameObject* root = GameObject::Create(kDirectionArrows);
    const auto mesh = ArrowheadMesh();
    auto material = std::make_shared<Engine::Material>("DirectionArrows");
    material->setColor(kArrowColour);
    material->setUnlit(true);
    // Takes the first ball of each table as the cue ball, so both tables must list at least one.
    for (size_t size = 0; size < 2; ++size)
        MakeArrows(root, kTableNames[size], level.level.tables[size].balls.front(), level.arrowsYaw[size], mesh,
                   material);
    return root;
}

void TutorialGameScene::Build(Engine::Scene& scene, const TutorialLevel& level) {
    // The cast also fails on null, so absent data and data of another game type are both replaced.
    // The launch data takes a zero-based level: level 1 is passed as 0.
    if (!std::dynamic_pointer_cast<TutorialGameLaunchData>(LastGameInfo::launchData()))
        LastGameInfo::InitNewGame(std::make_shared<TutorialGameLaunchData>(level.level.number - 1, true));
    TutorialGameBase* game = nullptr;
    GoalGames::GoalGameScene::SetGameMaker([&game, &level](GameObject& object) -> GoalGames::GoalGameBase* {
        game = AddGame(level.gameClass, object);
        return game;
    });
    GoalGames::GoalGameScene::Build(scene, level.level);
    // The maker holds references to this call's locals, so it must not outlive the call.
    GoalGames::GoalGameScene::SetGameMaker({});
    if (game) game->SetDirectionArrows(MakeDirectionArrows(level));
}

}  // namespace Korvu::Game::Tutorial
