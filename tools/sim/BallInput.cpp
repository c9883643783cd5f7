/*
 * Turns user text into checked ball layouts and number pairs for the simulator. ParseBalls parses
 * the JSON, reads each ball against the field limits, then checks the balls against each other;
 * ParseStrike does the same for a pair on the command line. Functions that take an error string
 * return false at the first problem and describe it there. Outputs may be partly filled by then,
 * so they count only when the result is true.
 */
#include "BallInput.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include <glm/geometric.hpp>

namespace Korvu::Sim {

namespace {

using nlohmann::json;

bool ReadVector(const json& j, const std::string& what, glm::vec3& out, std::string& error) {
    if (!j.is_array() || j.size() != 3) {
        error = what + " must be a list of three numbers";
        return false;
    }
    for (int i = 0; i < 3; ++i)
        if (!ReadLayoutNumber(j[static_cast<size_t>(i)], what, out[i], error)) return false;
    return true;
}

bool ReadBall(const json& j, size_t index, const FieldLimits& field, BallSpec& ball, std::string& error) {
    const std::string name = "ball " + std::to_string(index);
    if (!j.is_object()) {
        error = name + " must be an object with \"x\" and \"z\"";
        return false;
    }
    for (const auto& [key, value] : j.items()) {
        (void)value;
        // Unknown keys are refused, so a misspelt optional field such as "vel" is reported instead
        // of silently leaving the ball at rest.
        if (key != "x" && key != "y" && key != "z" && key != "v" && key != "w" && key != "cueball") {
            error = name + ": unknown field \"" + key + "\"";
            return false;
        }
    }
    for (const char* key : {"x", "z"})
        if (!j.contains(key)) {
            error = name + " lacks \"" + key + "\"";
            return false;
        }
    // The default height is that of a ball lying on the cloth at y = 0; a "y" in the input
    // replaces it.
    ball.position.y = field.radius;
    if (!ReadLayoutNumber(j["x"], name + " \"x\"", ball.position.x, error) ||
        !ReadLayoutNumber(j["z"], name + " \"z\"", ball.position.z, error))
        return false;
    if (j.contains("y") && !ReadLayoutNumber(j["y"], name + " \"y\"", ball.position.y, error)) return false;
    if (j.contains("v") && !ReadVector(j["v"], name + " \"v\"", ball.linVelocity, error)) return false;
    if (j.contains("w") && !ReadVector(j["w"], name + " \"w\"", ball.rotVelocity, error)) return false;
    if (j.contains("cueball")) {
        if (!j["cueball"].is_boolean()) {
            error = name + " \"cueball\" must be true or false";
            return false;
        }
        ball.cueball = j["cueball"].get<bool>();
    }

    // The limits apply to the ball's centre, so the radius is taken off: with a half width of 1000
    // and a radius of 30, |x| may reach 970, where the ball touches the edge.
    const float maxX = field.halfWidth - field.radius;
    const float maxZ = field.halfLength - field.radius;
    if (std::fabs(ball.position.x) > maxX || std::fabs(ball.position.z) > maxZ) {
        error = name + " at x=" + FormatNumber(ball.position.x) + " z=" + FormatNumber(ball.position.z) +
                " is off the field (|x| <= " + FormatNumber(maxX) + ", |z| <= " + FormatNumber(maxZ) + ")";
        return false;
    }
    // Only the lower side is checked here, so a ball may start in the air.
    if (ball.position.y < field.radius) {
        error = name + " at y=" + FormatNumber(ball.position.y) + " is below the cloth (a resting ball has y=" +
                FormatNumber(field.radius) + ")";
        return false;
    }
    return true;
}

}  // namespace

bool ParseBalls(const std::string& text, const FieldLimits& field, std::vector<BallSpec>& out,
                std::string& error) {
    out.clear();
    json doc;
    if (!ParseLayoutJson(text, doc, error)) return false;
    const json* list = &doc;
    // Both a bare list and an object with a "balls" list are accepted; other keys of that object
    // are ignored. An object without "balls" fails the array check below.
    if (doc.is_object() && doc.contains("balls")) list = &doc["balls"];
    if (!list->is_array()) {
        error = "expected a list of balls";
        return false;
    }
    // Checked before any ball is read, which also bounds the pairwise comparison at the end.
    if (list->empty() || list->size() > MAX_BALLS) {
        error = "expected 1 to " + std::to_string(MAX_BALLS) + " balls, got " + std::to_string(list->size());
        return false;
    }
    int cueballs = 0;
    for (size_t i = 0; i < list->size(); ++i) {
        BallSpec ball;
        if (!ReadBall((*list)[i], i, field, ball, error)) return false;
        cueballs += ball.cueball ? 1 : 0;
        out.push_back(ball);
    }
    // No cue ball at all is accepted; only a second one is an error.
    if (cueballs > 1) {
        error = "more than one ball is marked \"cueball\"";
        return false;
    }
    // Touching balls are fine (a rack); overlapping ones are not a layout.
    const float minDistance = 2.0f * field.radius - 0.5f;
    // Each pair is compared once, centre to centre in three dimensions, so a ball well above
    // another does not overlap it. With a radius of 30 the smallest distance allowed is 59.5,
    // which leaves room for rounding in a tight rack.
    for (size_t i = 0; i < out.size(); ++i)
        for (size_t k = i + 1; k < out.size(); ++k)
            if (glm::distance(out[i].position, out[k].position) < minDistance) {
                error = "balls " + std::to_string(i) + " and " + std::to_string(k) + " overlap";
                return false;
            }
    return true;
}

bool ParseStrike(const std::string& text, glm::vec2& out, std::string& error) {
    if (!ParsePair(text, out)) {
        error = "--strike expects \"vx,vz\" in mm/s, got \"" + text + "\"";
        return false;
    }
    return true;
}

bool ParsePair(const std::string& text, glm::vec2& out) {
    auto parse = [](std::string_view s, float& v) {
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        // from_chars skips no spaces and takes no leading plus sign, so both are removed
        // beforehand.
        if (!s.empty() && s.front() == '+') s.remove_prefix(1);
        const char* end = s.data() + s.size();
        auto [ptr, ec] = std::from_chars(s.data(), end, v);
        // The whole piece must be used up: "12mm" fails, and so does "1,2,3", as its second piece
        // is "2,3". The isfinite test turns away "inf" and "nan", which from_chars accepts.
        return !s.empty() && ec == std::errc() && ptr == end && std::isfinite(v);
    };
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    const std::string_view all(text);
    return parse(all.substr(0, comma), out.x) && parse(all.substr(comma + 1), out.y);
}

bool ParseLayoutJson(const std::string& text, json& doc, std::string& error) {
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        error = "malformed JSON at byte " + std::to_string(e.byte);
        return false;
    } catch (const json::exception& e) {  // a number too large for any type, and the like
        error = std::string("malformed JSON: ") + e.what();
        return false;
    }
    return true;
}

bool ReadLayoutNumber(const json& j, const std::string& what, float& out, std::string& error) {
    if (!j.is_number()) {
        error = what + " must be a number";
        return false;
    }
    const double d = j.get<double>();
    // Checked as a double, before narrowing, so a huge value cannot overflow the float. Whole
    // numbers up to 1e7 still fit a float exactly.
    if (!std::isfinite(d) || std::fabs(d) > 1e7) {
        error = what + " is out of range";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

std::string FormatNumber(double v) {
    std::ostringstream s;
    // The stream's default of six significant digits keeps messages short: 970 prints as "970",
    // but so does 970.0001, so a value just over a limit can look equal to it.
    s << v;
    return s.str();
}

}  // namespace Korvu::Sim
