/*
 * Reads a ball set, its physical settings and start positions, from XML. Load fetches the document
 * and hands it to Parse, which checks every value and fills the result only when all of them pass.
 * ApplyClassSettings then copies four of the settings into static members of BallBody, and
 * StartPosition turns a stored position into one on a table of a given length.
 */
#include "physics/BallDescription.h"

#include <string_view>

#include <pugixml.hpp>

#include "utils/Embed.h"
#include "utils/Log.h"
#include "utils/Util.h"
#include "utils/XmlError.h"

namespace Korvu::GameCore::Physics {

namespace {

// A start position lies within 100 m of the far spot; no set has more balls than a pyramid.
constexpr float MAX_EXTENT = 100000.0f;
constexpr size_t MAX_BALLS = 16;

// Reads a float attribute that must lie in lo..hi.
bool ReadFloat(const pugi::xml_node& node, const char* attr, float& out, const std::string& source,
               std::string& error, float lo = -MAX_EXTENT, float hi = MAX_EXTENT) {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a || !Utils::Util::FloatFromXML(a, out)) {
        error = Utils::XmlElementError(source, node.name(),
                                       std::string("attribute \"") + attr + (a ? "\" is not a number" : "\" is missing"));
        return false;
    }
    // Written as a negated test so that NaN, which fails every comparison, is rejected too. Both
    // bounds are allowed values.
    if (!(out >= lo && out <= hi)) {
        error = Utils::XmlElementError(source, node.name(),
                                       std::string("attribute \"") + attr + "\" = " + a.as_string() + " is outside " +
                                           Utils::Log::FormatNumber(lo) + ".." + Utils::Log::FormatNumber(hi));
        return false;
    }
    return true;
}

}  // namespace

bool BallDescription::Parse(const pugi::xml_node& doc, const std::string& sourceName, BallDescription& out,
                            std::string& error) {
    // Takes either a whole document or the <balls> element itself, whose name is then checked
    // below.
    pugi::xml_node root = doc.type() == pugi::node_document ? doc.child("balls") : doc;
    if (!root || std::string_view(root.name()) != "balls") {
        error = Utils::XmlError(sourceName, "root element <balls> missing");
        return false;
    }
    pugi::xml_node settings = root.child("settings");
    if (!settings) {
        error = Utils::XmlElementError(sourceName, "balls", "lacks child <settings>");
        return false;
    }
    // Everything is read into a local, so a failure at any point leaves `out` untouched.
    BallDescription d;
    BallSettings& s = d.settings;
    // Mass in kg; friction and restitution fractions; the spin changes per second slow the spin
    // (never speed it up).
    if (!ReadFloat(settings, "mass", s.mass, sourceName, error, 0.0f, 100.0f) ||
        !ReadFloat(settings, "friction", s.friction, sourceName, error, 0.0f, 1.0f) ||
        !ReadFloat(settings, "restitution", s.restitution, sourceName, error, 0.0f, 1.0f) ||
        !ReadFloat(settings, "subtractRotVel", s.subtractRotVel, sourceName, error, -1000.0f, 0.0f) ||
        !ReadFloat(settings, "subtractRotVertCoef", s.subtractRotVertCoef, sourceName, error, 0.0f, 10.0f) ||
        !ReadFloat(settings, "subtractVertSpinVel", s.subtractVertSpinVel, sourceName, error, -1000.0f, 0.0f) ||
        !ReadFloat(settings, "jumpDumping", s.jumpDumping, sourceName, error, 0.0f, 1.0f))
        return false;
    // The range check above lets zero through because its bounds are inclusive. A mass of 0.0005
    // passes there and is refused here.
    if (!(s.mass >= 0.001f)) {
        error = Utils::XmlElementError(sourceName, "settings", "needs a positive mass");
        return false;
    }
    pugi::xml_node positions = root.child("initial_positions");
    if (!positions) {
        error = Utils::XmlElementError(sourceName, "balls", "lacks child <initial_positions>");
        return false;
    }
    for (pugi::xml_node child : positions.children()) {
        // Comments and text between the elements are also children, and are not balls.
        if (child.type() != pugi::node_element) continue;
        // Checked before adding, so the sixteenth ball is accepted and the seventeenth fails. A
        // list with no balls at all passes.
        if (d.initialPositions.size() >= MAX_BALLS) {
            error = Utils::XmlElementError(sourceName, "initial_positions", "has more than " + std::to_string(MAX_BALLS) + " balls");
            return false;
        }
        // The vector's y holds the file's z, the coordinate along the table.
        glm::vec2 p;
        if (!ReadFloat(child, "x", p.x, sourceName, error) || !ReadFloat(child, "z", p.y, sourceName, error))
            return false;
        // Names and positions grow together, and only after both reads succeed, so one index fits
        // both; StartPosition depends on that.
        d.names.emplace_back(child.name());
        d.initialPositions.push_back(p);
    }
    out = std::move(d);
    return true;
}

bool BallDescription::Load(const std::string& resourcePath, BallDescription& out, std::string& error) {
    pugi::xml_document doc;
    if (!Utils::Embed::GetXML(resourcePath, doc, error)) return false;
    return Parse(doc, resourcePath, out, error);
}

void BallDescription::ApplyClassSettings() const {
    // These are shared by all balls, so the description applied last rules every one of them.
    // Mass, friction and restitution are not set here.
    Bodies::BallBody::subtractRotVel = settings.subtractRotVel;
    Bodies::BallBody::subtractRotVertCoef = settings.subtractRotVertCoef;
    Bodies::BallBody::subtractVertSpinVel = settings.subtractVertSpinVel;
    Bodies::BallBody::jumpDumping = settings.jumpDumping;
}

glm::vec2 BallDescription::StartPosition(size_t i, float halfLength) const {
    const glm::vec2& p = initialPositions[i];
    // `i` must be below the number of balls. The ball named ball0 ignores its stored z; the others
    // are shifted by half of halfLength. With halfLength 1000, ball0 stands at -500 and a ball
    // stored at z 50 stands at 550.
    if (names[i] == "ball0") return {p.x, -halfLength / 2.0f};
    return {p.x, p.y + halfLength / 2.0f};
}

}  // namespace Korvu::GameCore::Physics
