#pragma once
// Robert Penner's easing equations. Each takes (t, b, c, d): elapsed time, start value, change
// and duration, and returns the value at t. Evaluate(ease, x) is the normalized form on 0..1.
namespace Korvu::Engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

namespace Easing {

float Linear(float t, float b, float c, float d);
float InSine(float t, float b, float c, float d);
float OutSine(float t, float b, float c, float d);
float InOutSine(float t, float b, float c, float d);
float InQuad(float t, float b, float c, float d);
float OutQuad(float t, float b, float c, float d);
float InOutQuad(float t, float b, float c, float d);
float InCubic(float t, float b, float c, float d);
float OutCubic(float t, float b, float c, float d);
float InOutCubic(float t, float b, float c, float d);
float InQuart(float t, float b, float c, float d);
float OutQuart(float t, float b, float c, float d);
float InOutQuart(float t, float b, float c, float d);
float InQuint(float t, float b, float c, float d);
float OutQuint(float t, float b, float c, float d);
float InOutQuint(float t, float b, float c, float d);
float InExpo(float t, float b, float c, float d);
float OutExpo(float t, float b, float c, float d);
float InOutExpo(float t, float b, float c, float d);
float InCirc(float t, float b, float c, float d);
float OutCirc(float t, float b, float c, float d);
float InOutCirc(float t, float b, float c, float d);
// Back overshoots by `s` (1.70158 gives a 10% overshoot).
float InBack(float t, float b, float c, float d, float s = 1.70158f);
float OutBack(float t, float b, float c, float d, float s = 1.70158f);
float InOutBack(float t, float b, float c, float d, float s = 1.70158f);
// Elastic with amplitude |c| and period 0.3·d (0.45·d for in-out).
float InElastic(float t, float b, float c, float d);
float OutElastic(float t, float b, float c, float d);
float InOutElastic(float t, float b, float c, float d);
float InBounce(float t, float b, float c, float d);
float OutBounce(float t, float b, float c, float d);
float InOutBounce(float t, float b, float c, float d);

float Evaluate(Ease ease, float t, float b, float c, float d);
// Normalized: x in 0..1 to the eased fraction (0 at 0, 1 at 1).
float Evaluate(Ease ease, float x);

}  // namespace Easing
}  // namespace Korvu::Engine
