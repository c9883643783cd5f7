#include "physics/BallDescription.h"

#include <string_view>

#include <pugixml.hpp>

#include "utils/Embed.h"
#include "utils/Util.h"
#include "utils/XmlError.h"

namespace Korvu::GameCore::Physics {

namespace {

bool ReadFloat(const pugi::xml_node& node, const char* attr, float& out, const std::string& source,
               std::string& error) {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a || !Utils::Util::FloatFromXML(a, out)) {
        error = Utils::XmlElementError(source, node.name(),
                                       std::string("attribute \"") + attr + (a ? "\" is not a number" : "\" is missing"));
        return false;
    }
    return true;
}

}  // namespace

bool BallDescription::Parse(const pugi::xml_node& doc, const std::string& sourceName, BallDescription& out,
                            std::string& error) {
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
    BallDescription d;
    BallSettings& s = d.settings;
    if (!ReadFloat(settings, "mass", s.mass, sourceName, error) ||
        !ReadFloat(settings, "friction", s.friction, sourceName, error) ||
        !ReadFloat(settings, "restitution", s.restitution, sourceName, error) ||
        !ReadFloat(settings, "subtractRotVel", s.subtractRotVel, sourceName, error) ||
        !ReadFloat(settings, "subtractRotVertCoef", s.subtractRotVertCoef, sourceName, error) ||
        !ReadFloat(settings, "subtractVertSpinVel", s.subtractVertSpinVel, sourceName, error) ||
        !ReadFloat(settings, "jumpDumping", s.jumpDumping, sourceName, error))
        return false;
    if (!(s.mass > 0.0f)) {
        error = Utils::XmlElementError(sourceName, "settings", "needs a positive mass");
        return false;
    }
    pugi::xml_node positions = root.child("initial_positions");
    if (!positions) {
        error = Utils::XmlElementError(sourceName, "balls", "lacks child <initial_positions>");
        return false;
    }
    for (pugi::xml_node child : positions.children()) {
        if (child.type() != pugi::node_element) continue;
        glm::vec2 p;
        if (!ReadFloat(child, "x", p.x, sourceName, error) || !ReadFloat(child, "z", p.y, sourceName, error))
            return false;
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
    Bodies::BallBody::subtractRotVel = settings.subtractRotVel;
    Bodies::BallBody::subtractRotVertCoef = settings.subtractRotVertCoef;
    Bodies::BallBody::subtractVertSpinVel = settings.subtractVertSpinVel;
    Bodies::BallBody::jumpDumping = settings.jumpDumping;
}

glm::vec2 BallDescription::StartPosition(size_t i, float halfLength) const {
    const glm::vec2& p = initialPositions[i];
    if (names[i] == "ball0") return {p.x, -halfLength / 2.0f};
    return {p.x, p.y + halfLength / 2.0f};
}

}  // namespace Korvu::GameCore::Physics
