/*
 * Checks generated meshes for size and facing, and trail renderers for when points appear and
 * expire. The mesh tests need no engine: they build shapes and pass them to ExpectOutward, which
 * compares triangle winding with a point known to be inside. The trail test runs on the engine
 * fixture, because points are added and aged as frames pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"

namespace Korvu::Engine {
namespace {

// Every triangle must face away from `inside` and agree with its vertex normals.
void ExpectOutward(const Mesh& m, glm::vec3 inside) {
    // An empty string from Validate means that no problem was found. This comes first because the
    // loop uses the indices without checking them.
    ASSERT_EQ(m.Validate(), "");
    ASSERT_GT(m.triangleCount(), 0u);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        // The cross product points to the side from which the corners run counter-clockwise, and
        // its length is twice the triangle's area.
        glm::vec3 face = glm::cross(b - a, c - a);
        // Triangles squeezed to nothing, as can happen at a pole or the tip of a cone, have no
        // direction to test.
        if (glm::length(face) < 1e-9f) continue;
        glm::vec3 centre = (a + b + c) / 3.0f;
        // This holds only if the given point lies behind each face, so it suits convex shapes and
        // others with such a point.
        ASSERT_GT(glm::dot(face, centre - inside), 0.0f) << m.name << " triangle " << i / 3;
        ASSERT_GT(glm::dot(face, m.normals[m.indices[i]]), 0.0f) << m.name << " triangle " << i / 3;
    }
}

TEST(MeshTest, BuildersMakeClosedOutwardShapesOfTheirSize) {
    struct Case {
        std::shared_ptr<Mesh> mesh;
        // Full extents, not half: a sphere of radius 0.5 measures 1, and a tapered cylinder is as
        // wide as its larger radius, 0.2 giving 0.4.
        glm::vec3 size;
    };
    const std::vector<Case> cases = {
        {Mesh::Sphere(0.5f, 16, 8), {1, 1, 1}},
        {Mesh::Box({2, 1, 0.5f}), {2, 1, 0.5f}},
        {Mesh::Cylinder(0.2f, 0.1f, 1.5f, 12), {0.4f, 1.5f, 0.4f}},
        {Mesh::Cylinder(0.3f, 0.0f, 1.0f, 12), {0.6f, 1.0f, 0.6f}},  // a cone
        {Mesh::Quad({3, 2}), {3, 0, 2}},
        {Mesh::RoundedBox({2, 1, 0.5f}, 0.1f, 3), {2, 1, 0.5f}},
        {Mesh::RoundedBox({2, 1, 0.5f}, 0.0f), {2, 1, 0.5f}},
        // A turned capsule, and a can whose repeated points crease its rims.
        {Mesh::Lathe({{0, -0.5f}, {0.3f, -0.4f}, {0.3f, 0.4f}, {0, 0.5f}}, 12), {0.6f, 1.0f, 0.6f}},
        {Mesh::Lathe({{0, -0.5f}, {0.3f, -0.5f}, {0.3f, -0.5f}, {0.3f, 0.5f}, {0.3f, 0.5f}, {0, 0.5f}}, 12), {0.6f, 1.0f, 0.6f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mesh->name);
        // A quad is flat and has no inside, so a point below it stands in and the upper side
        // counts as outward.
        ExpectOutward(*c.mesh, c.mesh->name == "Quad" ? glm::vec3(0, -1, 0) : glm::vec3(0));
        glm::vec3 size = c.mesh->bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 1e-4f);
        EXPECT_NEAR(size.y, c.size.y, 1e-4f);
        EXPECT_NEAR(size.z, c.size.z, 1e-4f);
        EXPECT_EQ(c.mesh->uvs.size(), c.mesh->positions.size());
    }
}

TEST(MeshTest, CushionExtrusionFacesOutAndAppendKeepsFacesOutUnderMirroring) {
    auto profile = Mesh::RoundedCushionProfile(0.04f, 0.05f, 0.01f, 6);
    EXPECT_EQ(profile.front(), profile.back());  // closed outline
    auto cushion = Mesh::ExtrudeProfile(profile, {0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, true, true);
    // The outline is convex enough that its centre of area is inside.
    ExpectOutward(*cushion, {0.02f, 0.02f, 0.0f});
    EXPECT_NEAR(cushion->bounds().max.x, 0.05f, 1e-5f);
    EXPECT_NEAR(cushion->bounds().max.y, 0.04f, 1e-5f);

    Mesh both;
    both.Append(*Mesh::Box({1, 1, 1}), glm::translate(glm::mat4(1.0f), glm::vec3(3, 0, 0)));
    // Scaling x by -1 reverses the winding, so Append has to swap the corner order back for the
    // faces to stay outward.
    both.Append(*Mesh::Box({1, 1, 1}), glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(-3, 0, 0)), glm::vec3(-1, 1, 1)));
    ASSERT_EQ(both.Validate(), "");
    Mesh right, left;
    right.Append(both);
    // A box has 12 triangles, hence 36 indices. The first 36 belong to the box at x = 3 and the
    // rest to the mirrored one.
    right.indices.resize(36);
    ExpectOutward(right, {3, 0, 0});
    // The full vertex arrays are kept because the second box's indices still count from the start
    // of the merged mesh.
    left.positions = both.positions;
    left.normals = both.normals;
    left.indices.assign(both.indices.begin() + 36, both.indices.end());
    ExpectOutward(left, {-3, 0, 0});
}

class TrailTest : public Testing::EngineTest {};

TEST_F(TrailTest, EmitsByDistanceDropsOldPointsAndClears) {
    GameObject* ball = GameObject::Create("Ball");
    auto* trail = ball->AddComponent<TrailRenderer>();
    trail->setMinVertexDistance(0.1f);
    trail->setTime(0.075f);  // four and a half frames
    // The first frame drops a point at the starting position, and later distances are measured
    // from it.
    backend.RunFrames(1);
    EXPECT_EQ(trail->positionCount(), 1);
    ball->transform().setPosition({0.05f, 0, 0});  // closer than the minimum distance
    backend.RunFrames(1);
    EXPECT_EQ(trail->positionCount(), 1);
    // 0.2 from the last point is beyond the minimum of 0.1, so a second point is added.
    ball->transform().setPosition({0.2f, 0, 0});
    backend.RunFrames(1);
    EXPECT_EQ(trail->positionCount(), 2);

    trail->setEmitting(false);
    trail->AddPosition({1, 0, 0});  // explicit points are taken while not emitting
    EXPECT_EQ(trail->positionCount(), 3);
    // Five frames exceed the lifetime of four and a half, so the first point goes, while the other
    // two remain.
    backend.RunFrames(3);  // the point of frame 1 is now 5 frames old, the others 3
    EXPECT_EQ(trail->positionCount(), 2);
    // The remaining points now reach an age of five frames and expire as well.
    backend.RunFrames(2);
    EXPECT_EQ(trail->positionCount(), 0);
    trail->AddPosition({2, 0, 0});
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    // A trail is listed as visible even with no points; what takes it off the list is its object
    // becoming inactive.
    EXPECT_EQ(TrailRenderer::Visible(), (std::vector<TrailRenderer*>{trail}));
    ball->SetActive(false);
    EXPECT_TRUE(TrailRenderer::Visible().empty());
}

}  // namespace
}  // namespace Korvu::Engine
