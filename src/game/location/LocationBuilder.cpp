#include "game/location/LocationBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/render/Renderers.h"
#include "game/location/LampBuilder.h"
#include "game/location/LocationController.h"
#include "game/location/LocationParts.h"
#include "game/location/RoomBuilder.h"
#include "game/location/TableGeometry.h"
#include "game/location/TableMeshes.h"
#include "physics/TableBase.h"
#include "physics/WorldScale.h"

namespace Korvu::Game::Location {

using namespace Korvu::Engine;

namespace {

constexpr float S = GameCore::Physics::KORVU_WORLD_SCALE;

// Fifteen balls in the pyramid with its apex on the far spot, the cue ball on the near spot.
void BuildRack(GameObject* parent, const Materials& m, float halfLength) {
    static const std::shared_ptr<Mesh> ball = Mesh::Sphere(kBallRadius, 40, 20);
    const float r = kBallRadius, gap = 0.0002f;
    auto place = [&](const char* name, const glm::vec3& at, const std::shared_ptr<Material>& mat) {
        GameObject* b = Part(name, parent, ball, mat);
        b->GetComponent<MeshRenderer>()->setCastShadows(true);
        b->transform().setLocalPosition(at);
        b->transform().setLocalEulerAngles({15.0f, 35.0f, 0.0f});
        GameObject* shadow = GameObject::Create("Shadow", parent);
        shadow->transform().setLocalPosition({at.x, 0.0004f, at.z});
        auto* quad = shadow->AddComponent<ShadowQuad>();
        quad->setSize(r * 3.4f);
        quad->setOpacity(0.75f);
        quad->setContact(true);
    };
    const float apexZ = halfLength * 0.5f;
    int index = 1;
    for (int row = 0; row < 5; ++row)
        for (int i = 0; i <= row; ++i, ++index) {
            const float x = (static_cast<float>(i) - row * 0.5f) * (2.0f * r + gap);
            const float z = apexZ + row * (2.0f * r + gap) * std::sqrt(3.0f) * 0.5f;
            place(("Ball" + std::to_string(index)).c_str(), {x, r, z}, m.ivory);
        }
    place("CueBall", {0.0f, r, -halfLength * 0.5f}, m.cueBall);
}

}  // namespace

GameObject* BuildLocation(std::string& error) {
    using GameCore::Physics::PyramidTable;
    std::array<TableGeometry, 2> plans;
    std::array<TableMeshes, 2> meshes;
    for (int size = 0; size < 2; ++size) {
        std::unique_ptr<PyramidTable> table = PyramidTable::Load(nullptr, size, {}, error);
        if (!table) return nullptr;
        if (!TableGeometry::FromTable(*table, plans[size], error)) {
            error = std::string(size ? PyramidTable::TABLE_12 : PyramidTable::TABLE_10) + ": " + error;
            return nullptr;
        }
        meshes[size] = TableMeshes::Build(plans[size], size ? 4 : 3);
    }
    const Materials m = MakeMaterials();
    const float floorY = std::min(meshes[0].floorY, meshes[1].floorY);

    GameObject* root = GameObject::Create(kLocationRoot);
    GameObject* room = GameObject::Create(kRoom, root);
    const RoomBox roomBox = BuildRoom(room, m, floorY, plans[1].halfLength * 2.0f * S);
    const float ceiling = floorY + kRoomHeight;

    Game::LocationController::Setup setup;
    setup.room = room;
    GameObject* tableObj = GameObject::Create(kTable, root);
    auto holder = [&](const char* name, GameObject* parent, std::shared_ptr<Mesh> TableMeshes::*part,
                      const std::shared_ptr<Material>& mat, float bakedEdge = kBakedEdge) {
        const std::array<std::shared_ptr<Mesh>, 2> sized{ForMaterial(meshes[0].*part, *mat, bakedEdge),
                                                          ForMaterial(meshes[1].*part, *mat, bakedEdge)};
        GameObject* obj = Part(name, parent, sized[0], mat);
        auto* renderer = obj->GetComponent<MeshRenderer>();
        renderer->setMesh(sized[0]);
        return Game::LocationController::MeshHolder{renderer, sized};
    };
    setup.cloth = holder("Cloth", tableObj, &TableMeshes::cloth, m.cloth, kClothEdge);
    setup.tableBody.push_back(holder("Cushions", tableObj, &TableMeshes::cushions, m.cushion));
    setup.tableBody.push_back(holder("Rails", tableObj, &TableMeshes::rails, m.wood));
    setup.tableBody.push_back(holder("Sights", tableObj, &TableMeshes::sights, m.sights));
    setup.tableBody.push_back(holder("Body", tableObj, &TableMeshes::body, m.bodyWood));
    GameObject* pockets = GameObject::Create("Pockets", tableObj);
    setup.pockets.push_back(holder("Holes", pockets, &TableMeshes::holes, m.hole));
    setup.pockets.push_back(holder("Rims", pockets, &TableMeshes::rims, m.leather));
    setup.pockets.push_back(holder("Nets", pockets, &TableMeshes::nets, m.net));
    setup.tableMtl = m.wood;
    setup.tableTopViewMtl = m.wood->Clone();
    setup.tableTopViewMtl->setName("RailTopView");
    setup.tableTopViewMtl->setSmoothness(0.0f);
    // From straight above the rails show their grain evenly, whatever the lamps reach, so the
    // pockets read as holes in every corner.
    setup.tableTopViewMtl->setUnlit(true);
    setup.tableTopViewMtl->setColor({1.0f, 1.05f, 1.1f, 1.0f});

    // Four shades over either table, spread wider over the 12-foot one, which also has a lamp at
    // each end. Each shade throws its own pool of light; the two middle ones (the key lights) draw
    // the balls' and the cue's shadows. They stay lit in every mode; the table lamp is the lobby's
    // extra glow over the cloth, switched off while a game runs.
    GameObject* lamp = GameObject::Create(kTableLamp, root);
    setup.tableLamp = lamp;
    AddSpot(lamp, "LobbyGlow", {0.0f, ceiling - 0.2f, 0.0f}, 0.6f, 100.0f)->setBakedOnly(true);
    for (int size = 0; size < 2; ++size) {
        const float step = size ? 0.78f : 0.68f;
        const float key = size ? 1.65f : 1.75f, outer = size ? 1.6f : 1.65f;
        GameObject* h = BuildLamp(size ? kLampHolder12ft : kLampHolder10ft, root, m,
                                  {{-1.5f * step, "ShadeLightNear", outer, 104.0f, false},
                                   {-0.5f * step, "KeyLightNear", key, 104.0f, true},
                                   {0.5f * step, "KeyLightFar", key, 104.0f, true},
                                   {1.5f * step, "ShadeLightFar", outer, 104.0f, false}},
                                  ceiling);
        (size ? setup.lampHolder12ft : setup.lampHolder10ft) = h;
    }
    GameObject* sides = GameObject::Create(kTableLampsSide, root);
    for (float sz : {-1.0f, 1.0f}) {
        const float z = sz * (plans[1].halfLength * S - 0.05f);
        setup.tableLampsSide.push_back(BuildLamp("SideLamp", sides, m, {{z, "SideLight", 0.9f, 100.0f, false}}, ceiling));
    }

    for (int size = 0; size < 2; ++size) {
        GameObject* balls = GameObject::Create(size ? kBalls12ft : kBalls10ft, root);
        BuildRack(balls, m, plans[size].halfLength * S);
        (size ? setup.balls12ft : setup.balls10ft) = balls;
    }

    GameObject* camObj = GameObject::Create(kMainCamera, root);
    camObj->setTag(Camera::kMainCameraTag);
    auto* camera = camObj->AddComponent<Camera>();
    camera->setFieldOfView(44.0f);
    camera->setNearClipPlane(0.05f);
    camera->setFarClipPlane(40.0f);
    camera->setClearFlags(CameraClear::SolidColor);
    camera->setBackgroundColor({0.012f, 0.010f, 0.008f, 1.0f});
    setup.camera = camObj;
    for (int size = 0; size < 2; ++size) {
        // From a player's height at the near end, framing the table's whole width.
        const float span = (plans[size].halfWidth + plans[size].board) * 2.0f * S;
        const float hl = plans[size].halfLength * S;
        setup.cameraPoses[size] = {{0.0f, 0.38f * span, -hl - 0.75f * span}, {0.0f, -0.12f, 0.55f}};
    }

    // What the polished balls mirror: the room and the table seen from the middle of the cloth.
    GameObject* probe = GameObject::Create("ReflectionProbe", root);
    probe->transform().setLocalPosition({0.0f, kBallRadius, 0.0f});
    // Mirrored from where on a ball it is seen: the room is a box round the probe.
    probe->AddComponent<ReflectionProbe>()->setBox(roomBox.centre, roomBox.size);
    setup.reflectionProbes.push_back(probe);

    root->AddComponent<Game::LocationController>(std::move(setup));
    return root;
}

}  // namespace Korvu::Game::Location
