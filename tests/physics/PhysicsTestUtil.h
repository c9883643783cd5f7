#pragma once
// Shared set-up of the physics tests: tables from files, the ball description, simulations.
#include <gtest/gtest.h>

#include <fstream>
#include <pugixml.hpp>
#include <memory>
#include <sstream>
#include <string>

#include "engine/Log.h"
#include "physics/TableSimulation.h"
#include "utils/Embed.h"

namespace Korvu::Tests {

using namespace Korvu::GameCore::Physics;
using Korvu::GameCore::Table::TableBase;
using Korvu::GameCore::Table::TableOptions;

// Strikes and stops write debug lines; keep them off the test output.
inline const bool kQuietLog = (Engine::Debug::SetConsoleEnabled(false), true);

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string AssetPath(const std::string& name) { return std::string(KORVU_ASSETS_DIR) + "/" + name; }

// The material settings of the game's 12-foot table, so that fields built for a test use the
// same cloth and cushions.
inline std::string GameTableSettings() {
    pugi::xml_document doc;
    const std::string text = ReadFile(AssetPath("XML/Desc/Table/Pyramid_12.xml"));
    pugi::xml_node settings =
        doc.load_string(text.c_str()) ? doc.child("table").child("settings") : pugi::xml_node();
    if (!settings) {
        ADD_FAILURE() << "the 12-foot table description has no <settings>";
        return "<settings border_friction=\"0.1\" border_restitution=\"0.7\" border_y=\"25\" "
               "plane_friction=\"0.35\"/>";
    }
    settings.attribute("border_y").set_value(25);  // the test cushions span y 0..50
    std::ostringstream s;
    settings.print(s, "", pugi::format_raw);
    return s.str();
}

// A field of the given size closed by cushions all round, without pockets: for drop, roll and
// cut cases that need more room than a table gives.
inline std::string PlainTableXml(float width, float length, float hz = 150.0f) {
    const float hw = width / 2, hl = length / 2;
    auto box = [](const char* item, float x, float y, float z, float w, float h, float d) {
        std::ostringstream s;
        s << "<" << item << "><box x=\"" << x << "\" y=\"" << y << "\" z=\"" << z << "\" w=\"" << w
          << "\" h=\"" << h << "\" d=\"" << d << "\" rx=\"0\" ry=\"0\" rz=\"0\"/></" << item << ">";
        return s.str();
    };
    std::ostringstream x;
    x << "<table width=\"" << width << "\" length=\"" << length
      << "\" board=\"150\" height=\"800\" borderHeight=\"44\">";
    for (const char* list : {"segments", "preciseSegments"}) {
        x << "<" << list << "><p x=\"" << -hw << "\" z=\"" << -hl << "\"/><p x=\"" << -hw << "\" z=\"" << hl
          << "\"/><p x=\"" << hw << "\" z=\"" << hl << "\"/><p x=\"" << hw << "\" z=\"" << -hl << "\"/></"
          << list << ">";
    }
    x << "<layout hz=\"" << hz << "\" ht=\"" << hl - 200 << "\" vw=\"" << hw - 200 << "\">";
    for (const char* r : {"PLCp", "PRCp", "ZLBp", "ZRBp", "NLCp", "NRCp"})
        x << "<" << r << " x=\"0\" z=\"0\" w=\"0\" l=\"0\"/>";
    x << "</layout><collisions><planes>" << box("plane02", 0, -10, 0, width + 300, 20, length + 300)
      << "</planes><borders>" << box("border02", 0, 0, -hl - 50, width + 200, 50, 100)
      << box("border11", 0, 0, hl + 50, width + 200, 50, 100)
      << box("border04", hw + 50, 0, -hl / 2, 100, 50, hl) << box("border08", hw + 50, 0, hl / 2, 100, 50, hl)
      << box("border05", -hw - 50, 0, -hl / 2, 100, 50, hl)
      << box("border09", -hw - 50, 0, hl / 2, 100, 50, hl) << "</borders></collisions>" << GameTableSettings()
      << "</table>";
    return x.str();
}

// Builds a table from XML text; fails the test with the loader's message.
inline std::unique_ptr<PyramidTable> TableFromText(const std::string& text, const std::string& name,
                                                   const TableOptions& options = {}) {
    pugi::xml_document doc;
    std::string error;
    if (!Utils::Embed::ParseXML(text, name, doc, error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    auto table = PyramidTable::FromXml(nullptr, doc, name, options, error);
    if (!table) ADD_FAILURE() << error;
    return table;
}

inline BallDescription PyramidBalls() {
    BallDescription d;
    pugi::xml_document doc;
    std::string error;
    const std::string path = AssetPath("XML/Desc/Balls/Pyramid.xml");
    if (!Utils::Embed::ParseXML(ReadFile(path), path, doc, error) ||
        !BallDescription::Parse(doc, path, d, error))
        ADD_FAILURE() << error;
    return d;
}

// A field closed by cushions, without pockets (12-foot size by default).
inline std::unique_ptr<TableSimulation> PlainTableSim(float width = 1778.0f, float length = 3569.0f) {
    auto table = TableFromText(PlainTableXml(width, length), "plain table");
    if (!table) return nullptr;
    return TableSimulation::Create(std::move(table), PyramidBalls());
}

// The game's table of the given size (0: 10 ft, 1: 12 ft) from the assets.
inline std::unique_ptr<TableSimulation> GameTableSim(int tableSize) {
    const std::string name = tableSize ? "XML/Desc/Table/Pyramid_12.xml" : "XML/Desc/Table/Pyramid_10.xml";
    auto table = TableFromText(ReadFile(AssetPath(name)), name);
    if (!table) return nullptr;
    return TableSimulation::Create(std::move(table), PyramidBalls());
}

}  // namespace Korvu::Tests
