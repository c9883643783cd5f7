// The two table descriptions: they load with the table reader, hold every group and item, and
// their geometry fits the rules the world applies (jaws only inside pocket areas, balls supported
// by the cloth alone on the field, nets under every pocket).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include <glm/geometric.hpp>
#include <pugixml.hpp>

#include "physics/TableBase.h"
#include "physics/Zones.h"
#include "utils/Embed.h"

namespace {

using Korvu::GameCore::Physics::PyramidTable;
using Korvu::GameCore::Physics::Bodies::Body;
using Korvu::GameCore::Physics::Bodies::BoxBody;
using Korvu::GameCore::Physics::Bodies::SphereBody;
using Korvu::GameCore::Table::Rect;
using Korvu::GameCore::Table::TableBase;
using Korvu::GameCore::Table::Zones;

constexpr float R = 34.0f;

struct TableCase {
    int tableSize;
    const char* path;
    float width, length;
};
const TableCase TABLES[] = {
    {0, "XML/Desc/Table/Pyramid_10", 1422.0f, 2845.0f},
    {1, "XML/Desc/Table/Pyramid_12", 1778.0f, 3569.0f},
};

class TableData : public ::testing::TestWithParam<TableCase> {
protected:
    void SetUp() override {
        std::string error;
        table = PyramidTable::Load(nullptr, GetParam().tableSize, {}, error);
        ASSERT_TRUE(table) << error;
        ASSERT_TRUE(Korvu::Utils::Embed::GetXML(GetParam().path, doc, error)) << error;
    }
    std::unique_ptr<PyramidTable> table;
    pugi::xml_document doc;
};

TEST_P(TableData, RegulationFieldAndBoard) {
    EXPECT_FLOAT_EQ(table->width(), GetParam().width);
    EXPECT_FLOAT_EQ(table->length(), GetParam().length);
    EXPECT_NEAR(table->length() / table->width(), 2.0f, 0.01f);
    EXPECT_GT(table->boardHalfWidth() - table->halfWidth(), 100.0f);
    EXPECT_NEAR(table->borderHeight(), 0.65f * 2 * R, 1.0f);
    EXPECT_FLOAT_EQ(table->homeZ(), -0.25f * table->length());
}

TEST_P(TableData, EveryGroupAndItemIsPresent) {
    const std::set<std::string> groups = {"borders", "end_borders", "pocket_spheres", "planes",
                                          "pocket_borders", "pocket_rigs"};
    std::set<std::string> seenGroups, items;
    for (pugi::xml_node g : doc.child("table").child("collisions").children()) {
        seenGroups.insert(g.name());
        for (pugi::xml_node item : g.children()) {
            EXPECT_TRUE(items.insert(item.name()).second) << "item twice: " << item.name();
            EXPECT_TRUE(item.first_child()) << item.name() << " has no shape";
        }
    }
    EXPECT_EQ(seenGroups, groups);
    std::set<std::string> expected;
    auto add = [&expected](const std::string& base, int n) {
        for (int i = 1; i <= n; ++i) expected.insert(base + (i < 10 ? "0" : "") + std::to_string(i));
    };
    add("border", 12);
    add("pocket_sphere", 12);
    add("plane", 3);
    add("pocket_plane", 6);
    add("pocket_border", 6);
    add("pocket_rig", 6);
    EXPECT_EQ(items, expected);
    for (const char* s : {"segments", "preciseSegments", "layout", "settings"})
        EXPECT_TRUE(doc.child("table").child(s)) << s;
}

TEST_P(TableData, ZoneListsFitTheZones) {
    for (int z = 0; z < 15; ++z) {
        SCOPED_TRACE(z);
        ASSERT_FALSE(table->planes()[z].empty());
        const bool pocket = Zones::PocketNumber(z) >= 0;
        int jaws = 0;
        for (const Body* b : table->endBorders()[z]) jaws += b->classID == Body::POCKET_SPHERE;
        EXPECT_EQ(jaws, pocket ? 2 : 0);
        EXPECT_EQ(table->pocketBorders()[z].empty(), !pocket);
        if (pocket) {
            EXPECT_FALSE(table->pocketRigs()[z].empty());
        }
        // Only the field zones lack cushions.
        const bool field = z == Zones::PF || z == Zones::ZF || z == Zones::NF;
        EXPECT_EQ(table->borders()[z].empty(), field);
    }
    for (int z = 15; z < Zones::count; ++z) {
        EXPECT_TRUE(table->planes()[z].empty());
        EXPECT_TRUE(table->borders()[z].empty());
        EXPECT_TRUE(table->endBorders()[z].empty());
        EXPECT_TRUE(table->pocketBorders()[z].empty());
        EXPECT_TRUE(table->pocketRigs()[z].empty());
    }
    // The field zones carry the cloth alone: one box, exactly the playing field, top at y = 0.
    ASSERT_EQ(table->planes()[Zones::ZF].size(), 1u);
    const auto& cloth = static_cast<const BoxBody&>(*table->planes()[Zones::ZF][0]);
    EXPECT_FLOAT_EQ(cloth._halfSides.x, table->halfWidth());
    EXPECT_FLOAT_EQ(cloth._halfSides.z, table->halfLength());
    EXPECT_NEAR(cloth.currentState.position.y + cloth._halfSides.y, 0.0f, 1e-4f);
}

// Jaw spheres of a pocket zone with their centres.
std::vector<const SphereBody*> Jaws(const TableBase& t, int zone) {
    std::vector<const SphereBody*> jaws;
    for (const Body* b : t.endBorders()[zone])
        if (b->classID == Body::POCKET_SPHERE) jaws.push_back(static_cast<const SphereBody*>(b));
    return jaws;
}

TEST_P(TableData, MouthsAreTightAndMiddlesWider) {
    for (int zone : Zones::POCKET) {
        SCOPED_TRACE(zone);
        auto jaws = Jaws(*table, zone);
        ASSERT_EQ(jaws.size(), 2u);
        const float mouth = glm::distance(jaws[0]->currentState.position, jaws[1]->currentState.position) -
                            jaws[0]->radius - jaws[1]->radius;
        const bool middle = zone == Zones::ZLB || zone == Zones::ZRB;
        if (middle) {
            EXPECT_GT(mouth, 78.0f);
            EXPECT_LT(mouth, 86.0f);
        } else {
            EXPECT_GT(mouth, 2 * R + 2.0f);
            EXPECT_LT(mouth, 76.0f);
        }
        // The jaws round the cushion ends at the ball's centre height.
        for (const SphereBody* j : jaws) EXPECT_NEAR(j->currentState.position.y, R, 1e-4f);
    }
}

TEST_P(TableData, JawsCanBeTouchedOnlyFromInsideTheirPocketArea) {
    const float hw = table->halfWidth(), hl = table->halfLength();
    // Every ball centre on the field (and over the mouths) is either in a pocket area of its own
    // zone or out of reach of every jaw.
    SphereBody probe(R, 1.0f);
    for (float x = -hw - 60; x <= hw + 60; x += 4.0f)
        for (float z = -hl - 60; z <= hl + 60; z += 4.0f) {
            probe.currentState.position = glm::vec3(x, R, z);
            table->Zone(probe);
            for (int zone : Zones::POCKET)
                for (const SphereBody* j : Jaws(*table, zone)) {
                    const float d = glm::distance(probe.currentState.position, j->currentState.position);
                    if (d >= R + j->radius + 1.0f) continue;
                    ASSERT_EQ(probe.currentZone, zone) << "x=" << x << " z=" << z;
                    ASSERT_EQ(probe.label, 1u) << "x=" << x << " z=" << z;
                }
        }
}

TEST_P(TableData, PocketAreasLieInTheirZones) {
    const float hw = table->halfWidth(), hl = table->halfLength();
    EXPECT_GT(table->hz(), 0.0f);
    EXPECT_LT(table->hz(), table->ht());
    EXPECT_LT(table->ht(), hl - R);
    EXPECT_LT(table->vw(), hw - R);
    for (int zone : Zones::POCKET) {
        SCOPED_TRACE(zone);
        const Rect r = table->PocketRect(zone);
        ASSERT_GT(r.w, 0.0f);
        ASSERT_GT(r.l, 0.0f);
        // The rectangle's centre and its corner nearest the field centre both lie in the zone.
        SphereBody probe(R, 1.0f);
        const float nx = std::fabs(r.x) < std::fabs(r.x + r.w) ? r.x : r.x + r.w - 0.01f;
        const float nz = std::fabs(r.z) < std::fabs(r.z + r.l) ? r.z : r.z + r.l - 0.01f;
        probe.currentState.position = glm::vec3(nx, R, nz);
        table->Zone(probe);
        EXPECT_EQ(probe.currentZone, zone);
        // It reaches past the board, so a ball over the pocket keeps its pocket label.
        EXPECT_TRUE(r.x < -table->boardHalfWidth() || r.x + r.w > table->boardHalfWidth());
    }
}

TEST_P(TableData, EveryPocketHasANetInsideTheBoard) {
    for (int zone : Zones::POCKET) {
        SCOPED_TRACE(zone);
        bool floor = false;
        for (const Body* b : table->pocketRigs()[zone]) {
            const auto& box = static_cast<const BoxBody&>(*b);
            const glm::vec3 p = box.currentState.position;
            EXPECT_LT(p.y + box._halfSides.y, -10.0f);  // a pocketed ball is below y = -10
            const bool wide = box._halfSides.x > 2 * R && box._halfSides.z > 2 * R;
            if (wide) {
                floor = true;
                // The floor under the inside of the board: a ball resting on it counts as pocketed.
                EXPECT_LT(std::fabs(p.x) - box._halfSides.x, table->boardHalfWidth());
                EXPECT_LT(std::fabs(p.z) - box._halfSides.z, table->boardHalfLength());
            }
        }
        EXPECT_TRUE(floor);
    }
}

TEST_P(TableData, OutlinesRunClockwiseWithInwardNormals) {
    for (const auto* pts : {&table->segments(), &table->preciseSegments()}) {
        ASSERT_GE(pts->size(), 8u);
        double area = 0.0;
        for (size_t i = 0; i < pts->size(); ++i) {
            const glm::vec2 a = (*pts)[i], b = (*pts)[(i + 1) % pts->size()];
            area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        }
        EXPECT_LT(area, 0.0);
        // An edge on the right long cushion: (start - end) x up points to -x, into the table.
        bool found = false;
        for (size_t i = 0; i < pts->size(); ++i) {
            const glm::vec2 a = (*pts)[i], b = (*pts)[(i + 1) % pts->size()];
            if (a.x > 0 && a.x == b.x && std::fabs(a.y - b.y) > 500.0f) {
                const glm::vec3 n = glm::cross(glm::vec3(a.x - b.x, 0, a.y - b.y), glm::vec3(0, 1, 0));
                EXPECT_LT(n.x, 0.0f);
                found = true;
            }
        }
        EXPECT_TRUE(found);
    }
    // The coarse outline is where a ball's centre meets the cushions.
    bool inset = false;
    for (glm::vec2 p : table->segments()) inset |= std::fabs(p.x - (table->halfWidth() - R)) < 1e-3f;
    EXPECT_TRUE(inset);
}

INSTANTIATE_TEST_SUITE_P(BothTables, TableData, ::testing::ValuesIn(TABLES),
                         [](const auto& info) { return info.param.tableSize ? std::string("Ft12") : "Ft10"; });

TEST(TableGenerator, CommittedFilesAreWhatTheGeneratorWrites) {
    const std::string python = KORVU_PYTHON;
    if (python.empty()) GTEST_SKIP() << "no python3";
    const std::string cmd = "'" + python + "' '" + KORVU_TABLEGEN + "' --check";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
