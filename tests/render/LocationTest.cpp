#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/Renderers.h"
#include "game/location/LocationBuilder.h"
#include "game/location/LocationController.h"
#include "game/location/LocationTextures.h"
#include "game/location/TableGeometry.h"
#include "game/location/TableMeshes.h"
#include "physics/TableBase.h"
#include "shell/Settings.h"
#include "support/StandInGame.h"

namespace Korvu::Game::Location {
namespace {

using namespace Korvu::Engine;

float TrianglesArea(const std::vector<glm::vec2>& poly, const std::vector<uint32_t>& tris) {
    float sum = 0.0f;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const glm::vec2 a = poly[tris[i]], b = poly[tris[i + 1]], c = poly[tris[i + 2]];
        sum += (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    }
    return sum;
}

TEST(TriangulateTest, CoversConcavePolygonsInTheirOwnWinding) {
    // An L shape and a comb with collinear points, in both windings.
    const std::vector<std::vector<glm::vec2>> shapes = {
        {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}},
    };
    for (std::vector<glm::vec2> shape : shapes)
        for (int flip = 0; flip < 2; ++flip) {
            if (flip) std::reverse(shape.begin(), shape.end());
            const std::vector<uint32_t> tris = Triangulate(shape);
            ASSERT_EQ(tris.size() % 3, 0u);
            EXPECT_NEAR(TrianglesArea(shape, tris), SignedArea2(shape), 1e-4f);
            for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                std::vector<glm::vec2> t = {shape[tris[i]], shape[tris[i + 1]], shape[tris[i + 2]]};
                EXPECT_GT(SignedArea2(t) * SignedArea2(shape), 0.0f) << "a triangle wound against its polygon";
            }
        }
    EXPECT_TRUE(Triangulate({{0, 0}, {1, 0}}).empty());
}

TEST(LocationTexturesTest, RailWoodIsDarkAndItsGrainRunsAlongU) {
    // Straight grain: the wood changes far less along u than across it, and it stays a dark,
    // warm brown (no bright flame figure).
    const std::shared_ptr<PixelImage> wood = Textures::Wood();
    ASSERT_TRUE(wood);
    double alongU = 0.0, acrossU = 0.0, red = 0.0, blue = 0.0, brightest = 0.0;
    for (int y = 0; y + 1 < wood->height; ++y)
        for (int x = 0; x + 1 < wood->width; ++x) {
            const glm::vec4 p(wood->GetPixel(x, y)), right(wood->GetPixel(x + 1, y)), below(wood->GetPixel(x, y + 1));
            alongU += std::fabs(right.r - p.r);
            acrossU += std::fabs(below.r - p.r);
            red += p.r;
            blue += p.b;
            brightest = std::max(brightest, static_cast<double>(p.r));
        }
    EXPECT_GT(acrossU, 2.0 * alongU);
    EXPECT_GT(red, 2.5 * blue);
    EXPECT_LT(brightest, 128.0);
}

class TablePlanTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        std::string error;
        table = GameCore::Physics::PyramidTable::Load(nullptr, GetParam(), {}, error);
        ASSERT_TRUE(table) << error;
        ASSERT_TRUE(TableGeometry::FromTable(*table, plan, error)) << error;
    }
    std::unique_ptr<GameCore::Physics::PyramidTable> table;
    TableGeometry plan;
};

TEST_P(TablePlanTest, SixCushionsBetweenFourCornerAndTwoMiddlePockets) {
    ASSERT_EQ(plan.cushions.size(), 6u);
    ASSERT_EQ(plan.pockets.size(), 6u);
    int corners = 0;
    for (const PocketMouth& m : plan.pockets) {
        corners += m.corner;
        // A mouth opens from the field's edge outward, and a ball fits through it.
        EXPECT_TRUE(std::fabs(std::fabs(m.fieldPoint.x) - plan.halfWidth) < 0.5f ||
                    std::fabs(std::fabs(m.fieldPoint.y) - plan.halfLength) < 0.5f);
        const glm::vec2 first = m.outline.front(), last = m.outline.back();
        EXPECT_GT(glm::length(first - last), 68.0f);
        EXPECT_GT(m.rimLine.size(), 2u);
        const bool outside = std::fabs(m.centre.x) > plan.halfWidth || std::fabs(m.centre.y) > plan.halfLength;
        EXPECT_TRUE(outside) << "the drop lies over the field";
    }
    EXPECT_EQ(corners, 4);
}

TEST_P(TablePlanTest, CushionNosesFollowTheFieldEdgeAndReachTheirBackLine) {
    const float hw = plan.halfWidth, hl = plan.halfLength, d = plan.cushionDepth;
    for (const CushionChain& c : plan.cushions) {
        ASSERT_EQ(c.points.size(), c.railNormals.size());
        ASSERT_EQ(c.points.size(), c.depths.size());
        for (size_t i = 0; i < c.points.size(); ++i) {
            const glm::vec2 p = c.points[i];
            // The nose never reaches into the field.
            EXPECT_TRUE(std::fabs(p.x) >= hw - 0.01f || std::fabs(p.y) >= hl - 0.01f) << p.x << ", " << p.y;
            EXPECT_NEAR(glm::length(c.railNormals[i]), 1.0f, 1e-4f);
            EXPECT_GE(c.depths[i], 0.0f);
            EXPECT_LE(c.depths[i], 2.0f * d);
        }
        // Between the pockets the nose runs along the field's edge.
        const glm::vec2 mid = c.points[c.points.size() / 2];
        EXPECT_TRUE(std::fabs(std::fabs(mid.x) - hw) < 6.0f || std::fabs(std::fabs(mid.y) - hl) < 6.0f);
        // A cushion ends where its jaws cross its back line.
        for (const glm::vec2& end : {c.points.front(), c.points.back()})
            EXPECT_TRUE(std::fabs(std::fabs(end.x) - (hw + d)) < 0.01f || std::fabs(std::fabs(end.y) - (hl + d)) < 0.01f)
                << end.x << ", " << end.y;
        // The straight part's back is one cushion depth behind the edge.
        const std::vector<glm::vec2> back = c.backLine();
        const glm::vec2 midBack = back[back.size() / 2];
        EXPECT_TRUE(std::fabs(std::fabs(midBack.x) - (hw + d)) < 0.01f ||
                    std::fabs(std::fabs(midBack.y) - (hl + d)) < 0.01f);
    }
    // The rails' inner edge runs round the field clockwise, outside it.
    EXPECT_LT(SignedArea2(plan.railInner), 0.0f);
    EXPECT_GT(std::fabs(SignedArea2(plan.railInner)), 4.0f * hw * hl * 2.0f);
}

TEST_P(TablePlanTest, MeshesAreValidAndSitWhereTheTableIs) {
    const TableMeshes meshes = TableMeshes::Build(plan, 3);
    const float S = 0.001f;
    for (const auto& mesh : {meshes.cloth, meshes.cushions, meshes.rails, meshes.sights, meshes.holes, meshes.rims,
                             meshes.nets, meshes.body}) {
        ASSERT_TRUE(mesh);
        SCOPED_TRACE(mesh->name);
        EXPECT_EQ(mesh->Validate(), "");
        EXPECT_GT(mesh->triangleCount(), 0u);
    }
    const Bounds cloth = meshes.cloth->bounds();
    EXPECT_NEAR(cloth.max.y, 0.0f, 1e-6f);
    EXPECT_GE(cloth.max.x, plan.halfWidth * S);
    EXPECT_GE(cloth.max.z, plan.halfLength * S);
    // Cushions stand on the cloth up to their height; rails are as high and reach the board's edge.
    const Bounds cushions = meshes.cushions->bounds();
    EXPECT_NEAR(cushions.min.y, 0.0f, 1e-6f);
    EXPECT_NEAR(cushions.max.y, plan.borderHeight * S, 1e-6f);
    const Bounds rails = meshes.rails->bounds();
    EXPECT_NEAR(rails.max.y, plan.borderHeight * S, 1e-6f);
    EXPECT_NEAR(rails.max.x, (plan.halfWidth + plan.board) * S, 1e-5f);
    EXPECT_NEAR(rails.max.z, (plan.halfLength + plan.board) * S, 1e-5f);
    // Every upward face of the rail tops is level with them (the top polygon has no slivers below).
    EXPECT_NEAR(meshes.body->bounds().min.y, meshes.floorY, 1e-5f);
    // Sight marks: six along each long rail, three across each end.
    EXPECT_EQ(meshes.sights->triangleCount(), 18u * 2u);
    // The nets hang free of the apron: below the rails no net point lies inside the body.
    const Bounds body = meshes.body->bounds();
    int below = 0;
    for (const glm::vec3& p : meshes.nets->positions) {
        if (p.y > body.max.y - 0.03f) continue;
        ++below;
        EXPECT_TRUE(std::fabs(p.x) > body.max.x || std::fabs(p.z) > body.max.z) << p.x << " " << p.y << " " << p.z;
    }
    EXPECT_GT(below, 0);
}

TEST_P(TablePlanTest, RailTopsAreFourBoardsWithTheGrainAlongEachRail) {
    // The wood's grain runs along u: on the long rails u follows z, on the end rails x; the boards
    // meet in mitres from the outer corners and cover the rail top once, without gaps.
    const TableMeshes meshes = TableMeshes::Build(plan, 3);
    const Mesh& rails = *meshes.rails;
    const float S = 0.001f, top = plan.borderHeight * S;
    const float hw = plan.halfWidth * S, hl = plan.halfLength * S;
    float area = 0.0f;
    glm::vec2 reach(0.0f);  // the rail top's outer corner
    int across = 0, along = 0;
    for (size_t i = 0; i + 2 < rails.indices.size(); i += 3) {
        const uint32_t t[3] = {rails.indices[i], rails.indices[i + 1], rails.indices[i + 2]};
        bool level = true;
        for (uint32_t v : t) level = level && std::fabs(rails.positions[v].y - top) < 1e-6f && rails.normals[v].y > 0.99f;
        if (!level) continue;
        const glm::vec3 a = rails.positions[t[0]], b = rails.positions[t[1]], c = rails.positions[t[2]];
        area += std::fabs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x)) * 0.5f;
        const glm::vec3 mid = (a + b + c) / 3.0f;
        const bool endRail = std::fabs(mid.z) - hl > std::fabs(mid.x) - hw;
        (endRail ? across : along)++;
        for (uint32_t v : t) {
            const glm::vec3 p = rails.positions[v];
            reach = glm::max(reach, glm::vec2(std::fabs(p.x), std::fabs(p.z)));
            EXPECT_NEAR(rails.uvs[v].x, endRail ? p.x : p.z, 1e-5f) << "at " << p.x << ", " << p.z;
        }
    }
    EXPECT_GT(across, 0);
    EXPECT_GT(along, 0);
    const float inner = std::fabs(SignedArea2(plan.railInner)) * 0.5f * S * S;
    EXPECT_NEAR(area, 4.0f * reach.x * reach.y - inner, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(BothTables, TablePlanTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? std::string("Table12") : std::string("Table10"); });

class LocationSceneTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        Debug::SetConsoleEnabled(false);
        Engine::Engine::ResetForTests();
    }
    void TearDown() override {
        Engine::Engine::ResetForTests();
        Managers::Settings::setTableSize(0);
    }
    HeadlessBackend backend;
};

TEST_P(LocationSceneTest, RoomHasTheTableARackReadyToBreakAndACameraOnIt) {
    const bool big = GetParam() != 0;
    std::string error;
    GameObject* root = BuildLocation(error);
    ASSERT_TRUE(root) << error;
    auto* controller = root->GetComponent<LocationController>();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(LocationController::instance());
    controller->SetTableSize(big ? LocationController::Table12Ft : LocationController::Table10Ft);
    EXPECT_EQ(Managers::Settings::TableSize(), GetParam());

    std::unique_ptr<GameCore::Physics::PyramidTable> table =
        GameCore::Physics::PyramidTable::Load(nullptr, GetParam(), {}, error);
    ASSERT_TRUE(table) << error;
    const float hw = table->halfWidth() * 0.001f, hl = table->halfLength() * 0.001f;
    for (const char* part : {"Table/Cloth", "Table/Cushions", "Table/Rails", "Table/Pockets/Holes", "Room/Floor"}) {
        GameObject* obj = root->FindChild(part);
        ASSERT_TRUE(obj) << part;
        auto* r = obj->GetComponent<MeshRenderer>();
        ASSERT_TRUE(r && r->mesh()) << part;
    }
    // The cloth shown is the one of this size.
    const Bounds cloth = root->FindChild("Table/Cloth")->GetComponent<MeshRenderer>()->mesh()->bounds();
    EXPECT_NEAR(cloth.max.z, hl, 0.01f);
    EXPECT_NEAR(cloth.max.x, hw, 0.01f);
    EXPECT_EQ(root->FindChild(kTableLampsSide)->GetChild(0)->activeInHierarchy(), big);
    EXPECT_EQ(root->FindChild(kLampHolder12ft)->activeInHierarchy(), big);
    EXPECT_EQ(root->FindChild(kLampHolder10ft)->activeInHierarchy(), !big);

    GameObject* balls = root->FindChild(big ? kBalls12ft : kBalls10ft);
    ASSERT_TRUE(balls && balls->activeInHierarchy());
    EXPECT_FALSE(root->FindChild(big ? kBalls10ft : kBalls12ft)->activeInHierarchy());
    std::vector<glm::vec3> centres;
    for (int i = 0; i < balls->childCount(); ++i)
        if (balls->GetChild(i)->GetComponent<MeshRenderer>()) centres.push_back(balls->GetChild(i)->transform().position());
    ASSERT_EQ(centres.size(), 16u);
    int farHalf = 0;
    for (size_t i = 0; i < centres.size(); ++i) {
        const glm::vec3 c = centres[i];
        EXPECT_NEAR(c.y, kBallRadius, 1e-6f);  // resting on the cloth
        EXPECT_LE(std::fabs(c.x), hw - kBallRadius);
        EXPECT_LE(std::fabs(c.z), hl - kBallRadius);
        farHalf += c.z > 0.0f;
        for (size_t j = 0; j < i; ++j) EXPECT_GE(glm::length(c - centres[j]), 2.0f * kBallRadius - 1e-5f);
    }
    EXPECT_EQ(farHalf, 15);  // the pyramid beyond the centre line, the cue ball behind it

    Camera* camera = Camera::main();
    ASSERT_TRUE(camera);
    EXPECT_LT(camera->transform().position().z, -hl);  // at the near end
    for (const glm::vec3& c : centres) {
        const glm::vec3 v = camera->WorldToViewportPoint(c);
        EXPECT_GT(v.z, 0.0f);
        EXPECT_TRUE(v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f) << c.z;
    }
    // The whole width of the table at the near end is in view.
    for (float sx : {-1.0f, 1.0f}) {
        const glm::vec3 v = camera->WorldToViewportPoint({sx * hw, 0.0f, -hl});
        EXPECT_TRUE(v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f);
    }
    // The lamps light the table from above. A mesh lit per pixel takes at most six lights, so no
    // more than six shine per pixel; the lobby's glow, the wall lamps, the bulbs and the room's
    // lamp light only the baked room and cloth.
    int overTable = 0, perPixel = 0;
    for (Light* light : Light::Visible()) {
        perPixel += !light->bakedOnly();
        const glm::vec3 p = light->transform().position();
        if (light->type() == LightType::Spot && p.y > 0.5f && std::fabs(p.z) < hl) {
            overTable += !light->bakedOnly();
            EXPECT_LT(light->direction().y, -0.99f);
        }
    }
    EXPECT_LE(perPixel, 6);
    EXPECT_EQ(overTable, big ? 6 : 4);  // four shades and the 12-foot end lamps
}

TEST_F(LocationSceneTest, ControllerHidesTheRoomTheLampAndTheLobbyBallsOnRequest) {
    std::string error;
    GameObject* root = BuildLocation(error);
    ASSERT_TRUE(root) << error;
    auto* controller = root->GetComponent<LocationController>();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(LocationController::instance());
    controller->SetTableSize(LocationController::Table10Ft);
    GameObject* room = root->FindChild(kRoom);
    GameObject* lamp = root->FindChild(kTableLamp);
    controller->SetLocationActive(false);
    controller->SetTableLampActive(false);
    EXPECT_FALSE(room->activeSelf());
    EXPECT_FALSE(lamp->activeSelf());
    // A game switches the lobby lamp off; the key lights over the cloth stay on.
    int keyLights = 0;
    for (Light* light : Light::Visible()) keyLights += light->gameObject()->name().rfind("KeyLight", 0) == 0;
    EXPECT_EQ(keyLights, 2);
    controller->SetLocationActive(true);
    EXPECT_TRUE(room->activeSelf());
    EXPECT_FALSE(lamp->activeSelf());  // each flag is kept on its own

    GameObject* b10 = root->FindChild(kBalls10ft);
    GameObject* b12 = root->FindChild(kBalls12ft);
    controller->SetLobbyBalls(1);
    EXPECT_TRUE(b12->activeSelf());
    EXPECT_FALSE(b10->activeSelf());
    controller->SetLobbyBalls(7);  // not a mode: nothing changes
    EXPECT_TRUE(b12->activeSelf());
    controller->SetLobbyBalls(-1);
    EXPECT_FALSE(b12->activeSelf());
    EXPECT_FALSE(b10->activeSelf());
    // While a game runs the lobby's balls stay hidden.
    KorvuTest::StandInGame game;
    game.SetPresent(true);
    controller->SetTableSize(LocationController::Table12Ft);
    EXPECT_FALSE(b12->activeSelf());
    EXPECT_FALSE(b10->activeSelf());
    game.SetPresent(false);
    controller->UpdateLocation();
    EXPECT_TRUE(b12->activeSelf());

    // The top view gives the rails a material without highlights, and back.
    auto* rails = root->FindChild("Table/Rails")->GetComponent<MeshRenderer>();
    const std::shared_ptr<Material> normal = rails->material();
    controller->SetTopViewMtl(true);
    EXPECT_NE(rails->material(), normal);
    EXPECT_EQ(rails->material()->smoothness(), 0.0f);
    controller->SetTopViewMtl(false);
    EXPECT_EQ(rails->material(), normal);
}

INSTANTIATE_TEST_SUITE_P(BothTables, LocationSceneTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? std::string("Table12") : std::string("Table10"); });

}  // namespace
}  // namespace Korvu::Game::Location
