/*
 * Turns an XML description into a table of static collision bodies and sorts balls into its zones.
 * Build reads the dimensions first, then outlines, zone layout and settings, and lets
 * InitColliders place the bodies last, because their anchors depend on the half sizes. _allBodies
 * owns the bodies, while the per-zone lists hold plain pointers into it. The first failure writes
 * an error text and ends the build, and the factories then drop the half-built table, so a caller
 * gets a complete table or null. Afterwards Zone maps a ball's x and z to one of 15 cells.
 */
#include "physics/TableBase.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include <pugixml.hpp>

#include "utils/Embed.h"
#include "utils/Log.h"
#include "utils/Util.h"
#include "utils/XmlError.h"

namespace Korvu::GameCore::Table {

using Bodies::Body;
using Bodies::BoxBody;
using Bodies::SphereBody;
using Utils::Util;

namespace {

// Every length and position of a table lies within 100 m of its centre (test fields are long).
constexpr float MAX_EXTENT = 100000.0f;
// More bodies or outline points than any table has: a description that big is not a table.
constexpr size_t MAX_POINTS = 10000;
constexpr size_t MAX_BODIES = 5000;

// Reads a float attribute that must lie in lo..hi; on failure writes an error naming the source,
// element and attribute.
bool ReadFloat(const pugi::xml_node& node, const char* attr, float& out, const std::string& source,
               std::string& error, float lo = -MAX_EXTENT, float hi = MAX_EXTENT) {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) {
        error = Utils::XmlElementError(source, node.name(), std::string("lacks attribute \"") + attr + "\"");
        return false;
    }
    if (!Util::FloatFromXML(a, out)) {
        error = Utils::XmlElementError(source, node.name(),
                                       std::string("attribute \"") + attr + "\" is not a number: \"" + a.as_string() + "\"");
        return false;
    }
    // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
    // rejected too. `out` is already overwritten here, so a caller must not use it after a
    // failure.
    if (!(out >= lo && out <= hi)) {
        error = Utils::XmlElementError(source, node.name(),
                                       std::string("attribute \"") + attr + "\" = " + a.as_string() + " is outside " +
                                           Utils::Log::FormatNumber(lo) + ".." + Utils::Log::FormatNumber(hi));
        return false;
    }
    return true;
}

// A missing child leaves pugixml's null node in `out`, which tests false. The error names the
// parent, since there is no child element to name.
bool RequireChild(const pugi::xml_node& parent, const char* name, pugi::xml_node& out,
                  const std::string& source, std::string& error) {
    out = parent.child(name);
    if (!out) {
        error = Utils::XmlElementError(source, parent.name(), std::string("lacks child <") + name + ">");
        return false;
    }
    return true;
}

// Appends to `out` in document order, which is the order of the outline. On failure the points
// read so far stay in `out`; Build gives up then, so they are not used.
bool ReadPoints(const pugi::xml_node& list, std::vector<glm::vec2>& out, const std::string& source,
                std::string& error) {
    for (pugi::xml_node p : list.children()) {
        if (p.type() != pugi::node_element) continue;
        // Checked before the append: a list of exactly 10000 points passes, and one more element
        // fails.
        if (out.size() >= MAX_POINTS) {
            error = Utils::XmlElementError(source, list.name(), "has more than " + std::to_string(MAX_POINTS) + " points");
            return false;
        }
        glm::vec2 v;
        // The table plane is x-z, so the second component of the 2D vector holds z.
        if (!ReadFloat(p, "x", v.x, source, error) || !ReadFloat(p, "z", v.y, source, error)) return false;
        out.push_back(v);
    }
    return true;
}

// Maps an item name to the zones whose lists receive its bodies. An item that spans several zones
// is entered in each: "border02" goes into three lists. The keys view string literals, which live
// as long as the program, so the views stay valid. InitColliders rejects an item without an entry,
// so a new item name needs one here.
const std::map<std::string_view, std::vector<int>>& ItemZones() {
    using Z = Zones;
    static const std::map<std::string_view, std::vector<int>> zones = {
        {"border01", {Z::NRC}},
        {"border02", {Z::NLC, Z::NZB, Z::NRC}},
        {"border03", {Z::NLC}},
        {"border04", {Z::ZRB, Z::NRB, Z::NRC}},
        {"border05", {Z::ZLB, Z::NLB, Z::NLC}},
        {"border06", {Z::ZRB}},
        {"border07", {Z::ZLB}},
        {"border08", {Z::PRC, Z::PRB, Z::ZRB}},
        {"border09", {Z::PLC, Z::PLB, Z::ZLB}},
        {"border10", {Z::PRC}},
        {"border11", {Z::PLC, Z::PZB, Z::PRC}},
        {"border12", {Z::PLC}},
        {"pocket_sphere01", {Z::NRC}},
        {"pocket_sphere02", {Z::NRC}},
        {"pocket_sphere03", {Z::NLC}},
        {"pocket_sphere04", {Z::NLC}},
        {"pocket_sphere05", {Z::ZLB}},
        {"pocket_sphere06", {Z::ZLB}},
        {"pocket_sphere07", {Z::PLC}},
        {"pocket_sphere08", {Z::PLC}},
        {"pocket_sphere09", {Z::PRC}},
        {"pocket_sphere10", {Z::PRC}},
        {"pocket_sphere11", {Z::ZRB}},
        {"pocket_sphere12", {Z::ZRB}},
        {"plane01", {Z::NLC, Z::NZB, Z::NRC}},
        {"plane02", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"plane03", {Z::PLC, Z::PZB, Z::PRC}},
        {"pocket_plane01", {Z::NRC}},
        {"pocket_plane02", {Z::NLC}},
        {"pocket_plane03", {Z::ZRB}},
        {"pocket_plane04", {Z::ZLB}},
        {"pocket_plane05", {Z::PRC}},
        {"pocket_plane06", {Z::PLC}},
        {"pocket_border01", {Z::NRC}},
        {"pocket_border02", {Z::NLC}},
        {"pocket_border03", {Z::ZRB}},
        {"pocket_border04", {Z::ZLB}},
        {"pocket_border05", {Z::PRC}},
        {"pocket_border06", {Z::PLC}},
        {"pocket_rig01", {Z::NRB, Z::NRC}},
        {"pocket_rig02", {Z::NLB, Z::NLC}},
        {"pocket_rig03", {Z::PRB, Z::ZRB, Z::NRB}},
        {"pocket_rig04", {Z::PLB, Z::ZLB, Z::NLB}},
        {"pocket_rig05", {Z::PRC, Z::PRB}},
        {"pocket_rig06", {Z::PLC, Z::PLB}},
    };
    return zones;
}

// Anchor of an item name in units of (half width, half length); names not listed sit at the origin.
glm::vec2 AnchorSign(std::string_view name) {
    static const std::map<std::string_view, glm::vec2> anchors = {
        {"border01", {1, -1}},         {"pocket_sphere01", {1, -1}},  {"pocket_sphere02", {1, -1}},
        {"pocket_border01", {1, -1}},  {"pocket_rig01", {1, -1}},     {"border03", {-1, -1}},
        {"pocket_sphere03", {-1, -1}}, {"pocket_sphere04", {-1, -1}}, {"pocket_border02", {-1, -1}},
        {"pocket_rig02", {-1, -1}},    {"border07", {-1, 0}},         {"pocket_sphere05", {-1, 0}},
        {"pocket_sphere06", {-1, 0}},  {"pocket_border04", {-1, 0}},  {"pocket_rig04", {-1, 0}},
        {"border06", {1, 0}},          {"pocket_sphere11", {1, 0}},   {"pocket_sphere12", {1, 0}},
        {"pocket_border03", {1, 0}},   {"pocket_rig03", {1, 0}},      {"border12", {-1, 1}},
        {"pocket_sphere07", {-1, 1}},  {"pocket_sphere08", {-1, 1}},  {"pocket_border06", {-1, 1}},
        {"pocket_rig06", {-1, 1}},     {"border10", {1, 1}},          {"pocket_sphere09", {1, 1}},
        {"pocket_sphere10", {1, 1}},   {"pocket_border05", {1, 1}},   {"pocket_rig05", {1, 1}},
    };
    auto it = anchors.find(name);
    return it == anchors.end() ? glm::vec2(0.0f) : it->second;
}

}  // namespace

// The options must be stored before Build runs, because CreateBody reads goalGame while it makes
// the spheres.
TableBase::TableBase(Core* /*core*/, const TableOptions& options) : _options(options) {}

std::unique_ptr<TableBase> TableBase::Create(Core* core, const pugi::xml_node& desc,
                                             const std::string& sourceName, const TableOptions& options,
                                             std::string& error) {
    // The constructor is protected, so std::make_unique cannot reach it; the new object goes
    // straight into a unique_ptr, which frees it if Build fails.
    std::unique_ptr<TableBase> table(new TableBase(core, options));
    if (!table->Build(desc, sourceName, error)) return nullptr;
    return table;
}

// The && chain stops at the first attribute that fails, so those after it are not read and their
// fields keep 0. The rect is usable only when `ok` is true.
Rect TableBase::Xml2rect(const pugi::xml_node& xml, bool& ok) {
    Rect r;
    ok = Util::FloatFromXML(xml.attribute("x"), r.x) && Util::FloatFromXML(xml.attribute("z"), r.z) &&
         Util::FloatFromXML(xml.attribute("w"), r.w) && Util::FloatFromXML(xml.attribute("l"), r.l);
    return r;
}

bool TableBase::Build(const pugi::xml_node& desc, const std::string& sourceName, std::string& error) {
    // Must be set before any collider is made: CreateBody and the Init methods take the source
    // name for their errors from here.
    _source = sourceName;
    // Accepts a whole document, as Load passes it, or the <table> element itself.
    pugi::xml_node root = desc.type() == pugi::node_document ? desc.child("table") : desc;
    if (!root || std::string_view(root.name()) != "table") {
        error = Utils::XmlError(sourceName, "root element <table> missing");
        return false;
    }
    float board = 0.0f;
    if (!ReadFloat(root, "width", _width, sourceName, error, 0.0f) ||
        !ReadFloat(root, "board", board, sourceName, error, 0.0f, 1000.0f) ||
        !ReadFloat(root, "length", _length, sourceName, error, 0.0f) ||
        !ReadFloat(root, "height", _height, sourceName, error, 100.0f, 2000.0f) ||
        !ReadFloat(root, "borderHeight", _borderHeight, sourceName, error, 0.0f, 1000.0f))
        return false;
    // The range check above lets 0 through, so a table without extent is refused here.
    if (!(_width > 0.0f) || !(_length > 0.0f)) {
        error = Utils::XmlElementError(sourceName, "table", "needs a positive width and length");
        return false;
    }
    _halfWidth = _width / 2.0f;
    // The board adds to each side: a width of 1000 and a board of 100 give a half width of 500 and
    // a board half width of 600.
    _boardHalfWidth = _width / 2.0f + board;
    _halfLength = _length / 2.0f;
    _boardHalfLength = _length / 2.0f + board;
    // A quarter of the length from the centre on the negative z side: a length of 2000 gives -500,
    // the same line that PyramidTable::Home uses when not reversed.
    _homeZ = -0.25f * _length;

    pugi::xml_node segments, precise, layout, collisions, settings;
    if (!RequireChild(root, "segments", segments, sourceName, error) ||
        !RequireChild(root, "preciseSegments", precise, sourceName, error) ||
        !RequireChild(root, "layout", layout, sourceName, error) ||
        !RequireChild(root, "collisions", collisions, sourceName, error) ||
        !RequireChild(root, "settings", settings, sourceName, error))
        return false;
    if (!ReadPoints(segments, _segments, sourceName, error) ||
        !ReadPoints(precise, _preciseSegments, sourceName, error))
        return false;

    if (!ReadFloat(layout, "hz", _hz, sourceName, error) ||
        !ReadFloat(layout, "ht", _ht, sourceName, error) || !ReadFloat(layout, "vw", _vw, sourceName, error))
        return false;
    struct RectRef {
        const char* name;
        Rect* rect;
    };
    // Ties each child name of <layout> to the member it fills, so that one loop reads and checks
    // all the pocket areas.
    const RectRef rects[] = {{"PLCp", &_PLCp}, {"PRCp", &_PRCp}, {"ZLBp", &_ZLBp},
                             {"ZRBp", &_ZRBp}, {"NLCp", &_NLCp}, {"NRCp", &_NRCp}};
    for (const RectRef& r : rects) {
        pugi::xml_node node;
        if (!RequireChild(layout, r.name, node, sourceName, error)) return false;
        // Checks the attributes one by one to get an error that names the bad one, which Xml2rect
        // cannot give. The positions x and z may be negative, the sizes w and l may not. After
        // this loop `ok` adds nothing and is not looked at.
        for (const char* a : {"x", "z", "w", "l"}) {
            float dummy;
            const bool size = a[0] == 'w' || a[0] == 'l';
            if (!ReadFloat(node, a, dummy, sourceName, error, size ? 0.0f : -MAX_EXTENT)) return false;
        }
        bool ok = false;
        *r.rect = Xml2rect(node, ok);
    }

    // Friction and restitution are fractions; border_y a height.
    for (const char* a : {"border_friction", "border_restitution", "plane_friction"}) {
        // The value is thrown away: this pass only enforces the ranges. The Init methods read the
        // settings again for each body with the wide default limits and rely on this check.
        float dummy;
        if (!ReadFloat(settings, a, dummy, sourceName, error, 0.0f, 1.0f)) return false;
    }
    float borderY;
    if (!ReadFloat(settings, "border_y", borderY, sourceName, error, -1000.0f, 1000.0f)) return false;
    // Comes last because it uses the half sizes for the anchors and the settings checked just
    // above.
    if (!InitColliders(collisions, settings, error)) return false;
    _totalPocketBordersRestitution = TOTAL_POCKET_BORDERS_RESTITUTION;
    return true;
}

bool TableBase::InitColliders(const pugi::xml_node& collisions, const pugi::xml_node& settings,
                              std::string& error) {
    for (ZoneLists* lists : {&_planes, &_borders, &_endBorders, &_pocketBorders, &_pocketRigs})
        for (BodyList& l : *lists) l.clear();

    using Setup = bool (TableBase::*)(Body&, const pugi::xml_node&);
    // Wraps a member function into the common callback type. The closures capture `this` but live
    // only in the local map below, so they do not outlast this call.
    auto bind = [this](Setup f) {
        return InitColliderFunc([this, f](Body& b, const pugi::xml_node& s) { return (this->*f)(b, s); });
    };
    // Pairs each group element with the method that sets up its bodies and the lists that take
    // them. Pocket spheres share _endBorders with the end borders; classID still tells the two
    // apart.
    const std::map<std::string_view, InitConfigData> groups = {
        {"borders", InitConfigData(bind(&TableBase::InitBorder), &_borders)},
        {"end_borders", InitConfigData(bind(&TableBase::InitEndBorder), &_endBorders)},
        {"pocket_spheres", InitConfigData(bind(&TableBase::InitPocketSphere), &_endBorders)},
        {"planes", InitConfigData(bind(&TableBase::InitPlane), &_planes)},
        {"pocket_borders", InitConfigData(bind(&TableBase::InitPocketBorder), &_pocketBorders)},
        {"pocket_rigs", InitConfigData(bind(&TableBase::InitPocketRig), &_pocketRigs)},
    };

    for (pugi::xml_node group : collisions.children()) {
        // Text and comments are child nodes as well, so each level skips whatever is not an
        // element.
        if (group.type() != pugi::node_element) continue;
        auto g = groups.find(group.name());
        if (g == groups.end()) {
            error = Utils::XmlError(_source, std::string("unknown collision group <") + group.name() + ">");
            return false;
        }
        for (pugi::xml_node item : group.children()) {
            if (item.type() != pugi::node_element) continue;
            const std::string itemName = item.name();
            auto z = ItemZones().find(itemName);
            if (z == ItemZones().end()) {
                error = Utils::XmlError(_source, std::string("<") + group.name() + "> item <" + itemName + "> has no zones");
                return false;
            }
            glm::vec2 sign = AnchorSign(itemName);
            // Example: on a table of half width 500 and half length 1000, "border01" has the sign
            // (1, -1) and its anchor is (500, 0, -1000). The coordinates of its shapes count from
            // there.
            glm::vec3 anchor(sign.x * _halfWidth, 0.0f, sign.y * _halfLength);
            for (pugi::xml_node shape : item.children()) {
                if (shape.type() != pugi::node_element) continue;
                if (_allBodies.size() >= MAX_BODIES) {
                    error = Utils::XmlError(_source, "more than " + std::to_string(MAX_BODIES) + " collision bodies");
                    return false;
                }
                std::unique_ptr<Body> body = CreateBody(shape, anchor, error);
                if (!body) {
                    // CreateBody knows only the shape, so the item name is added here to make the
                    // message point to the right place.
                    error += " (in <" + itemName + ">)";
                    return false;
                }
                // The callback has no error parameter and reports through _settingsError, which is
                // copied to the caller's error on failure.
                if (!g->second.Init()(*body, settings)) {
                    error = _settingsError;
                    return false;
                }
                body->label = Body::Label(itemName);
                ZoneLists& holder = *g->second.holder();
                // The raw pointers are stored before the move below, which leaves `body` empty.
                // They stay valid because the move hands over ownership without relocating the
                // body.
                for (int zone : z->second) holder[static_cast<size_t>(zone)].push_back(body.get());
                _allBodies.push_back(std::move(body));
            }
        }
    }
    return true;
}

// Makes the bare shape at its final place; classID, friction and restitution are left to the Init
// method of the group. Returns null with `error` set when an attribute is bad or the shape is
// unknown.
std::unique_ptr<Body> TableBase::CreateBody(const pugi::xml_node& desc, const glm::vec3& anchor,
                                            std::string& error) {
    const std::string_view kind = desc.name();
    std::unique_ptr<Body> body;
    glm::vec3 p;
    if (!ReadFloat(desc, "x", p.x, _source, error) || !ReadFloat(desc, "y", p.y, _source, error) ||
        !ReadFloat(desc, "z", p.z, _source, error))
        return nullptr;
    if (kind == "box") {
        float w, h, d, rx, ry, rz;
        if (!ReadFloat(desc, "w", w, _source, error, 0.0f) || !ReadFloat(desc, "h", h, _source, error, 0.0f) ||
            !ReadFloat(desc, "d", d, _source, error, 0.0f) || !ReadFloat(desc, "rx", rx, _source, error, -360.0f, 360.0f) ||
            !ReadFloat(desc, "ry", ry, _source, error, -360.0f, 360.0f) ||
            !ReadFloat(desc, "rz", rz, _source, error, -360.0f, 360.0f))
            return nullptr;
        if (!(w >= 0.0f && h >= 0.0f && d >= 0.0f)) {
            error = Utils::XmlError(_source, "<box> has a negative side");
            return nullptr;
        }
        body = std::make_unique<BoxBody>(w, h, d, 1.0f);
        body->RotateTo(rx, ry, rz);
    } else if (kind == "sphere") {
        float r;
        if (!ReadFloat(desc, "r", r, _source, error, 0.0f)) return nullptr;
        // The limit of 0 in ReadFloat is inclusive, so a zero radius gets this far. A box, in
        // contrast, may have a side of 0.
        if (!(r > 0.0f)) {
            error = Utils::XmlError(_source, "<sphere> needs a positive radius");
            return nullptr;
        }
        // Only the radius shrinks, the centre stays: a described radius of 100 becomes 85 in a
        // goal game.
        float k = _options.goalGame ? 0.85f : 1.0f;
        body = std::make_unique<SphereBody>(r * k, 1.0f);
    } else {
        error = Utils::XmlError(_source, "unknown shape <" + std::string(kind) + ">, expected <box> or <sphere>");
        return nullptr;
    }
    body->SetStaticObject();
    body->MoveTo(anchor + p);
    return body;
}

// Relies on the ranges that Build has already enforced. It shifts the body relative to its present
// position, so it must run once, after CreateBody has placed it.
bool TableBase::InitBorder(Body& body, const pugi::xml_node& settings) {
    float y = 0.0f;
    if (!ReadFloat(settings, "border_friction", body.friction, _source, _settingsError) ||
        !ReadFloat(settings, "border_restitution", body.restitution, _source, _settingsError) ||
        !ReadFloat(settings, "border_y", y, _source, _settingsError))
        return false;
    body.classID = Body::BORDER;
    const glm::vec3 p = body.currentState.position;
    // border_y is added to the described height. The other groups, apart from the end borders, are
    // not shifted.
    body.MoveTo(p.x, p.y + y, p.z);
    return true;
}

bool TableBase::InitEndBorder(Body& body, const pugi::xml_node& settings) {
    if (!InitBorder(body, settings)) return false;
    // Must follow InitBorder, which sets the class to BORDER.
    body.classID = Body::BORDER_END;
    return true;
}

// Takes the friction of the borders but not their restitution, which is fixed at 0, and ignores
// border_y.
bool TableBase::InitPocketSphere(Body& body, const pugi::xml_node& settings) {
    if (!ReadFloat(settings, "border_friction", body.friction, _source, _settingsError)) return false;
    body.classID = Body::POCKET_SPHERE;
    body.restitution = 0.0f;
    return true;
}

bool TableBase::InitPlane(Body& body, const pugi::xml_node& settings) {
    if (!ReadFloat(settings, "plane_friction", body.friction, _source, _settingsError)) return false;
    body.classID = Body::PLANE;
    body.restitution = 0.0f;
    return true;
}

// Despite belonging to the borders by name, these bodies use plane_friction and a restitution of
// 0.
bool TableBase::InitPocketBorder(Body& body, const pugi::xml_node& settings) {
    if (!ReadFloat(settings, "plane_friction", body.friction, _source, _settingsError)) return false;
    body.classID = Body::POCKET_BORDER;
    body.restitution = 0.0f;
    return true;
}

// Uses fixed values instead of the settings, so it cannot fail.
bool TableBase::InitPocketRig(Body& body, const pugi::xml_node&) {
    body.classID = Body::POCKET_RIG;
    body.restitution = 0.1f;
    body.friction = 1.0f;
    return true;
}

Rect TableBase::PocketRect(int zone) const {
    switch (zone) {
        case Zones::PLC: return _PLCp;
        case Zones::PRC: return _PRCp;
        case Zones::ZLB: return _ZLBp;
        case Zones::ZRB: return _ZRBp;
        case Zones::NLC: return _NLCp;
        case Zones::NRC: return _NRCp;
        // The empty rect contains no point, because x <= px and px < x + 0 cannot both hold.
        default: return Rect{};
    }
}

void TableBase::Zone(Body& ball) const {
    const float x = ball.currentState.position.x;
    const float z = ball.currentState.position.z;
    // Clears the label of the previous call, so a ball that has left a pocket area loses its mark.
    ball.label = 0;
    int row;
    // The first match wins, so the order of the tests decides the edges. With _hz = 100 and _ht =
    // 900, z = 900 and z = 100 are row 1, z = 99 is row 2, z = -100 and z = -900 are row 3, and z
    // = -901 is row 4.
    if (z > _ht)
        row = 0;
    else if (z >= _hz)
        row = 1;
    else if (std::fabs(z) < _hz)
        row = 2;
    else if (z >= -_ht)
        row = 3;
    else
        row = 4;
    int column;
    // A ball exactly at _vw or -_vw already counts as an outer column.
    if (std::fabs(x) < _vw)
        column = 1;
    else
        column = x <= 0.0f ? 0 : 2;
    // Rows run from high z to low z, columns from low x to high x. Row 4 with column 0 gives zone
    // 12, and the largest value is 4 * 3 + 2 = 14.
    const int zone = row * 3 + column;
    ball.currentZone = zone;
    // Pocket areas exist only in the outer columns of rows 0, 2 and 4, that is zones 0, 2, 6, 8,
    // 12 and 14; the other zones skip the rect test.
    if (column != 1 && row % 2 == 0 && PocketRect(zone).Contains(x, z))
        ball.label = Body::BALL_LABEL_AT_POCKET_ZONE;
}

void TableBase::Home(Body&, bool) const {}

}  // namespace Korvu::GameCore::Table

namespace Korvu::GameCore::Physics {

std::unique_ptr<PyramidTable> PyramidTable::FromXml(Core* core, const pugi::xml_node& desc,
                                                    const std::string& sourceName,
                                                    const Table::TableOptions& options, std::string& error) {
    std::unique_ptr<PyramidTable> table(new PyramidTable(core, options));
    if (!table->Build(desc, sourceName, error)) return nullptr;
    return table;
}

std::unique_ptr<PyramidTable> PyramidTable::Load(Core* core, int tableSize,
                                                 const Table::TableOptions& options, std::string& error) {
    const std::string path = tableSize != 0 ? TABLE_12 : TABLE_10;
    pugi::xml_document doc;
    if (!Utils::Embed::GetXML(path, doc, error)) return nullptr;
    // The document dies when this function returns. That is fine because Build copies numbers and
    // strings out of it and keeps no node.
    return FromXml(core, doc, path, options, error);
}

// Moves z only as far as the line and leaves x and y alone. With a half length of 1000 the line is
// at -500: z = -300 becomes -500 and z = -700 stays. With `reverse` the line is at +500 and the
// ball is kept at or above it. The zone is not updated here.
void PyramidTable::Home(Bodies::Body& ball, bool reverse) const {
    float& z = ball.currentState.position.z;
    z = reverse ? std::max(z, _halfLength / 2.0f) : std::min(z, -_halfLength / 2.0f);
}

}  // namespace Korvu::GameCore::Physics
