#pragma once
// The ball description ("XML/Desc/Balls/Pyramid"): ball material, spin decay and the rack.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "physics/Body.h"

namespace pugi {
class xml_node;
}

namespace Korvu::GameCore::Physics {

struct BallSettings {
    float mass = 0.0f;
    float friction = 0.0f;
    float restitution = 0.0f;
    float subtractRotVel = 0.0f;
    float subtractRotVertCoef = 0.0f;
    float subtractVertSpinVel = 0.0f;
    float jumpDumping = 0.0f;
};

struct BallDescription {
    static constexpr const char* PYRAMID = "XML/Desc/Balls/Pyramid";

    BallSettings settings;
    std::vector<std::string> names;           // child element names of initial_positions
    std::vector<glm::vec2> initialPositions;  // (x, z) as written

    // Parses a document whose root is `balls`; false with `error` naming the source and element.
    static bool Parse(const pugi::xml_node& doc, const std::string& sourceName, BallDescription& out,
                      std::string& error);
    static bool Load(const std::string& resourcePath, BallDescription& out, std::string& error);

    // Sets the class-wide BallBody spin settings.
    void ApplyClassSettings() const;
    // Start position (x, z) of child i: the rack relative to the far spot, ball0 on the home line.
    glm::vec2 StartPosition(size_t i, float halfLength) const;
};

}  // namespace Korvu::GameCore::Physics
