// Table description: zones, pocket areas and numbers, per-zone lists, anchors and load errors.
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsTestUtil.h"

namespace Korvu::Tests {
namespace {

using Bodies::Body;
using GameCore::Table::Zones;

// The plain field (1778 x 3569, hz 150, ht 1584.5, vw 689) with a pocket area in every pocket zone.
std::unique_ptr<PyramidTable> ZonedTable(float vw = 689.0f, const TableOptions& options = {}) {
    // The plain description is parsed first and then patched in the tree, so the tables built here
    // differ from it only in the values set below and in the added jaw.
    pugi::xml_document doc;
    doc.load_string(PlainTableXml(1778.0f, 3569.0f).c_str());
    pugi::xml_node settings = doc.child("table").child("settings");
    settings.attribute("border_restitution").set_value(0.7);
    settings.attribute("border_y").set_value(25);
    pugi::xml_node layout = doc.child("table").child("layout");
    layout.attribute("vw").set_value(vw);
    // Here x and z are the low corner of an area and the size runs upwards from it. PLCp covers x
    // from -889 to -789 and z from 1684.5 to 1784.5, which puts its far corner exactly on the
    // corner of the field.
    struct Area {
        const char* name;
        float x, z;
    } areas[] = {{"PLCp", -889, 1684.5f}, {"PRCp", 789, 1684.5f},   {"ZLBp", -889, -50},
                 {"ZRBp", 789, -50},      {"NLCp", -889, -1784.5f}, {"NRCp", 789, -1784.5f}};
    for (const Area& a : areas) {
        // The plain layout must already hold these elements with their attributes. In pugixml,
        // setting a value through a missing node or attribute does nothing and raises no error, so
        // a renamed area would simply keep its old values.
        pugi::xml_node n = layout.child(a.name);
        n.attribute("x").set_value(a.x);
        n.attribute("z").set_value(a.z);
        n.attribute("w").set_value(100);
        n.attribute("l").set_value(100);
    }
    // A jaw, to see its group and its anchor.
    pugi::xml_node jaws = doc.child("table").child("collisions").append_child("pocket_spheres");
    // The number at the end of the element name matters: it decides the body's label and its place
    // on the table. The coordinates are relative to that place, not to the table's centre.
    pugi::xml_node s = jaws.append_child("pocket_sphere01").append_child("sphere");
    for (auto [k, v] : {std::pair{"x", 10.0f}, {"y", 34.0f}, {"z", 20.0f}, {"r", 20.0f}})
        s.append_attribute(k) = v;
    std::string error;
    auto table = PyramidTable::FromXml(nullptr, doc, "zoned table", options, error);
    // An ASSERT macro cannot be used in a function that returns a value, so a failed load is only
    // recorded here. Callers must check the pointer themselves before using it.
    EXPECT_TRUE(table) << error;
    return table;
}

TEST(Table, ZonesAndPocketLabels) {
    auto table = ZonedTable();
    ASSERT_TRUE(table);
    // Take (-700, 1700): 700 is not below vw = 689, so it is in the left column, and 1700 is past
    // ht = 1584.5, so the zone is PLC. PLCp ends at x = -789, so the label is still 0.
    struct Case {
        float x, z;
        int zone;
        unsigned label;
    } cases[] = {
        {0, 0, Zones::ZF, 0},
        {-800, 0, Zones::ZLB, 1},   // inside ZLBp
        {800, 100, Zones::ZRB, 0},  // middle band, outside ZRBp
        {0, 150, Zones::PF, 0},     // |z| = hz leaves the middle band
        {0, -150, Zones::NF, 0},
        {0, 1584.5f, Zones::PF, 0},  // z = ht is still the strip row
        {0, 1585, Zones::PZB, 0},
        {0, -1700, Zones::NZB, 0},
        {-700, 1000, Zones::PLB, 0},
        {700, -1000, Zones::NRB, 0},
        {-800, 1700, Zones::PLC, 1},
        {-700, 1700, Zones::PLC, 0},  // corner zone, outside PLCp: long cushions, not jaws
        {800, 1700, Zones::PRC, 1},
        {-800, -1700, Zones::NLC, 1},
        {800, -1700, Zones::NRC, 1},
        {-689, 0, Zones::ZLB, 0},  // |x| = vw is in a side column
        {688, 0, Zones::ZF, 0},
    };
    for (const Case& c : cases) {
        Bodies::BallBody b(nullptr, 34.0f, 0.3f);
        // A stale label that no case expects. A result of 0 then proves that Zone clears the label
        // outside the pocket areas, rather than leaving it as it was.
        b.label = 7;
        b.MoveTo(c.x, 34.0f, c.z);
        table->Zone(b);
        EXPECT_EQ(b.currentZone, c.zone) << c.x << ", " << c.z;
        EXPECT_EQ(b.label, c.label) << c.x << ", " << c.z;
    }
}

TEST(Table, CentreBallIsOnTheLeftWhenTheCentralStripIsEmpty) {
    // With vw = 0 the test |x| >= vw holds even at x = 0, so no ball can be in the central column.
    // The tie between the two sides must go to the left one.
    auto table = ZonedTable(0.0f);
    ASSERT_TRUE(table);
    Bodies::BallBody b(nullptr, 34.0f, 0.3f);
    b.MoveTo(0.0f, 34.0f, 0.0f);
    table->Zone(b);
    EXPECT_EQ(b.currentZone, Zones::ZLB);
}

TEST(Table, PocketNumbers) {
    // The order of this array is the numbering itself: the index is the expected pocket number,
    // from NRC = 0 to ZRB = 5.
    const int zones[] = {Zones::NRC, Zones::NLC, Zones::ZLB, Zones::PLC, Zones::PRC, Zones::ZRB};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Zones::PocketNumber(zones[i]), i);
    // Zones without a pocket give -1. So does PLCp, because the number belongs to the corner zone
    // PLC and not to the area inside it.
    for (int z : {Zones::ZF, Zones::PZB, Zones::NLB, Zones::PLCp}) EXPECT_EQ(Zones::PocketNumber(z), -1);
}

TEST(Table, BodiesGoToTheListsOfTheirItemsZones) {
    auto table = ZonedTable();
    ASSERT_TRUE(table);
    // Indices from PLCp upwards stand for pocket areas, which only set labels. Items are listed
    // under zones 0 to 14 alone.
    for (int z = Zones::PLCp; z < Zones::count; ++z) {
        EXPECT_TRUE(table->planes()[z].empty() && table->borders()[z].empty() &&
                    table->endBorders()[z].empty() && table->pocketBorders()[z].empty() &&
                    table->pocketRigs()[z].empty())
            << "zone " << z;
    }
    for (int z = 0; z < 15; ++z) EXPECT_EQ(table->planes()[z].size(), 1u) << "plane02 is in every zone";
    // border05 (left long cushion, near half) sits in ZLB, NLB and NLC only.
    auto has = [](const GameCore::Table::BodyList& list, unsigned label) {
        // Labels join a base for the group with the item's number: border05 has 105 and
        // pocket_sphere01 has 201.
        return std::any_of(list.begin(), list.end(), [&](Body* b) { return b->label == label; });
    };
    for (int z = 0; z < 15; ++z) {
        const bool expected = z == Zones::ZLB || z == Zones::NLB || z == Zones::NLC;
        EXPECT_EQ(has(table->borders()[z], 105), expected) << "zone " << z;
    }
    // The jaw is a static sphere in the end-border list of NRC, anchored at (hw, 0, -hl).
    ASSERT_EQ(table->endBorders()[Zones::NRC].size(), 1u);
    Body* jaw = table->endBorders()[Zones::NRC][0];
    EXPECT_EQ(jaw->classID, Body::POCKET_SPHERE);
    EXPECT_EQ(jaw->label, 201u);
    EXPECT_FALSE(jaw->movable);
    EXPECT_FLOAT_EQ(jaw->restitution, 0.0f);
    // The anchor is added to the offsets from the XML, giving (899, 34, -1764.5). Each term is a
    // multiple of one half, which a float holds exactly at this size, so the comparison can be
    // exact.
    EXPECT_EQ(jaw->position(), glm::vec3(889.0f + 10.0f, 34.0f, -1784.5f + 20.0f));
    // Cushions are lifted by border_y and carry the border material.
    Body* cushion = table->borders()[Zones::ZLB][0];
    EXPECT_EQ(cushion->classID, Body::BORDER);
    EXPECT_FLOAT_EQ(cushion->position().y, 25.0f);
    EXPECT_FLOAT_EQ(cushion->restitution, 0.7f);
    EXPECT_FLOAT_EQ(table->totalPocketBordersRestitution(), 0.8f);
}

TEST(Table, GoalGamesShrinkTheJaws) {
    TableOptions goal;
    goal.goalGame = true;
    // The first element fixes the pair type, which lets the second be written as a bare list. Both
    // runs read the same XML radius of 20, so the change to 17 comes from the option while
    // loading.
    for (auto [options, radius] : {std::pair{TableOptions{}, 20.0f}, {goal, 17.0f}}) {
        auto table = ZonedTable(689.0f, options);
        ASSERT_TRUE(table);
        // The cast is unchecked. It is valid because the only item in this list is the jaw added
        // by ZonedTable, which is a sphere.
        auto* jaw = static_cast<Bodies::SphereBody*>(table->endBorders()[Zones::NRC][0]);
        EXPECT_FLOAT_EQ(jaw->radius, radius);
    }
}

TEST(Table, DimensionsAndHome) {
    auto table = ZonedTable();
    ASSERT_TRUE(table);
    EXPECT_FLOAT_EQ(table->halfWidth(), 889.0f);
    EXPECT_FLOAT_EQ(table->boardHalfWidth(), 889.0f + 150.0f);
    EXPECT_FLOAT_EQ(table->boardHalfLength(), 1784.5f + 150.0f);
    // The home spot is a quarter of the length from the centre, 892.25 towards negative z. Passing
    // true to Home mirrors it to the other half.
    EXPECT_FLOAT_EQ(table->homeZ(), -0.25f * 3569.0f);
    EXPECT_EQ(table->segments().size(), 4u);
    Bodies::BallBody b(nullptr, 34.0f, 0.3f);
    b.MoveTo(0.0f, 34.0f, 0.0f);
    table->Home(b, false);
    EXPECT_FLOAT_EQ(b.position().z, -1784.5f / 2);
    table->Home(b, true);
    EXPECT_FLOAT_EQ(b.position().z, 1784.5f / 2);
}

TEST(Table, MalformedDescriptionsNameTheFileAndElement) {
    struct Case {
        const char* what;
        std::string from, to;  // text replaced in the plain description
        const char* message;   // expected part of the error
    } cases[] = {
        {"missing attribute", "width=\"1778\"", "", "<table> lacks attribute \"width\""},
        {"not a number", "hz=\"150\"", "hz=\"wide\"", "<layout> attribute \"hz\" is not a number"},
        {"missing pocket area", "<PLCp", "<PLCx", "<layout> lacks child <PLCp>"},
        {"unknown group", "borders>", "cushions>", "unknown collision group <cushions>"},
        {"item without zones", "border02>", "border13>", "item <border13> has no zones"},
        {"unknown shape", "<box x=\"0\" y=\"-10\"", "<cylinder x=\"0\" y=\"-10\"",
         "unknown shape <cylinder>"},
        {"missing settings", "<settings ", "<setting ", "lacks child <settings>"},
        {"missing setting", "border_y=", "border_z=", "<settings> lacks attribute \"border_y\""},
    };
    for (const Case& c : cases) {
        std::string text = PlainTableXml(1778.0f, 3569.0f);
        // Each search starts again from the beginning, so a replacement must never contain the
        // text it replaces, or the loop would not end. Replacing all occurrences also keeps
        // opening and closing tags such as borders> matched.
        size_t at;
        while ((at = text.find(c.from)) != std::string::npos) text.replace(at, c.from.size(), c.to);
        pugi::xml_document doc;
        // The edited text must still be well-formed XML, so that the error comes from reading the
        // description and not from the parser.
        ASSERT_TRUE(doc.load_string(text.c_str())) << c.what;
        std::string error;
        EXPECT_FALSE(PyramidTable::FromXml(nullptr, doc, "Broken_12", {}, error)) << c.what;
        EXPECT_NE(error.find("\"Broken_12\""), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(BallDescription, StartPositionsAndErrors) {
    BallDescription d = PyramidBalls();
    ASSERT_EQ(d.initialPositions.size(), 16u);
    EXPECT_EQ(d.names[0], "ball0");
    // The cue ball starts at z = -892.25. The other balls are stored relative to the opposite
    // spot, so 892.25 is added to their second coordinate.
    EXPECT_EQ(d.StartPosition(0, 1784.5f), glm::vec2(0.0f, -1784.5f / 2));
    EXPECT_EQ(d.StartPosition(1, 1784.5f),
              glm::vec2(d.initialPositions[1].x, d.initialPositions[1].y + 1784.5f / 2));

    pugi::xml_document doc;
    // Mass and friction are given so that restitution is the setting found missing.
    doc.load_string(R"(<balls><settings mass="0.3" friction="0.05"/><initial_positions/></balls>)");
    BallDescription out;
    std::string error;
    EXPECT_FALSE(BallDescription::Parse(doc, "Balls", out, error));
    EXPECT_NE(error.find("\"Balls\": element <settings> attribute \"restitution\" is missing"),
              std::string::npos)
        << error;
}

}  // namespace
}  // namespace Korvu::Tests
