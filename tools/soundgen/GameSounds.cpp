// The game's own table sounds besides the balls: the rack being shuffled and the cue being chalked.
#include <algorithm>

#include "Recipes.h"

namespace Korvu::SoundGen {
namespace {

constexpr int kRate = kSfxRate;

// Fifteen balls gathered in the triangle: a burst of clicks that thins out, knocks of the wooden
// frame and a ball or two settling on the cloth.
Signal RackShuffle(Rng& rng) {
    Signal s(Samples(1.6, kRate));
    std::vector<double> times;
    for (int i = 0; i < 22; ++i) {
        const double u = rng.Uniform();
        times.push_back(1.25 * u * u);  // dense at the start, sparse at the end
    }
    std::sort(times.begin(), times.end());
    for (const double t : times) {
        Signal click = BallClick(rng.Uniform(0.15, 0.6), rng);
        SetPeak(click, -Lerp(2.0, 14.0, t / 1.25) - rng.Uniform(0.0, 6.0));
        MixInto(s, click, Samples(t, kRate), 1.0);
    }
    for (int i = 0; i < 3; ++i) {
        Signal knock = BoardKnock(rng.Uniform(0.2, 0.45), rng);
        SetPeak(knock, -rng.Uniform(6.0, 12.0));
        MixInto(s, knock, Samples(rng.Uniform(0.0, 1.1), kRate), 1.0);
    }
    for (int i = 0; i < 2; ++i) {
        Signal drop = ClothDrop(rng.Uniform(0.1, 0.3), rng);
        SetPeak(drop, -rng.Uniform(8.0, 14.0));
        MixInto(s, drop, Samples(rng.Uniform(0.05, 1.0), kRate), 1.0);
    }
    TrimTail(s, -50.0, 0.05, kRate);
    SetPeak(s, -3.0);
    return s;
}

// Chalk twisted on the tip: a few gritty strokes of band-limited noise.
Signal Chalk(Rng& rng) {
    const int strokes = 2 + rng.Below(2);
    Signal s(Samples(0.2 + 0.17 * strokes, kRate));
    Biquad high = Biquad::BandPass(3200.0, 1.2, kRate);
    Biquad low = Biquad::BandPass(1100.0, 1.0, kRate);
    Biquad grain = Biquad::LowPass(70.0, 0.7, kRate);
    double t0 = 0.02;
    for (int k = 0; k < strokes; ++k) {
        const double length = rng.Uniform(0.10, 0.16);
        const size_t start = Samples(t0, kRate), n = Samples(length, kRate);
        for (size_t i = 0; i < n && start + i < s.size(); ++i) {
            const double u = static_cast<double>(i) / static_cast<double>(n);
            const double stroke = 0.5 - 0.5 * Cos(kTwoPi * u);
            const double g = grain.Process(rng.Bipolar());
            const double noise = rng.Bipolar();
            s[start + i] += stroke * (0.3 + 40.0 * g * g) * (high.Process(noise) + 0.5 * low.Process(noise));
        }
        t0 += length + rng.Uniform(0.02, 0.05);
    }
    Biquad::LowPass(7000.0, 0.7, kRate).Process(s);  // grit without hiss
    FadeOut(s, 0.05, kRate);
    SetPeak(s, -8.0);
    return s;
}

}  // namespace

std::vector<ClipList> GameClipLists() {
    ClipList rack{"GameSoundManager", "_resetRackAudioClips", {}};
    for (int i = 0; i < 2; ++i) {
        Clip clip;
        clip.file = NumberedFile("Game", "rack_shuffle", i);
        Rng rng = Rng::ForClip(clip.file);
        clip.samples = RackShuffle(rng);
        rack.clips.push_back(std::move(clip));
    }
    ClipList chalk{"GameSoundManager", "_chalkAudioClips", {}};
    for (int i = 0; i < 3; ++i) {
        Clip clip;
        clip.file = NumberedFile("Game", "chalk", i);
        Rng rng = Rng::ForClip(clip.file);
        clip.samples = Chalk(rng);
        chalk.clips.push_back(std::move(clip));
    }
    return {rack, chalk};
}

}  // namespace Korvu::SoundGen
