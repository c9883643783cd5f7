#pragma once
// The simulator's ball layouts: a JSON list of balls, each {"x", "z"} in mm with optional "y",
// "v": [vx, vy, vz] (mm/s), "w": [wx, wy, wz] (rad/s) and "cueball": true.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

namespace Korvu::Sim {

struct BallSpec {
    glm::vec3 position{0.0f};
    glm::vec3 linVelocity{0.0f};
    glm::vec3 rotVelocity{0.0f};
    bool cueball = false;
};

struct FieldLimits {
    float halfWidth = 0.0f;
    float halfLength = 0.0f;
    float radius = 34.0f;
};

constexpr size_t MAX_BALLS = 16;

// Parses and checks a layout: every ball lies on the field (its centre at least one radius inside
// the cushion lines, not below the cloth), no two balls overlap, at most one cue ball. On failure
// returns false and sets `error` to one line naming the ball and the field at fault.
bool ParseBalls(const std::string& text, const FieldLimits& field, std::vector<BallSpec>& out,
                std::string& error);

// Parses "vx,vz" (mm/s).
bool ParseStrike(const std::string& text, glm::vec2& out, std::string& error);

// Shared by the layout readers.
// "a,b": two finite numbers (spaces and a leading + allowed).
bool ParsePair(const std::string& text, glm::vec2& out);
// The text as JSON; false with "malformed JSON at byte N".
bool ParseLayoutJson(const std::string& text, nlohmann::json& doc, std::string& error);
// A finite number within 1e7 of zero; `what` names it in the error.
bool ReadLayoutNumber(const nlohmann::json& j, const std::string& what, float& out, std::string& error);
// A number as a message shows it ("12.5").
std::string FormatNumber(double v);

}  // namespace Korvu::Sim
