#include "utils/Util.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <pugixml.hpp>

namespace Korvu::Utils {

namespace {

// Rounds half to even regardless of the current rounding mode.
double RoundHalfEven(double x) {
    double r = std::round(x);  // half away from zero
    if (std::fabs(x - std::trunc(x)) == 0.5) r = 2.0 * std::round(x / 2.0);
    return r;
}

// Signed doubled area of the triangle (a, b, p): which side of the line a-b the point p is on.
float SignedArea(const glm::vec2& a, const glm::vec2& b, const glm::vec2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

void Util::CutOffVector(glm::vec3& v) {
    for (int i = 0; i < 3; ++i) {
        v[i] = static_cast<float>(RoundHalfEven(static_cast<double>(v[i]) * VECTOR_PRECISE) / VECTOR_PRECISE);
    }
}

float Util::CutOffFloat(float value) {
    double scaled = RoundHalfEven(static_cast<double>(value) * FLOAT_PRECISE);
    // The 32-bit step only holds |value| < 214.7; beyond it (or for NaN) the conversion would be
    // undefined, so such values keep the rounding without it.
    if (!(std::fabs(scaled) <= 2147483647.0)) return static_cast<float>(scaled / FLOAT_PRECISE);
    auto whole = static_cast<int32_t>(scaled);
    return static_cast<float>(whole) / FLOAT_PRECISE;
}

void Util::Normalize(glm::vec3& vec) {
    float len = std::sqrt(vec.x * vec.x + vec.y * vec.y + vec.z * vec.z);
    if (len > 0.0f) vec /= len;
}

glm::vec3 Util::CrossProduct(const glm::vec3& a, const glm::vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

bool Util::ParseFloat(const std::string& text, float& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t')) --end;
    if (begin < end && *begin == '+') ++begin;
    if (begin == end) return false;
    float value = 0.0f;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool Util::FloatFromXML(const pugi::xml_attribute& attribute, float& out) {
    if (!attribute) return false;
    return ParseFloat(attribute.as_string(), out);
}

bool Util::IntersectionLine(const glm::vec2& ca, const glm::vec2& cb, const glm::vec2& sa,
                            const glm::vec2& sb, glm::vec2& intersection) {
    intersection = glm::vec2(0.0f, 0.0f);
    float areaCa = SignedArea(sa, sb, ca);
    float areaCb = SignedArea(sa, sb, cb);
    if (!((areaCa > 0.0f && areaCb < 0.0f) || (areaCa < 0.0f && areaCb > 0.0f))) return false;
    float areaSa = SignedArea(ca, cb, sa);
    float areaSb = SignedArea(ca, cb, sb);
    if (!((areaSa > 0.0f && areaSb < 0.0f) || (areaSa < 0.0f && areaSb > 0.0f))) return false;
    float t = areaCa / (areaCa - areaCb);
    intersection = ca + (cb - ca) * t;
    return true;
}

}  // namespace Korvu::Utils
