/*
 * Renders single notes as sample buffers by two routes. The vibraphone, bass and marimba pass a
 * table of partials to Additive, which sums decaying sines under one Envelope; the other voices
 * compute each sample in their own loop with the same Envelope type. Both routes end in a
 * fade-out.
 */
#include "Voices.h"

namespace Korvu::SoundGen {
namespace {

// Raised-cosine attack, then the body's own decay, then a release once the key is up.
struct Envelope {
    double attack, decay, duration, release;
    double At(double t) const {
        double a = t < attack ? 0.5 - 0.5 * Cos(kPi * t / attack) : 1.0;
        a *= Exp(-t / decay);
        if (t > duration) a *= Exp(-(t - duration) / release);
        return a;
    }
    // Six release times bring the tail down to exp(-6), about 0.25% of its level at key up, so the
    // final fade has little left to cut.
    double Length() const { return duration + 6.0 * release; }
};

struct Partial {
    double ratio, gain, decay;
};

// Sum of decaying partials under one envelope; partials above the band edge are left out.
Signal Additive(double freq, const Partial* partials, int count, const Envelope& env, int rate, double tremoloHz = 0.0,
                double tremoloDepth = 0.0) {
    Signal s(Samples(env.Length(), rate));
    for (int p = 0; p < count; ++p) {
        const double f = freq * partials[p].ratio;
        // A partial above half the rate would fold back as a wrong pitch, so the limit sits a
        // little below: 19845 Hz at a rate of 44100.
        if (f >= 0.45 * rate) continue;
        const double fall = Exp(-1.0 / (partials[p].decay * rate));  // per-sample decay
        double amplitude = partials[p].gain;
        for (size_t i = 0; i < s.size() && amplitude > 1e-6; ++i) {
            s[i] += amplitude * SinCycles(f * static_cast<double>(i) / rate);
            amplitude *= fall;
        }
    }
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double a = env.At(t);
        // The factor swings between 1 - tremoloDepth and 1: a depth of 0.25 gives 0.75 to 1, so
        // tremolo never makes the note louder.
        if (tremoloDepth > 0.0) a *= 1.0 - tremoloDepth * (0.5 + 0.5 * SinCycles(tremoloHz * t));
        s[i] *= a;
    }
    FadeOut(s, 0.005, rate);
    return s;
}

}  // namespace

Signal ElectricPiano(double midi, double velocity, double duration, int rate) {
    const double f = MidiToHz(midi);
    // Higher notes die away sooner: the decay is 1.8 s at 261.6 Hz and 1.8 * 0.5^0.3, about 1.46
    // s, an octave up.
    const Envelope env{0.002, 1.8 * Pow(261.6 / f, 0.3), duration, 0.12};
    Signal s(Samples(env.Length(), rate));
    const bool tine = 7.0 * f < 0.45 * rate;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The index falls from 1.85 to 0.35 times the velocity, so harder notes start brighter and
        // every note mellows.
        const double index = velocity * (1.5 * Exp(-t / 0.25) + 0.35);
        double y = Sin(kTwoPi * f * t + index * SinCycles(f * t));
        if (tine) y += 0.15 * velocity * Exp(-t / 0.04) * SinCycles(7.0 * f * t);
        s[i] = velocity * env.At(t) * y;
    }
    FadeOut(s, 0.005, rate);
    return s;
}

Signal Vibraphone(double midi, double velocity, double duration, int rate) {
    static const Partial kBar[] = {{1.0, 1.0, 2.2}, {4.0, 0.25, 0.35}, {10.0, 0.06, 0.08}};
    // A body decay of 1e9 s is practically flat, which leaves the fall to each partial's own
    // decay.
    Signal s = Additive(MidiToHz(midi), kBar, 3, Envelope{0.0015, 1e9, duration, 0.3}, rate, 5.5, 0.25);
    Scale(s, velocity);
    return s;
}

Signal UprightBass(double midi, double velocity, double duration, int rate) {
    static const Partial kString[] = {
        {1.0, 1.0, 1.1}, {2.0, 0.45, 0.78}, {3.0, 0.18, 0.64}, {4.0, 0.08, 0.55}, {5.0, 0.04, 0.49},
    };
    Signal s = Additive(MidiToHz(midi), kString, 5, Envelope{0.006, 1e9, duration, 0.07}, rate);
    Scale(s, velocity);
    return s;
}

Signal Flute(double midi, double velocity, double duration, int rate, Rng& rng) {
    const double f = MidiToHz(midi);
    const Envelope env{0.06, 1e9, duration, 0.12};
    Signal s(Samples(env.Length(), rate));
    Biquad breath = Biquad::BandPass(2.0 * f, 2.0, rate);
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Vibrato waits 0.25 s, then deepens linearly to 0.5% at 0.5 s; at 0.375 s the depth is
        // 0.0025.
        const double depth = t < 0.25 ? 0.0 : 0.005 * (t < 0.5 ? (t - 0.25) / 0.25 : 1.0);
        // The pitch varies, so the phase is summed step by step; multiplying a varying pitch by t
        // would swing the phase wider as t grows. Dropping whole cycles afterwards causes no jump,
        // because the overtones use whole multiples of the phase.
        phase += f * (1.0 + depth * SinCycles(5.0 * t)) / rate;
        phase -= Floor(phase);
        double y = SinCycles(phase) + 0.22 * SinCycles(2.0 * phase);
        if (3.0 * f < 0.45 * rate) y += 0.07 * SinCycles(3.0 * phase);
        y += 0.15 * breath.Process(rng.Bipolar());
        s[i] = velocity * env.At(t) * y;
    }
    FadeOut(s, 0.005, rate);
    return s;
}

Signal Marimba(double midi, double velocity, int rate) {
    static const Partial kBar[] = {{1.0, 1.0, 0.35}, {3.93, 0.3, 0.06}, {9.2, 0.06, 0.02}};
    Signal s = Additive(MidiToHz(midi), kBar, 3, Envelope{0.001, 1e9, 0.35, 0.1}, rate);
    Scale(s, velocity);
    return s;
}

Signal Bell(double midi, double velocity, double decay, int rate) {
    const double f = MidiToHz(midi);
    // The hold lasts as long as the buffer, so the release plays no part, and Length() would be
    // enormous with it. At 4 * decay the body is down to exp(-4), about 1.8%, and the longer fade
    // takes out the rest.
    const Envelope env{0.001, decay, 4.0 * decay, 1e9};
    Signal s(Samples(4.0 * decay, rate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double index = 2.5 * Exp(-t / (0.5 * decay));
        s[i] = velocity * env.At(t) * Sin(kTwoPi * f * t + index * SinCycles(1.4 * f * t));
    }
    FadeOut(s, 0.3 * decay, rate);
    return s;
}

}  // namespace Korvu::SoundGen
