#include "SynthMath.h"

#include <cmath>

namespace Korvu::SoundGen {
namespace {

// Cody-Waite split of pi/2 and ln 2: the high parts have trailing zero bits, so k * hi is exact.
constexpr double kPiOver2Hi = 1.57079632673412561417e+00;
constexpr double kPiOver2Lo = 6.07710050650619224932e-11;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700e+00;

// Taylor series on |r| <= pi/4; the truncation error is below 1e-15.
double SinKernel(double r) {
    const double r2 = r * r;
    double p = 1.0 / 6227020800.0;  // 1/13!
    p = p * r2 - 1.0 / 39916800.0;
    p = p * r2 + 1.0 / 362880.0;
    p = p * r2 - 1.0 / 5040.0;
    p = p * r2 + 1.0 / 120.0;
    p = p * r2 - 1.0 / 6.0;
    return r + r * r2 * p;
}

double CosKernel(double r) {
    const double r2 = r * r;
    double p = 1.0 / 87178291200.0;  // 1/14!
    p = p * r2 - 1.0 / 479001600.0;
    p = p * r2 + 1.0 / 3628800.0;
    p = p * r2 - 1.0 / 40320.0;
    p = p * r2 + 1.0 / 720.0;
    p = p * r2 - 1.0 / 24.0;
    p = p * r2 + 0.5;
    return 1.0 - r2 * p;
}

// Reduce x to r in [-pi/4, pi/4] and the quadrant k mod 4.
double Reduce(double x, int& quadrant) {
    const double k = Floor(x * kTwoOverPi + 0.5);
    quadrant = static_cast<int>(static_cast<int64_t>(k) & 3);
    return (x - k * kPiOver2Hi) - k * kPiOver2Lo;
}

}  // namespace

double Floor(double x) { return std::floor(x); }  // exact in IEEE arithmetic

double Sin(double x) {
    int q = 0;
    const double r = Reduce(x, q);
    switch (q) {
        case 0: return SinKernel(r);
        case 1: return CosKernel(r);
        case 2: return -SinKernel(r);
        default: return -CosKernel(r);
    }
}

double Cos(double x) {
    int q = 0;
    const double r = Reduce(x, q);
    switch (q) {
        case 0: return CosKernel(r);
        case 1: return -SinKernel(r);
        case 2: return -CosKernel(r);
        default: return SinKernel(r);
    }
}

double Exp(double x) {
    if (x < -700.0) return 0.0;
    if (x > 700.0) x = 700.0;
    const double k = Floor(x * kInvLn2 + 0.5);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;  // |r| <= ln2 / 2
    // Series to r^12 in Horner form: 1 + r(1 + r/2(1 + r/3(... (1 + r/12)))).
    static constexpr double kInverse[13] = {0.0,       1.0,       1.0 / 2,  1.0 / 3,  1.0 / 4,  1.0 / 5, 1.0 / 6,
                                            1.0 / 7,   1.0 / 8,   1.0 / 9,  1.0 / 10, 1.0 / 11, 1.0 / 12};
    double p = 1.0;
    for (int d = 12; d >= 1; --d) p = 1.0 + r * p * kInverse[d];
    return std::ldexp(p, static_cast<int>(k));  // scaling by a power of two is exact
}

double Log(double x) {
    if (x <= 0.0) return -745.0;  // below the smallest Exp argument that is not zero
    int e = 0;
    double m = std::frexp(x, &e);  // x = m * 2^e, m in [0.5, 1): exact
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        e -= 1;
    }
    // ln m = 2 atanh(s) with s = (m - 1) / (m + 1), |s| < 0.172: the series to s^23 is exact to 1e-17.
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    double p = 1.0 / 23.0;
    for (double d = 21.0; d >= 1.0; d -= 2.0) p = p * s2 + 1.0 / d;
    return 2.0 * s * p + e * kLn2Hi + e * kLn2Lo;
}

double Exp2(double x) { return Exp(x * 0.69314718055994530942); }

double DbToGain(double db) { return Exp(db * 0.11512925464970228420); }  // ln(10) / 20

double MidiToHz(double note) { return 440.0 * Exp2((note - 69.0) / 12.0); }

Rng Rng::ForClip(std::string_view name) {
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a over the clip name, mixed with the set's seed
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return Rng(h ^ 0x4b6f72767550796dull);
}

uint64_t Rng::NextU64() {
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::Uniform() { return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

int Rng::Below(int n) { return n <= 0 ? 0 : static_cast<int>(Uniform() * n); }

}  // namespace Korvu::SoundGen
