/*
 * Turns the JSON text of a layout into a checked list of balls sorted by index, or a one-line
 * error. ParseShotLayout runs from cheap checks to costly ones: the list as a whole, then each
 * entry through ReadEntry, then the pairs of balls. The first failure ends the parse, so `error`
 * describes a single problem.
 */
#include "ShotLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include <glm/geometric.hpp>

namespace Korvu::Sim {

namespace {

using nlohmann::json;

// Leaves `ball` partly filled on failure, so the caller must drop it then.
bool ReadEntry(const json& j, size_t entry, const FieldLimits& field, int ballCount, ShotBall& ball,
               std::string& error) {
    const std::string name = "entry " + std::to_string(entry);
    if (!j.is_object()) {
        error = name + " must be an object with \"index\", \"x\" and \"z\"";
        return false;
    }
    // Unknown keys are refused, so a misspelt field is reported by its own name and not just as a
    // lacking one.
    for (const auto& item : j.items()) {
        if (item.key() != "index" && item.key() != "x" && item.key() != "z") {
            error = name + ": unknown field \"" + item.key() + "\"";
            return false;
        }
    }
    // Has to come before the lookups below: operator[] on a const json object requires the key to
    // exist.
    for (const char* key : {"index", "x", "z"})
        if (!j.contains(key)) {
            error = name + " lacks \"" + key + "\"";
            return false;
        }
    const json& index = j["index"];
    // A value such as 3.0 is stored as a float and refused. The range is tested as long long, so a
    // huge number can't wrap into a valid int.
    if (!index.is_number_integer() || index.get<long long>() < 0 || index.get<long long>() >= ballCount) {
        error = name + " \"index\" must be a whole number from 0 to " + std::to_string(ballCount - 1);
        return false;
    }
    ball.index = index.get<int>();
    const std::string label = "ball " + std::to_string(ball.index);
    if (!ReadLayoutNumber(j["x"], label + " \"x\"", ball.xz.x, error) ||
        !ReadLayoutNumber(j["z"], label + " \"z\"", ball.xz.y, error))
        return false;
    // The centre must stay one radius inside the cushion line: a half width of 800 and a radius of
    // 34 allow |x| up to 766.
    const float maxX = field.halfWidth - field.radius;
    const float maxZ = field.halfLength - field.radius;
    if (std::fabs(ball.xz.x) > maxX || std::fabs(ball.xz.y) > maxZ) {
        error = label + " at x=" + FormatNumber(ball.xz.x) + " z=" + FormatNumber(ball.xz.y) + " is off the field (|x| <= " +
                FormatNumber(maxX) + ", |z| <= " + FormatNumber(maxZ) + ")";
        return false;
    }
    return true;
}

}  // namespace

bool ParseShotLayout(const std::string& text, const FieldLimits& field, int ballCount, std::vector<ShotBall>& out,
                     std::string& error) {
    // Cleared at once, so old balls never mix with new ones. After a failure `out` may still hold
    // the entries read before it.
    out.clear();
    json doc;
    if (!ParseLayoutJson(text, doc, error)) return false;
    if (!doc.is_array()) {
        error = "expected a list of balls";
        return false;
    }
    if (doc.size() > static_cast<size_t>(ballCount)) {
        error = "expected at most " + std::to_string(ballCount) + " balls, got " + std::to_string(doc.size());
        return false;
    }
    for (size_t i = 0; i < doc.size(); ++i) {
        ShotBall ball;
        if (!ReadEntry(doc[i], i, field, ballCount, ball, error)) return false;
        for (const ShotBall& other : out)
            if (other.index == ball.index) {
                error = "ball " + std::to_string(ball.index) + " is listed twice";
                return false;
            }
        out.push_back(ball);
    }
    std::sort(out.begin(), out.end(), [](const ShotBall& a, const ShotBall& b) { return a.index < b.index; });
    // Touching balls are fine (a rack); overlapping ones are not a layout.
    const float minDistance = 2.0f * field.radius - 0.5f;
    // The 0.5 mm of slack absorbs rounding in written coordinates: with a radius of 34 the limit
    // is 67.5, so centres 67.6 apart pass and 67.4 fail.
    for (size_t i = 0; i < out.size(); ++i)
        for (size_t k = i + 1; k < out.size(); ++k)
            if (glm::distance(out[i].xz, out[k].xz) < minDistance) {
                error = "balls " + std::to_string(out[i].index) + " and " + std::to_string(out[k].index) +
                        " overlap";
                return false;
            }
    return true;
}

}  // namespace Korvu::Sim
