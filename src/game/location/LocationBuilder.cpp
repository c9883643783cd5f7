#include "game/location/LocationBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/render/Renderers.h"
#include "game/location/LocationController.h"
#include "game/location/LocationTextures.h"
#include "game/location/TableGeometry.h"
#include "game/location/TableMeshes.h"
#include "physics/TableBase.h"
#include "physics/WorldScale.h"

namespace Korvu::Game::Location {

using namespace Korvu::Engine;

namespace {

constexpr float S = GameCore::Physics::KORVU_WORLD_SCALE;
constexpr float kLampHeight = 1.0f;  // shade rims above the cloth

std::shared_ptr<Material> MakeMaterial(const char* name, const glm::vec4& colour, float smoothness,
                                       std::shared_ptr<PixelImage> texture = nullptr, float tiling = 1.0f) {
    auto m = std::make_shared<Material>(name);
    m->setColor(colour);
    m->setSmoothness(smoothness);
    if (texture) {
        m->SetTexture(Material::kMainTexture, std::move(texture));
        m->mainTextureScaleOffset = {tiling, tiling, 0.0f, 0.0f};
    }
    return m;
}

// Matte surfaces that never move take their lamp light per vertex: split finely enough to carry
// the pools of light under the lamps.
constexpr float kBakedEdge = 0.5f;

std::shared_ptr<Mesh> ForMaterial(std::shared_ptr<Mesh> mesh, const Material& mat) {
    if (!mesh || !mat.bakedLighting()) return mesh;
    return mesh->Refined(kBakedEdge);
}

// The room and the table cast no shadow maps: only what moves over the cloth does.
GameObject* Part(const char* name, GameObject* parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
    GameObject* obj = GameObject::Create(name, parent);
    auto* r = obj->AddComponent<MeshRenderer>();
    r->setMesh(ForMaterial(std::move(mesh), *mat));
    r->setMaterial(std::move(mat));
    r->setCastShadows(false);
    return obj;
}

struct Materials {
    std::shared_ptr<Material> cloth, wood, bodyWood, sights, hole, leather, net, floor, wall, panel, ceiling;
    std::shared_ptr<Material> furniture, upholstery;
    std::shared_ptr<Material> ivory, cueBall, shade, brass, glow, inside;
};

Materials MakeMaterials() {
    Materials m;
    m.cloth = MakeMaterial("Cloth", {0.03f, 0.21f, 0.075f, 1.0f}, 0.12f, Textures::Cloth(), 2.0f);
    m.cloth->setSheen(0.8f);
    m.cloth->setBakedLighting(true);
    auto wood = Textures::Wood();
    m.wood = MakeMaterial("Rail", {1.0f, 1.0f, 1.0f, 1.0f}, 0.66f, wood, 1.6f);
    m.bodyWood = MakeMaterial("TableBody", {0.8f, 0.8f, 0.8f, 1.0f}, 0.55f, wood, 1.6f);
    m.sights = MakeMaterial("Sights", {0.86f, 0.84f, 0.76f, 1.0f}, 0.85f);
    m.hole = MakeMaterial("PocketHole", {0.006f, 0.006f, 0.006f, 1.0f}, 0.05f);
    m.leather = MakeMaterial("Leather", {0.05f, 0.024f, 0.012f, 1.0f}, 0.5f);
    m.net = MakeMaterial("Net", {1.0f, 1.0f, 1.0f, 1.0f}, 0.1f, Textures::Net(), 1.0f);
    m.net->setTransparent(true);
    m.floor = MakeMaterial("Floor", {1.0f, 1.0f, 1.0f, 1.0f}, 0.45f, Textures::FloorBoards(), 0.4f);
    m.wall = MakeMaterial("Wall", {0.20f, 0.26f, 0.18f, 1.0f}, 0.05f, Textures::Plaster(), 0.5f);
    m.panel = MakeMaterial("Wainscot", {1.6f, 1.4f, 1.2f, 1.0f}, 0.5f, wood, 1.0f);
    m.furniture = MakeMaterial("Furniture", {1.3f, 1.15f, 1.0f, 1.0f}, 0.4f, wood, 1.0f);
    m.upholstery = MakeMaterial("Upholstery", {0.22f, 0.05f, 0.04f, 1.0f}, 0.1f, Textures::Cloth(), 3.0f);
    m.ceiling = MakeMaterial("Ceiling", {0.25f, 0.22f, 0.19f, 1.0f}, 0.0f);
    for (const auto& baked : {m.floor, m.wall, m.panel, m.ceiling, m.furniture, m.upholstery})
        baked->setBakedLighting(true);
    m.ivory = MakeMaterial("Ivory", {0.86f, 0.78f, 0.60f, 1.0f}, 0.92f);
    m.ivory->setClearCoat(1.0f);
    m.cueBall = MakeMaterial("CueBall", {0.92f, 0.87f, 0.74f, 1.0f}, 0.92f, Textures::CueBall(), 1.0f);
    m.cueBall->setClearCoat(1.0f);
    m.shade = MakeMaterial("LampShade", {0.02f, 0.10f, 0.045f, 1.0f}, 0.75f);
    m.shade->setMetallic(0.3f);
    m.brass = MakeMaterial("Brass", {0.55f, 0.38f, 0.14f, 1.0f}, 0.7f);
    m.brass->setMetallic(0.9f);
    m.glow = MakeMaterial("LampGlow", {1.0f, 0.95f, 0.85f, 1.0f}, 0.0f);
    m.glow->setUnlit(true);
    m.glow->setEmission({0.9f, 0.8f, 0.6f});
    m.inside = MakeMaterial("LampInside", {0.0f, 0.0f, 0.0f, 1.0f}, 0.0f);
    m.inside->setUnlit(true);
    m.inside->setEmission({0.30f, 0.26f, 0.18f});
    return m;
}

// One shade on a rod from the bar: a green cone with a glowing diffuser under it.
void AddShade(GameObject* parent, const Materials& m, const glm::vec3& at) {
    static const std::shared_ptr<Mesh> cone = Mesh::Cylinder(0.17f, 0.055f, 0.14f, 40, false);
    static const std::shared_ptr<Mesh> inner = [] {
        // The cone's inside: the same cone turned inside out.
        auto mesh = std::make_shared<Mesh>(*Mesh::Cylinder(0.168f, 0.053f, 0.138f, 40, false));
        for (glm::vec3& n : mesh->normals) n = -n;
        mesh->OrientToNormals();
        return mesh;
    }();
    static const std::shared_ptr<Mesh> diffuser = [] {
        auto mesh = std::make_shared<Mesh>(*Mesh::Cylinder(0.085f, 0.085f, 0.004f, 40, true));
        return mesh;
    }();
    static const std::shared_ptr<Mesh> cap = Mesh::Cylinder(0.03f, 0.02f, 0.05f, 16, true);
    GameObject* shade = Part("Shade", parent, cone, m.shade);
    shade->transform().setLocalPosition(at + glm::vec3(0.0f, 0.07f, 0.0f));
    Part("Inside", shade, inner, m.inside)->transform().setLocalScale(glm::vec3(1.0f));
    Part("Diffuser", shade, diffuser, m.glow)->transform().setLocalPosition({0.0f, 0.045f, 0.0f});
    Part("Cap", shade, cap, m.brass)->transform().setLocalPosition({0.0f, 0.09f, 0.0f});
}

Light* AddSpot(GameObject* parent, const char* name, const glm::vec3& at, float intensity, float angle) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->transform().setLocalPosition(at);
    obj->transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});  // forward points down
    auto* light = obj->AddComponent<Light>();
    light->setType(LightType::Spot);
    light->setColor({1.0f, 0.92f, 0.78f});
    light->setIntensity(intensity);
    light->setRange(7.0f);
    light->setSpotAngle(angle);
    return light;
}

// The long lamp: a bar with shades in a row, hung on two rods, and the key lights under it.
GameObject* BuildLamp(const char* name, GameObject* parent, const Materials& m, const std::vector<float>& shadesZ,
                      float ceiling) {
    GameObject* lamp = GameObject::Create(name, parent);
    const float span = shadesZ.back() - shadesZ.front() + 0.3f;
    const float barY = kLampHeight + 0.2f;
    Part("Bar", lamp, Mesh::Box({0.05f, 0.035f, span}), m.brass)->transform().setLocalPosition({0.0f, barY, 0.0f});
    const float rod = ceiling - barY;
    for (float z : {shadesZ.front() + 0.1f, shadesZ.back() - 0.1f})
        Part("Rod", lamp, Mesh::Cylinder(0.006f, 0.006f, rod, 8, false), m.brass)
            ->transform()
            .setLocalPosition({0.0f, barY + rod * 0.5f, z});
    for (float z : shadesZ) {
        AddShade(lamp, m, {0.0f, kLampHeight, z});
        Part("Stem", lamp, Mesh::Cylinder(0.008f, 0.008f, 0.08f, 8, false), m.brass)
            ->transform()
            .setLocalPosition({0.0f, kLampHeight + 0.17f, z});
    }
    return lamp;
}

// A little furniture along the walls, lit only by the room's dim light: a sideboard, a cue rack
// with its cues, a pair of chairs, and glowing wall lamps.
void BuildFurniture(GameObject* room, const Materials& m, float floorY, float halfX, float halfZ) {
    auto box = [&](const char* name, const glm::vec3& size, const glm::vec3& at, const std::shared_ptr<Material>& mat) {
        Part(name, room, Mesh::Box(size), mat)->transform().setLocalPosition(at);
    };
    // The sideboard on the left long wall.
    const float sx = -halfX + 0.28f;
    box("Sideboard", {0.5f, 0.85f, 1.8f}, {sx, floorY + 0.425f, 0.6f}, m.furniture);
    box("SideboardTop", {0.56f, 0.04f, 1.86f}, {sx, floorY + 0.87f, 0.6f}, m.bodyWood);
    for (float z : {0.15f, 1.05f}) box("SideboardDoor", {0.02f, 0.6f, 0.8f}, {sx + 0.26f, floorY + 0.45f, z}, m.bodyWood);
    // The cue rack on the far wall, cues standing in it.
    const float rz = halfZ - 0.06f;
    box("CueRack", {1.1f, 0.08f, 0.08f}, {0.0f, floorY + 1.35f, rz}, m.bodyWood);
    box("CueRackFoot", {1.1f, 0.06f, 0.14f}, {0.0f, floorY + 0.08f, rz - 0.03f}, m.bodyWood);
    static const std::shared_ptr<Mesh> cue = Mesh::Cylinder(0.011f, 0.006f, 1.45f, 8, false);
    for (int i = 0; i < 6; ++i)
        Part("RackCue", room, cue, m.furniture)
            ->transform()
            .setLocalPosition({-0.45f + 0.18f * static_cast<float>(i), floorY + 0.8f, rz - 0.05f});
    // Two chairs on the right long wall.
    for (float z : {-0.8f, 0.2f}) {
        const float cx = halfX - 0.4f;
        box("ChairSeat", {0.48f, 0.08f, 0.48f}, {cx, floorY + 0.46f, z}, m.upholstery);
        box("ChairBack", {0.06f, 0.55f, 0.48f}, {cx + 0.22f, floorY + 0.78f, z}, m.upholstery);
        for (float lx : {-0.2f, 0.2f})
            for (float lz : {-0.2f, 0.2f}) box("ChairLeg", {0.04f, 0.42f, 0.04f}, {cx + lx, floorY + 0.21f, z + lz}, m.furniture);
    }
    // Wall lamps: warm glowing shades, bright enough to be seen, too dim to light the table.
    static const std::shared_ptr<Mesh> sconce = Mesh::Cylinder(0.07f, 0.05f, 0.12f, 16, true);
    auto warm = std::make_shared<Material>("WallLampGlow");
    warm->setUnlit(true);
    warm->setColor({0.0f, 0.0f, 0.0f, 1.0f});
    warm->setEmission({0.85f, 0.52f, 0.22f});
    for (float x : {-1.6f, 1.6f}) {
        GameObject* s = Part("WallLamp", room, sconce, warm);
        s->transform().setLocalPosition({x, floorY + 1.9f, halfZ - 0.08f});
    }
    for (float z : {-2.0f, 2.0f}) {
        GameObject* s = Part("WallLamp", room, sconce, warm);
        s->transform().setLocalPosition({-halfX + 0.08f, floorY + 1.9f, z});
        GameObject* t = Part("WallLamp", room, sconce, warm);
        t->transform().setLocalPosition({halfX - 0.08f, floorY + 1.9f, z});
    }
}

void BuildRoom(GameObject* room, const Materials& m, float floorY, float tableLength) {
    const float halfX = 3.6f, halfZ = std::max(4.6f, tableLength * 0.5f + 3.0f);
    const float height = 3.1f, top = floorY + height;
    Part("Floor", room, Mesh::Quad({halfX * 2.0f, halfZ * 2.0f}), m.floor)
        ->transform()
        .setLocalPosition({0.0f, floorY, 0.0f});
    GameObject* ceiling = Part("Ceiling", room, Mesh::Quad({halfX * 2.0f, halfZ * 2.0f}), m.ceiling);
    ceiling->transform().setLocalPosition({0.0f, top, 0.0f});
    ceiling->transform().setLocalEulerAngles({180.0f, 0.0f, 0.0f});
    const float t = 0.1f;
    struct WallSpec {
        glm::vec3 centre, size;
    };
    const WallSpec walls[] = {
        {{0.0f, floorY + height * 0.5f, halfZ + t * 0.5f}, {halfX * 2.0f, height, t}},
        {{0.0f, floorY + height * 0.5f, -halfZ - t * 0.5f}, {halfX * 2.0f, height, t}},
        {{halfX + t * 0.5f, floorY + height * 0.5f, 0.0f}, {t, height, halfZ * 2.0f}},
        {{-halfX - t * 0.5f, floorY + height * 0.5f, 0.0f}, {t, height, halfZ * 2.0f}},
    };
    for (const WallSpec& w : walls) Part("Wall", room, Mesh::Box(w.size), m.wall)->transform().setLocalPosition(w.centre);
    // Wood panelling on the lower part of the walls, and a rail on top of it.
    const float panelH = 0.95f, inset = 0.02f;
    const WallSpec panels[] = {
        {{0.0f, floorY + panelH * 0.5f, halfZ - inset}, {halfX * 2.0f, panelH, 0.04f}},
        {{0.0f, floorY + panelH * 0.5f, -halfZ + inset}, {halfX * 2.0f, panelH, 0.04f}},
        {{halfX - inset, floorY + panelH * 0.5f, 0.0f}, {0.04f, panelH, halfZ * 2.0f}},
        {{-halfX + inset, floorY + panelH * 0.5f, 0.0f}, {0.04f, panelH, halfZ * 2.0f}},
    };
    for (const WallSpec& p : panels) {
        Part("Panel", room, Mesh::Box(p.size), m.panel)->transform().setLocalPosition(p.centre);
        Part("PanelRail", room, Mesh::Box(p.size + glm::vec3(0.02f, -panelH + 0.05f, 0.02f)), m.bodyWood)
            ->transform()
            .setLocalPosition(p.centre + glm::vec3(0.0f, panelH * 0.5f, 0.0f));
        // Raised frames on the panelling every 0.9 m, and a skirting board.
        const bool alongX = p.size.x > p.size.z;
        const float length = alongX ? p.size.x : p.size.z;
        const glm::vec3 out = alongX ? glm::vec3(0.0f, 0.0f, p.centre.z > 0.0f ? -1.0f : 1.0f)
                                     : glm::vec3(p.centre.x > 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f);
        const glm::vec3 along = alongX ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
        const glm::vec3 face = p.centre + out * 0.025f;
        const glm::vec3 stile = alongX ? glm::vec3(0.06f, panelH - 0.1f, 0.02f) : glm::vec3(0.02f, panelH - 0.1f, 0.06f);
        for (float t = -length * 0.5f + 0.45f; t < length * 0.5f; t += 0.9f)
            Part("Stile", room, Mesh::Box(stile), m.furniture)->transform().setLocalPosition(face + along * t);
        const glm::vec3 skirting = alongX ? glm::vec3(length, 0.12f, 0.03f) : glm::vec3(0.03f, 0.12f, length);
        Part("Skirting", room, Mesh::Box(skirting), m.furniture)
            ->transform()
            .setLocalPosition(glm::vec3(face.x, floorY + 0.06f, face.z));
    }
    BuildFurniture(room, m, floorY, halfX, halfZ);
}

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
    BuildRoom(room, m, floorY, plans[1].halfLength * 2.0f * S);
    const float ceiling = floorY + 3.1f;

    Game::LocationController::Setup setup;
    setup.room = room;
    GameObject* tableObj = GameObject::Create(kTable, root);
    auto holder = [&](const char* name, GameObject* parent, std::shared_ptr<Mesh> TableMeshes::*part,
                      const std::shared_ptr<Material>& mat) {
        const std::array<std::shared_ptr<Mesh>, 2> sized{ForMaterial(meshes[0].*part, *mat),
                                                          ForMaterial(meshes[1].*part, *mat)};
        GameObject* obj = Part(name, parent, sized[0], mat);
        auto* renderer = obj->GetComponent<MeshRenderer>();
        renderer->setMesh(sized[0]);
        return Game::LocationController::MeshHolder{renderer, sized};
    };
    setup.cloth = holder("Cloth", tableObj, &TableMeshes::cloth, m.cloth);
    setup.tableBody.push_back(holder("Cushions", tableObj, &TableMeshes::cushions, m.cloth));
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
    // From straight above the rails catch less of the lamps: lighter, so the pockets read as holes.
    setup.tableTopViewMtl->setColor({2.4f, 2.2f, 2.0f, 1.0f});

    // Four shades over either table, spread wider over the 12-foot one, which also has a lamp at
    // each end. They stay lit in every mode; the table lamp is the lobby's extra glow over the
    // cloth, switched off while a game runs.
    GameObject* lamp = GameObject::Create(kTableLamp, root);
    setup.tableLamp = lamp;
    AddSpot(lamp, "LobbyGlow", {0.0f, ceiling - 0.2f, 0.0f}, 0.6f, 100.0f);
    for (int size = 0; size < 2; ++size) {
        const float step = size ? 0.78f : 0.68f;
        GameObject* h = BuildLamp(size ? kLampHolder12ft : kLampHolder10ft, root, m,
                                  {-1.5f * step, -0.5f * step, 0.5f * step, 1.5f * step}, ceiling);
        // The two key lights draw the balls' and the cue's shadows.
        AddSpot(h, "KeyLightNear", {0.0f, kLampHeight, -step}, size ? 2.6f : 2.9f, 120.0f)->setCastsShadows(true);
        AddSpot(h, "KeyLightFar", {0.0f, kLampHeight, step}, size ? 2.6f : 2.9f, 120.0f)->setCastsShadows(true);
        (size ? setup.lampHolder12ft : setup.lampHolder10ft) = h;
    }
    GameObject* sides = GameObject::Create(kTableLampsSide, root);
    for (float sz : {-1.0f, 1.0f}) {
        const float z = sz * (plans[1].halfLength * S - 0.05f);
        GameObject* side = BuildLamp("SideLamp", sides, m, {z}, ceiling);
        AddSpot(side, "SideLight", {0.0f, kLampHeight, z}, 1.2f, 120.0f);
        setup.tableLampsSide.push_back(side);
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

    // A dim lamp under the ceiling for the room; the table lamps outshine it.
    GameObject* fill = GameObject::Create("RoomLight", room);
    fill->transform().setLocalPosition({0.0f, ceiling - 0.4f, 0.0f});
    auto* fillLight = fill->AddComponent<Light>();
    fillLight->setType(LightType::Point);
    fillLight->setColor({1.0f, 0.85f, 0.65f});
    fillLight->setIntensity(2.4f);
    fillLight->setRange(12.0f);

    // What the polished balls mirror: the room and the table seen from the middle of the cloth.
    GameObject* probe = GameObject::Create("ReflectionProbe", root);
    probe->transform().setLocalPosition({0.0f, kBallRadius, 0.0f});
    probe->AddComponent<ReflectionProbe>();
    setup.reflectionProbes.push_back(probe);

    root->AddComponent<Game::LocationController>(std::move(setup));
    return root;
}

}  // namespace Korvu::Game::Location
