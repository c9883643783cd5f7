/*
 * Computes eased values as b plus c times a curve of t/d. The curves are independent, stateless
 * functions, and Evaluate picks one by enum value. The equations divide by d without checking it,
 * so callers that use them directly need a nonzero duration; Evaluate handles that case itself.
 * In-out variants mostly rescale time to 0..2 and join two half-height curves at 1.
 */
#include "engine/Easing.h"

#include <cmath>

namespace Korvu::Engine::Easing {

namespace {
constexpr float kPi = 3.14159265358979323846f;
}

float Linear(float t, float b, float c, float d) { return c * t / d + b; }

// The cosine falls from 1 to 0 over the duration, so the result climbs from b to b + c.
float InSine(float t, float b, float c, float d) {
    return -c * std::cos(t / d * (kPi / 2)) + c + b;
}
float OutSine(float t, float b, float c, float d) { return c * std::sin(t / d * (kPi / 2)) + b; }
float InOutSine(float t, float b, float c, float d) {
    return -c / 2 * (std::cos(kPi * t / d) - 1) + b;
}

float InQuad(float t, float b, float c, float d) {
    t /= d;
    return c * t * t + b;
}
float OutQuad(float t, float b, float c, float d) {
    t /= d;
    return -c * t * (t - 2) + b;
}
// The halves meet at b + c/2. For t = 0.75, b = 0, c = 1, d = 1, t becomes 1.5, then 0.5, and the
// result is 0.875.
float InOutQuad(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t + b;
    t -= 1;
    return -c / 2 * (t * (t - 2) - 1) + b;
}

float InCubic(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t + b;
}
float OutCubic(float t, float b, float c, float d) {
    // Shifted time runs from -1 to 0, so the cube plus 1 runs from 0 to 1. Halfway, -0.125 + 1
    // gives 0.875.
    t = t / d - 1;
    return c * (t * t * t + 1) + b;
}
float InOutCubic(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t + b;
    t -= 2;
    return c / 2 * (t * t * t + 2) + b;
}

float InQuart(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t * t + b;
}
float OutQuart(float t, float b, float c, float d) {
    t = t / d - 1;
    // An even power loses the sign of the shifted time, hence the negated form, unlike the cubic
    // and quintic versions.
    return -c * (t * t * t * t - 1) + b;
}
float InOutQuart(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t + b;
    t -= 2;
    return -c / 2 * (t * t * t * t - 2) + b;
}

float InQuint(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t * t * t + b;
}
float OutQuint(float t, float b, float c, float d) {
    t = t / d - 1;
    return c * (t * t * t * t * t + 1) + b;
}
float InOutQuint(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t * t + b;
    t -= 2;
    return c / 2 * (t * t * t * t * t + 2) + b;
}

float InExpo(float t, float b, float c, float d) {
    // The power is still 2^-10, about 0.001, at t = 0, so the start is returned exactly.
    return t == 0 ? b : c * std::pow(2.0f, 10 * (t / d - 1)) + b;
}
float OutExpo(float t, float b, float c, float d) {
    // The curve only approaches its target, so the end is returned exactly.
    return t == d ? b + c : c * (-std::pow(2.0f, -10 * t / d) + 1) + b;
}
float InOutExpo(float t, float b, float c, float d) {
    if (t == 0) return b;
    if (t == d) return b + c;
    t /= d / 2;
    if (t < 1) return c / 2 * std::pow(2.0f, 10 * (t - 1)) + b;
    t -= 1;
    return c / 2 * (-std::pow(2.0f, -10 * t) + 2) + b;
}

float InCirc(float t, float b, float c, float d) {
    t /= d;
    // The root needs t within -1..1; time beyond the duration would yield NaN.
    return -c * (std::sqrt(1 - t * t) - 1) + b;
}
float OutCirc(float t, float b, float c, float d) {
    t = t / d - 1;
    return c * std::sqrt(1 - t * t) + b;
}
float InOutCirc(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return -c / 2 * (std::sqrt(1 - t * t) - 1) + b;
    t -= 2;
    return c / 2 * (std::sqrt(1 - t * t) + 1) + b;
}

float InBack(float t, float b, float c, float d, float s) {
    t /= d;
    // The bracket is negative for small t, which pulls the value behind the start. With the
    // default s, t = 0.5 of d = 1 gives about -0.088 of c.
    return c * t * t * ((s + 1) * t - s) + b;
}
float OutBack(float t, float b, float c, float d, float s) {
    t = t / d - 1;
    return c * (t * t * ((s + 1) * t + s) + 1) + b;
}
float InOutBack(float t, float b, float c, float d, float s) {
    // Each half is drawn at half height, so s is enlarged to keep the overshoot near 10%: 1.70158
    // becomes about 2.595.
    s *= 1.525f;
    t /= d / 2;
    if (t < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
    t -= 2;
    return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
}

float InElastic(float t, float b, float c, float d) {
    if (t == 0) return b;
    t /= d;
    if (t == 1) return b + c;
    const float p = d * 0.3f;
    // A quarter period of phase puts the sine at -1 when the shifted time reaches 0, so the curve
    // ends on b + c. Both p and s scale with d, so the number of swings does not depend on the
    // duration.
    const float s = p / 4;
    t -= 1;
    return -(c * std::pow(2.0f, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
}
float OutElastic(float t, float b, float c, float d) {
    if (t == 0) return b;
    t /= d;
    if (t == 1) return b + c;
    const float p = d * 0.3f;
    const float s = p / 4;
    return c * std::pow(2.0f, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) + c + b;
}
float InOutElastic(float t, float b, float c, float d) {
    if (t == 0) return b;
    t /= d / 2;
    // Time was divided by d / 2, so the end is 2 here, not 1.
    if (t == 2) return b + c;
    const float p = d * (0.3f * 1.5f);
    const float s = p / 4;
    // Time now runs from -1 to 1; both branches give b + c/2 at 0.
    t -= 1;
    if (t < 0) return -0.5f * (c * std::pow(2.0f, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
    return c * std::pow(2.0f, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) * 0.5f + c + b;
}

float OutBounce(float t, float b, float c, float d) {
    t /= d;
    // 7.5625 is 2.75 squared, so this first parabola reaches exactly c at t = 1/2.75. The later
    // arcs are centred on their low points, at 0.75, 0.9375 and 0.984375 of c.
    if (t < 1 / 2.75f) return c * (7.5625f * t * t) + b;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return c * (7.5625f * t * t + 0.75f) + b;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return c * (7.5625f * t * t + 0.9375f) + b;
    }
    t -= 2.625f / 2.75f;
    return c * (7.5625f * t * t + 0.984375f) + b;
}
// Runs OutBounce backwards in time and flips it. The inner start is 0 so that b is added only
// once.
float InBounce(float t, float b, float c, float d) { return c - OutBounce(d - t, 0, c, d) + b; }
float InOutBounce(float t, float b, float c, float d) {
    // At t = 0.25 of d = 1 with c = 1, InBounce(0.5) is 0.234, which halves to 0.117.
    if (t < d / 2) return InBounce(t * 2, 0, c, d) * 0.5f + b;
    return OutBounce(t * 2 - d, 0, c, d) * 0.5f + c * 0.5f + b;
}

// Time is not clamped here, so t outside 0..d is passed straight to the curve. The Back curves use
// their default overshoot.
float Evaluate(Ease ease, float t, float b, float c, float d) {
    if (d <= 0.0f) return b + c;  // an instant tween is at its end
    switch (ease) {
        case Ease::Linear: return Linear(t, b, c, d);
        case Ease::InSine: return InSine(t, b, c, d);
        case Ease::OutSine: return OutSine(t, b, c, d);
        case Ease::InOutSine: return InOutSine(t, b, c, d);
        case Ease::InQuad: return InQuad(t, b, c, d);
        case Ease::OutQuad: return OutQuad(t, b, c, d);
        case Ease::InOutQuad: return InOutQuad(t, b, c, d);
        case Ease::InCubic: return InCubic(t, b, c, d);
        case Ease::OutCubic: return OutCubic(t, b, c, d);
        case Ease::InOutCubic: return InOutCubic(t, b, c, d);
        case Ease::InQuart: return InQuart(t, b, c, d);
        case Ease::OutQuart: return OutQuart(t, b, c, d);
        case Ease::InOutQuart: return InOutQuart(t, b, c, d);
        case Ease::InQuint: return InQuint(t, b, c, d);
        case Ease::OutQuint: return OutQuint(t, b, c, d);
        case Ease::InOutQuint: return InOutQuint(t, b, c, d);
        case Ease::InExpo: return InExpo(t, b, c, d);
        case Ease::OutExpo: return OutExpo(t, b, c, d);
        case Ease::InOutExpo: return InOutExpo(t, b, c, d);
        case Ease::InCirc: return InCirc(t, b, c, d);
        case Ease::OutCirc: return OutCirc(t, b, c, d);
        case Ease::InOutCirc: return InOutCirc(t, b, c, d);
        case Ease::InBack: return InBack(t, b, c, d);
        case Ease::OutBack: return OutBack(t, b, c, d);
        case Ease::InOutBack: return InOutBack(t, b, c, d);
        case Ease::InElastic: return InElastic(t, b, c, d);
        case Ease::OutElastic: return OutElastic(t, b, c, d);
        case Ease::InOutElastic: return InOutElastic(t, b, c, d);
        case Ease::InBounce: return InBounce(t, b, c, d);
        case Ease::OutBounce: return OutBounce(t, b, c, d);
        case Ease::InOutBounce: return InOutBounce(t, b, c, d);
    }
    // Reached only by a value outside the named enumerators.
    return Linear(t, b, c, d);
}

float Evaluate(Ease ease, float x) {
    // Clamping gives exact end values and keeps x inside the range the circular curves need.
    if (x <= 0.0f) return 0.0f;
    if (x >= 1.0f) return 1.0f;
    return Evaluate(ease, x, 0.0f, 1.0f, 1.0f);
}

}  // namespace Korvu::Engine::Easing
