#pragma once
// Building blocks of the synthesis: modal resonators, filters, envelopes, a small reverb and
// the level measurements the recipes normalise with. All processing is in double precision.
#include <cstddef>
#include <vector>

#include "SynthMath.h"

namespace Korvu::SoundGen {

using Signal = std::vector<double>;

inline constexpr int kSfxRate = 44100;
inline constexpr int kMusicRate = 22050;

inline size_t Samples(double seconds, int rate) { return static_cast<size_t>(seconds * rate + 0.5); }

// One resonance of a struck body: frequency (Hz), 1/e decay time (s) and relative gain.
struct Mode {
    double freq;
    double decay;
    double gain;
};

// Force of an elastic contact of the given duration: a half sine of unit area. A harder impact is a
// shorter contact, whose spectrum reaches higher, which is what makes harder hits brighter.
Signal ContactPulse(double contactTime, int rate);

// Drives every mode with the excitation and adds the ringing into out from sample `at`.
// Each mode is a two-pole resonator whose impulse response is gain * r^n * sin(w n): it starts at
// zero, so a struck clip never starts with a step.
void AddModes(Signal& out, const Signal& excitation, const std::vector<Mode>& modes, int rate, size_t at = 0);

// Noise shaped by an envelope that rises in `attack` seconds and decays with time constant `decay`.
Signal NoiseBurst(Rng& rng, double attack, double decay, double length, int rate);

// RBJ biquads.
class Biquad {
public:
    static Biquad LowPass(double freq, double q, int rate);
    static Biquad HighPass(double freq, double q, int rate);
    static Biquad BandPass(double freq, double q, int rate);  // 0 dB at the centre
    double Process(double x);
    void Process(Signal& s);

private:
    double _b0 = 0, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// Chamberlin state-variable filter, for sweeps whose cutoff changes every sample.
class SweepFilter {
public:
    // Band-pass output at `freq`; `damping` is 1/Q.
    double Process(double x, double freq, double damping, int rate);

private:
    double _low = 0, _band = 0;
};

// Raised-cosine fade over the last `seconds` of the signal; the last sample is exactly 0.
void FadeOut(Signal& s, double seconds, int rate);

// Cuts the clip `fade` seconds after the last sample within `floorDb` of its peak, fading over
// those last seconds: the clip lasts as long as it is heard and ends in silence.
void TrimTail(Signal& s, double floorDb, double fade, int rate);

void Scale(Signal& s, double gain);
// Adds src from sample `at`; dst grows when src rings past its end (a cut-off tail would click).
void MixInto(Signal& dst, const Signal& src, size_t at, double gain);
// As MixInto, but what runs past the end comes in again at the start: seamless loops.
void MixWrapped(Signal& dst, const Signal& src, size_t at, double gain);

double Peak(const Signal& s);
// Loudest RMS over windows of 10 ms: the level a listener hears at the moment of impact.
double ShortTermLevel(const Signal& s, int rate);

// Schroeder reverb: four damped combs into two all-passes.
class Reverb {
public:
    Reverb(int rate, double roomSize, double damping);
    double Process(double x);

private:
    struct Comb {
        std::vector<double> line;
        size_t pos = 0;
        double store = 0;
    };
    struct AllPass {
        std::vector<double> line;
        size_t pos = 0;
    };
    Comb _combs[4];
    AllPass _allPasses[2];
    double _feedback;
    double _damping;
};

// Adds a reverberated copy of s (tail allowed to ring out within the signal's length).
void AddReverb(Signal& s, int rate, double roomSize, double damping, double wet);
// Reverb for a loop: the loop is fed through the reverb several times so that its state at the
// start of the last pass equals its state at the end, and the tail wraps into the start.
void AddLoopReverb(Signal& s, int rate, double roomSize, double damping, double wet);

}  // namespace Korvu::SoundGen
