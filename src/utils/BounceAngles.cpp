/*
 * Turns a cut value into a cue-ball deflection angle or a path shift by linear interpolation in
 * two tables with one sample per 0.01 of |cut|. Both getters go through the same Interpolate
 * helper, which sees only the magnitude; the angle getter puts the sign back, while the shift
 * stays unsigned.
 */
#include "utils/BounceAngles.h"

#include <algorithm>
#include <cmath>

namespace Korvu::GameCore::Hints {

// Rises to a peak of 35.949 at cut 0.45 and falls back to 0 at cut 1.00.
const std::array<float, BounceAngles::COUNT> BounceAngles::softBounceangles220 = {
    0.000f, 1.663f, 3.291f, 4.916f, 6.518f, 8.102f, 9.662f, 11.177f, 12.667f, 14.098f,
    15.510f, 16.859f, 18.172f, 19.413f, 20.625f, 21.772f, 22.859f, 23.906f, 24.903f, 25.828f,
    26.718f, 27.548f, 28.346f, 29.093f, 29.784f, 30.429f, 31.035f, 31.548f, 32.116f, 32.589f,
    33.051f, 33.443f, 33.807f, 34.093f, 34.420f, 34.697f, 34.962f, 35.161f, 35.371f, 35.559f,
    35.658f, 35.789f, 35.882f, 35.881f, 35.909f, 35.949f, 35.943f, 35.905f, 35.832f, 35.787f,
    35.696f, 35.589f, 35.479f, 35.320f, 35.162f, 34.992f, 34.810f, 34.595f, 34.398f, 34.153f,
    33.887f, 33.628f, 33.340f, 33.047f, 32.733f, 32.402f, 32.058f, 31.701f, 31.312f, 30.947f,
    30.537f, 30.143f, 29.704f, 29.250f, 28.787f, 28.301f, 27.805f, 27.284f, 26.751f, 26.199f,
    25.627f, 25.047f, 24.427f, 23.783f, 23.113f, 22.420f, 21.702f, 20.946f, 20.163f, 19.336f,
    18.460f, 17.534f, 16.557f, 15.506f, 14.373f, 13.135f, 11.757f, 10.191f, 8.329f, 5.894f,
    0.000f,
};

// Flat at 32 for cuts 0.30 to 0.50. Both end entries are 0, so the interpolated shift climbs
// steeply just above zero: a cut of 0.005 gives about 18.86, half of 37.717.
const std::array<float, BounceAngles::COUNT> BounceAngles::shiftDistance = {
    0.000f, 37.717f, 37.591f, 37.463f, 37.332f, 37.200f, 37.065f, 36.928f, 36.789f, 36.646f,
    36.501f, 36.353f, 36.201f, 36.046f, 35.887f, 35.724f, 35.556f, 35.384f, 35.205f, 35.021f,
    34.830f, 34.631f, 34.423f, 34.204f, 33.973f, 33.728f, 33.463f, 33.173f, 32.850f, 32.474f,
    32.000f, 32.000f, 32.000f, 32.000f, 32.000f, 32.000f, 32.000f, 32.000f, 32.000f, 32.000f,
    32.000f, 32.000f, 32.000f, 32.000f, 32.000f, 32.000f, 32.000f, 32.000f, 32.000f, 32.000f,
    32.000f, 31.395f, 30.916f, 30.502f, 30.129f, 29.786f, 29.466f, 29.164f, 28.877f, 28.603f,
    28.340f, 28.087f, 27.842f, 27.604f, 27.373f, 27.149f, 26.930f, 26.716f, 26.507f, 26.302f,
    26.101f, 25.905f, 25.711f, 25.521f, 25.335f, 25.151f, 24.970f, 24.792f, 24.616f, 24.443f,
    24.272f, 24.103f, 23.936f, 23.772f, 23.609f, 23.448f, 23.289f, 23.132f, 22.976f, 22.822f,
    22.670f, 22.519f, 22.369f, 22.221f, 22.074f, 21.928f, 21.784f, 21.641f, 21.499f, 21.358f,
    0.000f,
};

namespace {

// With cut 0.255, x is 25.5, so i = 25, j = 26 and f = 0.5; the angle table then gives 30.429 +
// 0.5 * 0.606, about 30.732.
float Interpolate(const std::array<float, BounceAngles::COUNT>& t, float cut) {
    float x = std::fabs(cut) * static_cast<float>(BounceAngles::COUNT - 1);
    // The clamps keep both indices inside the table when |cut| is a little above 1: i and j are
    // then both 100 and the last entry is returned.
    int i = std::clamp(static_cast<int>(std::floor(x)), 0, BounceAngles::COUNT - 1);
    int j = std::clamp(static_cast<int>(std::ceil(x)), 0, BounceAngles::COUNT - 1);
    float f = std::clamp(x - static_cast<float>(i), 0.0f, 1.0f);
    return t[i] + f * (t[j] - t[i]);
}

}  // namespace

float BounceAngles::GetSoftBounceAngle(float cut) {
    if (cut == 0.0f) return 0.0f;
    float v = Interpolate(softBounceangles220, cut);
    return cut < 0.0f ? -v : v;
}

float BounceAngles::GetShift(float cut) { return Interpolate(shiftDistance, cut); }

}  // namespace Korvu::GameCore::Hints
