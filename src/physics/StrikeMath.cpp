/*
 * Turns a cue's pose and power into the impulse on a ball. The small functions shape power, tilt
 * and tip offset and build the cue's axes; ComputeStrike does not call them, so its input must
 * already be shaped. Results depend on the arguments alone.
 */
#include "physics/StrikeMath.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "utils/RayUtil.h"

namespace Korvu::GameCore::Physics {

namespace {

constexpr float kPi = 3.14159265358979f;

glm::vec3 SafeNormalize(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 0.0f ? v / len : v;
}

// Zero for a (nearly) vertical cross product instead of a blow-up.
glm::vec3 NormalizeOrZero(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 0.00001f ? v / len : glm::vec3(0.0f);
}

float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    const float den = glm::length(a) * glm::length(b);
    if (den <= 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    return std::acos(std::clamp(glm::dot(a, b) / den, -1.0f, 1.0f));
}

}  // namespace

// Softens weak strokes quadratically: 0.1 becomes 0.05, and both branches meet at 0.2.
float SoftStrokePower(float power) {
    if (power < 0.2f) {
        const float r = power / 0.2f;
        return r * r * 0.2f;
    }
    return power;
}

// Tilt up to about 0.052 becomes 0, and from about 0.349 it passes unchanged; between them it is
// scaled, so 0.2 gives about 0.1.
float FlattenStrikeTilt(float tilt) {
    const float k = std::clamp((tilt - 0.052359883f) / 0.296706f, 0.0f, 1.0f);
    return tilt * k;
}

glm::vec2 ClampTipOffset(glm::vec2 offset) {
    if (glm::dot(offset, offset) > MAX_TIP_OFFSET * MAX_TIP_OFFSET) return glm::normalize(offset) * MAX_TIP_OFFSET;
    return offset;
}

glm::vec3 CueForward(float pan, float tilt) {
    return {-std::cos(pan) * std::cos(tilt), -std::sin(tilt), -std::sin(pan) * std::cos(tilt)};
}

glm::vec3 CueRight(const glm::vec3& forward) {
    return NormalizeOrZero(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward));
}

glm::vec3 CueUp(const glm::vec3& forward) { return glm::cross(forward, CueRight(forward)); }

Strike ComputeStrike(const StrikeInput& in) {
    Strike out;
    const float t = in.tilt;
    const glm::vec3& p = in.ballPosition;
    const glm::vec3& u = in.cueDirection;

    Utils::RayUtil ray;
    const glm::vec3 contact = ray.GetRayToSphereIntersection(in.tipPosition, u, p, in.radius);
    out.contact = contact;

    // Power 0.5 gives 1275 on a level cue and 775 from 45 degrees up.
    const float strength = t < 0.0f ? in.power * 2550.0f
                                    : in.power * (2550.0f - 1000.0f * std::min(t / (kPi / 4.0f), 1.0f));
    glm::vec3 impulse = u * strength;
    const float len = glm::length(impulse);
    if (len > 3800.0f) impulse *= 3800.0f / len;
    const float impulseLen = glm::length(impulse);

    const float ramp = (impulseLen - 300.0f) / 1200.0f;
    const float k = ramp < 0.0f ? 0.01f : std::min(ramp, 1.0f) * 0.023f + 0.01f;

    const glm::vec3 n = SafeNormalize(p - contact);
    // This is the part of n perpendicular to the impulse. A dead-centre hit makes it zero, so j
    // vanishes and the whole impulse follows the cue.
    const glm::vec3 d = SafeNormalize(glm::cross(glm::cross(impulse, n), impulse));
    const float a = glm::dot(impulse, n);
    // The contact direction points outward, so a head-on hit gives pi, not 0.
    const float angle = AngleBetween(impulse, contact - p);

    glm::vec3 push = impulse;
    if (t > 1.2217305f && angle > 3.0f) push *= 0.5f;

    out.justHit = t > 0.3141593f;
    out.hitRestitutionCoef =
        std::clamp(0.3f * std::clamp(1.0f - (t - 0.2617994f) / 0.9599312f, 0.0f, 1.0f), 0.15f, 0.3f);

    const float q = std::clamp(std::clamp(t / (kPi / 2.0f), 0.0f, 1.0f) + k, 0.01f, 1.0f);
    const float nd = glm::dot(n, d);
    const glm::vec3 j = n * (q * a * nd * nd);
    // What j takes is subtracted from the share along the cue, so the two lengths add up to that
    // of push.
    out.impulse = j + u * (glm::length(push) - glm::length(j));
    out.delta = contact - p;
    out.masseMode = t > 0.0f && angle < 2.8f;
    return out;
}

}  // namespace Korvu::GameCore::Physics
