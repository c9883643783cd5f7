/*
 * Building blocks for making sounds sample by sample: excitation pulses and noise, resonators,
 * filters, mixing, level measurement and reverb. Most functions change a Signal in place, so a
 * clip is made by calling them in turn on one buffer. The filters and the reverb remember earlier
 * samples, so the order of calls matters and an unrelated signal needs a new instance.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace Korvu::SoundGen {

// Half a sine wave scaled so its samples add up to 1: a longer contact spreads the same push over
// more time and excites high modes less. A contact of one sample or shorter becomes a single unit
// sample.
Signal ContactPulse(double contactTime, int rate) {
    const double width = contactTime * rate;
    if (width <= 1.0) return Signal{1.0};
    const size_t n = static_cast<size_t>(Floor(width)) + 1;
    Signal p(n);
    double area = 0.0;
    for (size_t i = 0; i < n; ++i) {
        p[i] = Sin(kPi * static_cast<double>(i) / width);
        area += p[i];
    }
    Scale(p, 1.0 / area);
    return p;
}

// Each mode is a two-pole resonator whose response to a unit sample is gain * r^n * sin(w * n),
// falling to 1/e after `decay` seconds. The output is added to `out` but never lengthens it, so
// the ringing is cut off at its end.
void AddModes(Signal& out, const Signal& excitation, const std::vector<Mode>& modes, int rate, size_t at) {
    for (const Mode& m : modes) {
        // Modes close to half the rate are left out; at 44100 Hz the limit is 19845 Hz.
        if (m.freq >= 0.45 * rate || m.gain == 0.0) continue;
        const double w = kTwoPi * m.freq / rate;
        const double r = Exp(-1.0 / (m.decay * rate));
        const double a1 = 2.0 * r * Cos(w);
        const double a2 = -r * r;
        const double b = m.gain * r * Sin(w);
        double y1 = 0.0, y2 = 0.0;
        // Runs on past the end of the excitation, since the mode rings after the push is over.
        for (size_t n = at; n < out.size(); ++n) {
            const size_t k = n - at;  // the input is delayed by one sample: h[0] = 0
            const double x = (k >= 1 && k - 1 < excitation.size()) ? excitation[k - 1] : 0.0;
            const double y = a1 * y1 + a2 * y2 + b * x;
            y2 = y1;
            y1 = y;
            out[n] += y;
        }
    }
}

Signal NoiseBurst(Rng& rng, double attack, double decay, double length, int rate) {
    Signal s(Samples(length, rate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // With an attack of zero the first branch is never taken, so nothing is divided by zero.
        const double env = t < attack ? 0.5 - 0.5 * Cos(kPi * t / attack) : Exp(-(t - attack) / decay);
        s[i] = env * rng.Bipolar();
    }
    return s;
}

namespace {

struct RbjTerms {
    double cosw, alpha;
};

RbjTerms Terms(double freq, double q, int rate) {
    // The cap keeps w below pi, so the sine and with it alpha stay positive, which the filters
    // need to be stable.
    const double w = kTwoPi * std::min(freq, 0.49 * rate) / rate;
    return {Cos(w), Sin(w) / (2.0 * q)};
}

}  // namespace

// All coefficients are divided by a0, so Process needs no division. Gain is 1 at zero frequency.
Biquad Biquad::LowPass(double freq, double q, int rate) {
    const RbjTerms t = Terms(freq, q, rate);
    const double a0 = 1.0 + t.alpha;
    Biquad f;
    f._b0 = (1.0 - t.cosw) * 0.5 / a0;
    f._b1 = (1.0 - t.cosw) / a0;
    f._b2 = f._b0;
    f._a1 = -2.0 * t.cosw / a0;
    f._a2 = (1.0 - t.alpha) / a0;
    return f;
}

// The three b terms add up to zero, so a constant offset is removed; gain is 1 at half the rate.
Biquad Biquad::HighPass(double freq, double q, int rate) {
    const RbjTerms t = Terms(freq, q, rate);
    const double a0 = 1.0 + t.alpha;
    Biquad f;
    f._b0 = (1.0 + t.cosw) * 0.5 / a0;
    f._b1 = -(1.0 + t.cosw) / a0;
    f._b2 = f._b0;
    f._a1 = -2.0 * t.cosw / a0;
    f._a2 = (1.0 - t.alpha) / a0;
    return f;
}

// Gain is 1 at the centre frequency, whatever q is.
Biquad Biquad::BandPass(double freq, double q, int rate) {
    const RbjTerms t = Terms(freq, q, rate);
    const double a0 = 1.0 + t.alpha;
    Biquad f;
    f._b0 = t.alpha / a0;
    f._b1 = 0.0;
    f._b2 = -t.alpha / a0;
    f._a1 = -2.0 * t.cosw / a0;
    f._a2 = (1.0 - t.alpha) / a0;
    return f;
}

double Biquad::Process(double x) {
    const double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    // The older value must be shifted first, or both would end up holding the new one.
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return y;
}

// The memory isn't cleared, so a second signal would start with the ringing of the first.
void Biquad::Process(Signal& s) {
    for (double& x : s) x = Process(x);
}

// The coefficient is worked out anew for each sample, so the frequency may move while the filter
// runs. `_low` is updated before `high` and `_band`, which use its new value.
double SweepFilter::Process(double x, double freq, double damping, int rate) {
    // Beyond a sixth of the rate the Chamberlin form turns unstable.
    const double f = 2.0 * Sin(kPi * std::min(freq, rate / 6.0) / rate);
    _low += f * _band;
    const double high = x - _low - damping * _band;
    _band += f * high;
    return _band;
}

void FadeOut(Signal& s, double seconds, int rate) {
    const size_t n = std::min(s.size(), Samples(seconds, rate));
    // A fade of one sample would divide by zero below.
    if (n < 2) return;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n - 1);  // 1 at the last sample
        s[s.size() - n + i] *= 0.5 + 0.5 * Cos(kPi * t);
    }
}

// The floor is relative to the peak. If the last sample above it is number 999 and the fade takes
// 441, up to 1441 samples stay and the fade begins after the loud part. A silent signal has a
// floor of zero and isn't shortened.
void TrimTail(Signal& s, double floorDb, double fade, int rate) {
    const double floor = Peak(s) * DbToGain(floorDb);
    size_t last = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (std::abs(s[i]) >= floor) last = i;
    s.resize(std::min(s.size(), last + 1 + Samples(fade, rate)));
    FadeOut(s, fade, rate);
}

void Scale(Signal& s, double gain) {
    for (double& x : s) x *= gain;
}

// Lengthens `dst` with silence when `src` runs past its end.
void MixInto(Signal& dst, const Signal& src, size_t at, double gain) {
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += gain * src[i];
}

// For loops: the length stays fixed and the overhang goes to the start. With 100 samples in `dst`,
// 20 mixed in at 90 fill 90 to 99 and then 0 to 9.
void MixWrapped(Signal& dst, const Signal& src, size_t at, double gain) {
    if (dst.empty()) return;
    for (size_t i = 0; i < src.size(); ++i) dst[(at + i) % dst.size()] += gain * src[i];
}

double Peak(const Signal& s) {
    double p = 0.0;
    for (const double x : s) p = std::max(p, std::abs(x));
    return p;
}

// The RMS of the loudest 10 ms, with windows overlapping by three quarters so that a short peak
// isn't split between two.
double ShortTermLevel(const Signal& s, int rate) {
    const size_t window = Samples(0.010, rate);
    const size_t hop = std::max<size_t>(1, window / 4);
    double best = 0.0;
    for (size_t start = 0; start < s.size(); start += hop) {
        const size_t end = std::min(s.size(), start + window);
        double sum = 0.0;
        for (size_t i = start; i < end; ++i) sum += s[i] * s[i];
        // Divides by the full window even when fewer samples are left, so a very short clip counts
        // as quieter: 5 ms at a steady 1.0 gives about 0.71.
        best = std::max(best, sum / static_cast<double>(window));
        if (end == s.size()) break;
    }
    return std::sqrt(best);
}

Reverb::Reverb(int rate, double roomSize, double damping)
    : _feedback(0.70 + 0.28 * roomSize), _damping(damping) {
    static constexpr int kCombTaps[4] = {1116, 1188, 1277, 1356};  // mutually prime, at 44.1 kHz
    static constexpr int kAllPassTaps[2] = {556, 441};
    const double scale = static_cast<double>(rate) / 44100.0;
    // Delays are scaled to keep their time at other rates: at 48000 Hz, 1116 becomes 1214. The
    // rate must be high enough to leave no line empty, as Process takes the position modulo its
    // length.
    for (int i = 0; i < 4; ++i) _combs[i].line.assign(static_cast<size_t>(kCombTaps[i] * scale), 0.0);
    for (int i = 0; i < 2; ++i) _allPasses[i].line.assign(static_cast<size_t>(kAllPassTaps[i] * scale), 0.0);
}

// Four combs run side by side on the input and their sum passes through two all-pass stages in
// turn.
double Reverb::Process(double x) {
    double sum = 0.0;
    for (Comb& c : _combs) {
        const double out = c.line[c.pos];
        // A low-pass inside the loop: the higher the damping, the faster the treble of the tail
        // dies.
        c.store = out * (1.0 - _damping) + c.store * _damping;
        c.line[c.pos] = 0.25 * x + c.store * _feedback;
        c.pos = (c.pos + 1) % c.line.size();
        sum += out;
    }
    for (AllPass& a : _allPasses) {
        const double buffered = a.line[a.pos];
        // Must be stored before `sum` is replaced by this stage's output.
        a.line[a.pos] = sum + buffered * 0.5;
        a.pos = (a.pos + 1) % a.line.size();
        sum = buffered - sum;
    }
    return sum;
}

// The signal isn't lengthened, so it needs silence at its end for the tail to be heard.
void AddReverb(Signal& s, int rate, double roomSize, double damping, double wet) {
    Reverb reverb(rate, roomSize, damping);
    for (double& x : s) x += wet * reverb.Process(x);
}

// The first pass leaves the reverb filled with the end of the loop, so the second starts with that
// tail and the seam isn't heard as a drop in reverb.
void AddLoopReverb(Signal& s, int rate, double roomSize, double damping, double wet) {
    Reverb reverb(rate, roomSize, damping);
    for (const double x : s) reverb.Process(x);  // warm-up pass: the tail of the loop's end
    for (double& x : s) x += wet * reverb.Process(x);
}

}  // namespace Korvu::SoundGen
