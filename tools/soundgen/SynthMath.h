#pragma once
// Bit-exact scalar math for the sound generator.
//
// The committed clips must come out byte for byte the same on every machine that builds the
// generator, so the synthesis never calls the C library's transcendental functions (their last
// bits differ between libm versions). Everything below is built from +, -, *, / and sqrt, which
// IEEE 754 fixes exactly, and the target is compiled with -ffp-contract=off.
#include <cstdint>
#include <string_view>

namespace Korvu::SoundGen {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 6.28318530717958647692;

double Sin(double x);
double Cos(double x);
double Exp(double x);
double Log(double x);  // natural logarithm, x > 0
// a^b for a > 0.
inline double Pow(double a, double b) { return Exp(b * Log(a)); }
// sin(2 pi * cycles): the oscillators keep their phase in cycles.
inline double SinCycles(double cycles) { return Sin(kTwoPi * cycles); }
// 2^x, used for pitch and decibel conversions.
double Exp2(double x);
double DbToGain(double db);
// Equal-tempered pitch, A4 = MIDI 69 = 440 Hz.
double MidiToHz(double note);
// Floor, exact in IEEE arithmetic.
double Floor(double x);

// SplitMix64: small, fast and the same everywhere. Every clip seeds its own stream from its name,
// so reworking one recipe never changes the bytes of another clip.
class Rng {
public:
    explicit Rng(uint64_t seed) : _state(seed) {}
    static Rng ForClip(std::string_view name);
    uint64_t NextU64();
    double Uniform();                       // [0, 1)
    double Uniform(double lo, double hi);  // [lo, hi)
    double Bipolar() { return Uniform(-1.0, 1.0); }
    int Below(int n);                       // [0, n)

private:
    uint64_t _state;
};

}  // namespace Korvu::SoundGen
