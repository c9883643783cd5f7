#pragma once
// The table: dimensions, zone layout with the six pocket areas, the cue's outlines, and the static
// collision bodies built from a table description, sorted into per-zone lists.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "physics/Body.h"
#include "physics/Zones.h"

namespace pugi {
class xml_node;
}
namespace Korvu::GameCore {
class Core;
}

namespace Korvu::GameCore::Table {

namespace Bodies = Physics::Bodies;

// Axis-aligned rectangle in the x-z plane.
struct Rect {
    float x = 0.0f;  // x-min
    float z = 0.0f;  // z-min
    float w = 0.0f;  // size in x
    float l = 0.0f;  // size in z
    bool Contains(float px, float pz) const { return x <= px && px < x + w && z <= pz && pz < z + l; }
};

using BodyList = std::vector<Bodies::Body*>;
using ZoneLists = std::array<BodyList, Zones::count>;
using InitColliderFunc = std::function<bool(Bodies::Body&, const pugi::xml_node& settings)>;

class InitConfigData {
public:
    InitConfigData(InitColliderFunc init, ZoneLists* holder) : _init(std::move(init)), _holder(holder) {}
    const InitColliderFunc& Init() const { return _init; }
    ZoneLists* holder() const { return _holder; }

private:
    InitColliderFunc _init;
    ZoneLists* _holder;
};

struct TableOptions {
    // Jaw spheres are described at full size; goal games shrink them to 85 %.
    bool goalGame = false;
};

class TableBase {
public:
    static constexpr float TOTAL_POCKET_BORDERS_RESTITUTION = 0.8f;

    virtual ~TableBase() = default;
    TableBase(const TableBase&) = delete;
    TableBase& operator=(const TableBase&) = delete;

    // Builds a table from a parsed description. On a malformed description returns null and sets
    // `error` to a message naming `sourceName` and the element. `core` is not kept: the table never
    // reads the game.
    static std::unique_ptr<TableBase> Create(Core* core, const pugi::xml_node& desc,
                                             const std::string& sourceName, const TableOptions& options,
                                             std::string& error);

    // Sets the ball's currentZone and label from its current x and z.
    void Zone(Bodies::Body& ball) const;
    // Keeps a cue ball in hand behind the home line; the base table leaves it alone.
    virtual void Home(Bodies::Body& ball, bool reverse) const;

    static Rect Xml2rect(const pugi::xml_node& xml, bool& ok);

    float width() const { return _width; }
    float halfWidth() const { return _halfWidth; }
    float boardHalfWidth() const { return _boardHalfWidth; }
    float length() const { return _length; }
    float halfLength() const { return _halfLength; }
    float boardHalfLength() const { return _boardHalfLength; }
    float height() const { return _height; }
    float borderHeight() const { return _borderHeight; }
    float homeZ() const { return _homeZ; }
    const std::vector<glm::vec2>& segments() const { return _segments; }
    const std::vector<glm::vec2>& preciseSegments() const { return _preciseSegments; }
    float hz() const { return _hz; }
    float ht() const { return _ht; }
    float vw() const { return _vw; }
    // Pocket area of a pocket zone (PLC, PRC, ZLB, ZRB, NLC, NRC); an empty rect otherwise.
    Rect PocketRect(int zone) const;
    const ZoneLists& planes() const { return _planes; }
    const ZoneLists& borders() const { return _borders; }
    const ZoneLists& endBorders() const { return _endBorders; }
    const ZoneLists& pocketBorders() const { return _pocketBorders; }
    const ZoneLists& pocketRigs() const { return _pocketRigs; }
    float totalPocketBordersRestitution() const { return _totalPocketBordersRestitution; }
    // Every static body of the table, in creation order (owned by the table).
    const std::vector<std::unique_ptr<Bodies::Body>>& allBodies() const { return _allBodies; }

protected:
    TableBase(Core* core, const TableOptions& options);
    bool Build(const pugi::xml_node& desc, const std::string& sourceName, std::string& error);

    std::unique_ptr<Bodies::Body> CreateBody(const pugi::xml_node& desc, const glm::vec3& anchor,
                                             std::string& error);
    bool InitColliders(const pugi::xml_node& collisions, const pugi::xml_node& settings, std::string& error);
    bool InitBorder(Bodies::Body& body, const pugi::xml_node& settings);
    bool InitEndBorder(Bodies::Body& body, const pugi::xml_node& settings);
    bool InitPocketSphere(Bodies::Body& body, const pugi::xml_node& settings);
    bool InitPlane(Bodies::Body& body, const pugi::xml_node& settings);
    bool InitPocketBorder(Bodies::Body& body, const pugi::xml_node& settings);
    bool InitPocketRig(Bodies::Body& body, const pugi::xml_node& settings);

    TableOptions _options;
    std::string _source;
    std::string _settingsError;
    float _width = 0.0f, _halfWidth = 0.0f;
    float _boardHalfWidth = 0.0f;
    float _length = 0.0f, _halfLength = 0.0f;
    float _boardHalfLength = 0.0f;
    float _height = 0.0f;
    float _borderHeight = 0.0f;
    float _homeZ = 0.0f;
    std::vector<glm::vec2> _segments;
    std::vector<glm::vec2> _preciseSegments;
    float _hz = 0.0f;
    float _ht = 0.0f;
    float _vw = 0.0f;
    Rect _PLCp, _PRCp, _ZLBp, _ZRBp, _NLCp, _NRCp;
    ZoneLists _planes, _borders, _endBorders, _pocketBorders, _pocketRigs;
    float _totalPocketBordersRestitution = TOTAL_POCKET_BORDERS_RESTITUTION;
    std::vector<std::unique_ptr<Bodies::Body>> _allBodies;
};

}  // namespace Korvu::GameCore::Table

namespace Korvu::GameCore::Physics {

class PyramidTable : public Table::TableBase {
public:
    static constexpr const char* TABLE_10 = "XML/Desc/Table/Pyramid_10";
    static constexpr const char* TABLE_12 = "XML/Desc/Table/Pyramid_12";

    // Loads "XML/Desc/Table/Pyramid_12" when tableSize is non-zero, else "XML/Desc/Table/Pyramid_10".
    // Returns null with `error` set when the asset is missing or malformed.
    static std::unique_ptr<PyramidTable> Load(Core* core, int tableSize, const Table::TableOptions& options,
                                              std::string& error);
    // Builds from a parsed description (tests, the simulator).
    static std::unique_ptr<PyramidTable> FromXml(Core* core, const pugi::xml_node& desc,
                                                 const std::string& sourceName,
                                                 const Table::TableOptions& options, std::string& error);

    void Home(Bodies::Body& ball, bool reverse) const override;

private:
    PyramidTable(Core* core, const Table::TableOptions& options) : TableBase(core, options) {}
};

}  // namespace Korvu::GameCore::Physics
