/*
 * Turns the quest levels' data into scenes. Register loads the levels and adds one scene for each,
 * whose builder passes its own copy of the level to Build. Build first sees that launch data
 * exists, then sets up the stage, then the level's balls, view and guides, and last the game,
 * which is handed all of these. Level points are millimetres on the cloth and become scene units
 * in OnCloth. The game maker and the interface are read when a scene is built, so they must be set
 * before that.
 */
#include "scenes/GoalGameScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneRegistry.h"
#include "engine/render/Renderers.h"
#include "game/LastGameInfo.h"
#include "game/goal/CommonGoalGame.h"
#include "game/goal/GoalLevelCatalog.h"
#include "game/location/LocationController.h"
#include "gameui/GoalGameUIManager.h"
#include "shell/Settings.h"

namespace Korvu::Game::GoalGames {

namespace {

using Engine::GameObject;
using Managers::Settings;

constexpr float kScale = 0.001f;  // mm to scene units
// Ball radius in mm; used as a height it puts the centre of a ball that rests on the cloth.
constexpr float kRadius = 34.0f;
// The guide: a flat arrow just over the cloth, from the cue ball's rim to the level's point.
constexpr float kGuideHeight = 2.0f;
constexpr float kGuideGap = 12.0f;
constexpr float kShaftHalfWidth = 7.0f;
constexpr float kHeadLength = 55.0f;
constexpr float kHeadHalfWidth = 24.0f;
const glm::vec4 kGuideColour{1.0f, 0.78f, 0.08f, 1.0f};  // the match's marker yellow

const char* const kTableNames[2] = {"10ft", "12ft"};

// The point's second number becomes z, and the height is scaled too: {500, 200} at height 34 gives
// (0.5, 0.034, 0.2).
glm::vec3 OnCloth(glm::vec2 xz, float heightMm) { return glm::vec3(xz.x, heightMm, xz.y) * kScale; }

// Shaft and head in the x-z plane facing up, in scene units.
std::shared_ptr<Engine::Mesh> ArrowMesh(glm::vec2 from, glm::vec2 to) {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = "GuideArrow";
    const glm::vec2 d = to - from;
    const float length = std::sqrt(glm::dot(d, d));
    // Too short to have a usable direction; the division below would break down at zero length, so
    // the mesh stays empty.
    if (length < 1.0f) return mesh;
    const glm::vec2 u = d / length;
    const glm::vec2 side(-u.y, u.x);
    // An arrow shorter than the usual head is all head: at 40 mm the head is 40 long and the neck
    // falls on the start point.
    const float head = std::min(kHeadLength, length);
    const glm::vec2 neck = to - u * head;
    // The index lists below rely on this order: 0 to 3 are the shaft's corners, 4 and 5 the head's
    // base, 6 the tip.
    const glm::vec2 points[7] = {
        from + side * kShaftHalfWidth, from - side * kShaftHalfWidth, neck - side * kShaftHalfWidth,
        neck + side * kShaftHalfWidth, neck + side * kHeadHalfWidth,  neck - side * kHeadHalfWidth, to,
    };
    for (const glm::vec2& p : points) {
        mesh->positions.push_back(OnCloth(p, kGuideHeight));
        mesh->normals.emplace_back(0.0f, 1.0f, 0.0f);
    }
    if (length > head) mesh->indices.insert(mesh->indices.end(), {0, 1, 2, 0, 2, 3});
    mesh->indices.insert(mesh->indices.end(), {4, 5, 6});
    mesh->OrientToNormals();
    return mesh;
}

GameObject* MakeGuide(GameObject* parent, const GoalLevelTable& table) {
    GameObject* holder = GameObject::Create("Guide", parent);
    // The holder is made even when there is no arrow, so each table size keeps its place among the
    // children.
    if (!table.guideTo || table.balls.empty()) return holder;
    const glm::vec2 cueball = table.balls.front();
    const glm::vec2 to = *table.guideTo;
    const glm::vec2 d = to - cueball;
    const float length = std::sqrt(glm::dot(d, d));
    // The arrow starts 34 + 12 mm out, so a distance of 47 or less leaves at most 1 mm to draw;
    // this also keeps a zero length out of the division below.
    if (length <= kRadius + kGuideGap + 1.0f) return holder;
    auto material = std::make_shared<Engine::Material>("GuideArrow");
    material->setColor(kGuideColour);
    material->setUnlit(true);
    GameObject* arrow = GameObject::Create(GoalGameScene::kGuideArrow, holder);
    auto* renderer = arrow->AddComponent<Engine::MeshRenderer>();
    // With the point 300 mm away the arrow starts 46 mm out and is 254 mm long: a 199 mm shaft and
    // the 55 mm head.
    renderer->setMesh(ArrowMesh(cueball + d / length * (kRadius + kGuideGap), to));
    renderer->setMaterial(material);
    renderer->setCastShadows(false);
    renderer->setReceiveShadows(false);
    return holder;
}

// One child per table size, each with one child per ball in ball order.
GameObject* MakeLayouts(const GoalLevel& level) {
    GameObject* root = GameObject::Create(GoalGameScene::kBallsPositions);
    for (size_t size = 0; size < 2; ++size) {
        GameObject* layout = GameObject::Create(kTableNames[size], root);
        const auto& balls = level.tables[size].balls;
        for (size_t i = 0; i < balls.size(); ++i)
            GameObject::Create("Ball " + std::to_string(i), layout)->transform().setPosition(OnCloth(balls[i], kRadius));
    }
    return root;
}

// One child per table size; where the level gives a yaw, it holds the view's start pose over ball 0.
GameObject* MakeCueOrientations(const GoalLevel& level) {
    if (!level.tables[0].cueYaw && !level.tables[1].cueYaw) return nullptr;
    GameObject* root = GameObject::Create(GoalGameScene::kCueOrientation);
    for (size_t size = 0; size < 2; ++size) {
        GameObject* holder = GameObject::Create(kTableNames[size], root);
        const GoalLevelTable& table = level.tables[size];
        if (!table.cueYaw) continue;
        GameObject* view = GameObject::Create("Cue", holder);
        view->transform().setPosition(OnCloth(table.balls.front(), kRadius));
        view->transform().setLocalEulerAngles({0.0f, *table.cueYaw, 0.0f});
    }
    return root;
}

// One child per table size holding its guide arrow, if the level gives one.
GameObject* MakeGuides(const GoalLevel& level) {
    if (!level.tables[0].guideTo && !level.tables[1].guideTo) return nullptr;
    GameObject* root = GameObject::Create(GoalGameScene::kGoalObjects);
    for (size_t size = 0; size < 2; ++size) MakeGuide(root, level.tables[size]);
    return root;
}

// The launch of a level started without one, as the quests window launches it.
void LaunchFromCommandLine(const GoalLevel& level) {
    // One number carries two choices: odd means the 12-foot table, and below 2 turns the hints on.
    // So 1 is 12-foot with hints, 2 is 10-foot without.
    const int difficulty = std::clamp(Settings::lastQuestDifficulty(), 0, 3);
    const auto size = difficulty % 2 == 1 ? LocationController::Table12Ft : LocationController::Table10Ft;
    // With a location controller alive the size goes through it; without one only the setting is
    // written.
    if (LocationController* location = LocationController::instance())
        location->SetTableSize(size);
    else
        Settings::setTableSize(size);
    // The launch data counts levels from zero: level 1 is passed as 0.
    LastGameInfo::InitNewGame(std::make_shared<GoalGameLaunchData>(difficulty, level.number - 1, difficulty < 2));
}

}  // namespace

void GoalGameScene::Register() {
    GoalLevelCatalog catalog = LoadGoalLevels();
    for (const std::string& error : catalog.errors) Engine::Debug::LogError(error);
    s_levels = std::move(catalog.levels);
    for (const GoalLevel& level : s_levels)
        Engine::SceneRegistry::Add(Settings::QuestLevelSceneName(level.number),
                                   [level](Engine::Scene& scene) { Build(scene, level); });
}

void GoalGameScene::Build(Engine::Scene& scene, const GoalLevel& level) {
    // The tutorial levels are built here too, under their own names.
    const std::string sceneName = scene.name().empty() ? Settings::QuestLevelSceneName(level.number) : scene.name();
    // Comes before the stage, because it sets the table size and the room may be built there.
    if (!LastGameInfo::goalLaunchData()) LaunchFromCommandLine(level);

    const GameSceneStage stage = BuildGameSceneStage(sceneName.c_str(), kGameObject);
    if (!stage.gameObject) return;

    GameObject* balls = MakeLayouts(level);
    GameObject* cue = MakeCueOrientations(level);
    GameObject* goal = MakeGuides(level);

    GoalGameBase* game = s_gameMaker ? s_gameMaker(*stage.gameObject)
                                     : stage.gameObject->AddComponent<Common::CommonGoalGame>();
    // cue and goal are null when the level gives no yaw, or no guide, for either table size.
    game->SetLevelObjects(balls, cue, goal);
    game->SetLevelInfo(level.number, level.name, level.goal);
    game->SetCameras(stage.mainCamera->gameObject(), stage.topCamera);
    game->SetGameSoundManager(stage.sounds);
    // The scene's own quest interface unless one was handed in.
    GameUIView* ui = s_interface;
    if (!ui) ui = UI::GoalGameUIManager::Create(stage.gameObject);
    game->SetGameUIManager(ui);
}

}  // namespace Korvu::Game::GoalGames
