// Impacts of the balls: each is a force pulse driving the resonances of the bodies that meet.
//
// The pulse is what grades a list. A hard hit is a short contact (Hertzian contact time falls
// with speed), whose spectrum reaches further up, so the same resonances come out both louder
// and brighter; a soft touch is a long contact that barely excites the high modes.
#include <cmath>
#include <functional>

#include "Recipes.h"

namespace Korvu::SoundGen {
namespace {

constexpr int kRate = kSfxRate;

// Phenolic resin balls: a handful of bright, fast-dying modes.
const std::vector<Mode> kBallModes = {
    {2380.0, 0.0060, 1.00}, {3170.0, 0.0050, 0.80}, {3960.0, 0.0042, 0.70}, {5230.0, 0.0032, 0.50},
    {6820.0, 0.0024, 0.36}, {8690.0, 0.0017, 0.25}, {11240.0, 0.0012, 0.15},
};

// Rubber cushion nose over the wooden rail: low, heavily damped.
const std::vector<Mode> kCushionModes = {
    {180.0, 0.028, 1.00}, {320.0, 0.018, 0.90}, {520.0, 0.012, 0.80}, {820.0, 0.008, 0.60}, {1300.0, 0.005, 0.35},
};

// The rail's wood behind the rubber.
const std::vector<Mode> kRailModes = {
    {620.0, 0.012, 0.30}, {1050.0, 0.010, 0.30}, {1700.0, 0.007, 0.20},
};

// Hardwood top rail, struck directly.
const std::vector<Mode> kBoardModes = {
    {410.0, 0.025, 0.60}, {760.0, 0.020, 1.00}, {1230.0, 0.015, 0.80}, {1880.0, 0.011, 0.55},
    {2700.0, 0.008, 0.40}, {3850.0, 0.005, 0.25}, {5200.0, 0.0035, 0.15},
};

// Ball on cloth over slate: a muffled thump with a little slate knock.
const std::vector<Mode> kClothModes = {
    {140.0, 0.026, 1.00}, {240.0, 0.020, 0.90}, {400.0, 0.014, 0.80}, {650.0, 0.009, 0.50},
};
const std::vector<Mode> kSlateModes = {
    {700.0, 0.010, 0.25}, {1180.0, 0.007, 0.20}, {1900.0, 0.005, 0.12},
};

// Leather pocket cup and its net.
const std::vector<Mode> kPocketModes = {
    {130.0, 0.040, 1.00}, {240.0, 0.028, 0.80}, {420.0, 0.018, 0.60}, {700.0, 0.011, 0.40},
};
const std::vector<Mode> kNetModes = {
    {320.0, 0.015, 0.50}, {900.0, 0.008, 0.40},
};

// Cue shaft and ferrule ringing after the tip meets the ball.
const std::vector<Mode> kCueModes = {
    {240.0, 0.014, 0.25}, {610.0, 0.012, 0.60}, {1050.0, 0.010, 1.00}, {1620.0, 0.008, 0.70},
    {2500.0, 0.005, 0.45}, {3600.0, 0.0035, 0.30},
};

std::vector<Mode> Scaled(std::vector<Mode> modes, double gain) {
    for (Mode& m : modes) m.gain *= gain;
    return modes;
}

// Rings `modes` with a contact pulse of the given duration into s from sample `at`.
void Strike(Signal& s, const std::vector<Mode>& modes, double contactTime, size_t at = 0) {
    AddModes(s, ContactPulse(contactTime, kRate), modes, kRate, at);
}

// Filtered noise whose energy is that of its envelope, so the draw of the noise never changes how
// loud or bright a clip is, only its grain.
void AddNoise(Signal& s, Rng& rng, Biquad filter, double attack, double decay, double gain, size_t at = 0) {
    const double length = 8.0 * decay + attack;
    Signal n = NoiseBurst(rng, attack, decay, length, kRate);
    filter.Process(n);
    double target = 0.0, energy = 0.0;
    for (size_t i = 0; i < n.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = t < attack ? 0.5 - 0.5 * Cos(kPi * t / attack) : Exp(-(t - attack) / decay);
        target += env * env;
        energy += n[i] * n[i];
    }
    if (energy > 0.0) Scale(n, std::sqrt(target / energy));
    MixInto(s, n, at, gain);
}

}  // namespace

Signal BallClick(double h, Rng& rng) {
    Signal s(Samples(0.090, kRate));
    Strike(s, Jitter(kBallModes, rng, 0.010, 0.03), Glerp(0.32e-3, 0.06e-3, h));
    // The crack of the contact itself, strongest in a hard hit.
    AddNoise(s, rng, Biquad::HighPass(4000.0, 0.7, kRate), 0.1e-3, Glerp(0.25e-3, 0.6e-3, h), Lerp(0.03, 0.5, h));
    FadeOut(s, 0.030, kRate);
    return s;
}

Signal CushionThud(double h, Rng& rng) {
    Signal s(Samples(0.260, kRate));
    const double contact = Glerp(2.2e-3, 0.7e-3, h);
    Strike(s, Jitter(kCushionModes, rng, 0.015, 0.04), contact);
    Strike(s, Jitter(Scaled(kRailModes, Lerp(0.5, 2.5, h)), rng, 0.015, 0.04), contact * 0.4);
    Strike(s, Jitter(Scaled(kBallModes, Lerp(0.0, 0.12, h)), rng, 0.010, 0.06), contact * 0.12);
    AddNoise(s, rng, Biquad::LowPass(Lerp(500.0, 1800.0, h), 0.7, kRate), 1.0e-3, 8.0e-3, 0.12);
    FadeOut(s, 0.060, kRate);
    return s;
}

Signal BoardKnock(double h, Rng& rng) {
    Signal s(Samples(0.220, kRate));
    const double contact = Glerp(0.8e-3, 0.18e-3, h);
    Strike(s, Jitter(kBoardModes, rng, 0.012, 0.08), contact);
    Strike(s, Jitter(Scaled(kBallModes, 0.3), rng, 0.010, 0.06), contact);
    AddNoise(s, rng, Biquad::BandPass(2500.0, 0.7, kRate), 0.2e-3, 1.5e-3, Lerp(0.05, 0.3, h));
    FadeOut(s, 0.050, kRate);
    return s;
}

Signal ClothDrop(double h, Rng& rng) {
    Signal s(Samples(0.260, kRate));
    const double contact = Glerp(3.5e-3, 0.9e-3, h);
    Strike(s, Jitter(kClothModes, rng, 0.015, 0.04), contact);
    Strike(s, Jitter(Scaled(kSlateModes, Lerp(0.8, 2.0, h)), rng, 0.015, 0.04), contact * 0.5);
    AddNoise(s, rng, Biquad::LowPass(Lerp(700.0, 2000.0, h), 0.7, kRate), 1.5e-3, 12.0e-3, 0.15);
    FadeOut(s, 0.060, kRate);
    return s;
}

Signal PocketDrop(double h, Rng& rng) {
    Signal s(Samples(0.900, kRate));
    // The drop into the leather cup.
    Strike(s, Jitter(kPocketModes, rng, 0.015, 0.08), Glerp(4.0e-3, 2.0e-3, h));
    AddNoise(s, rng, Biquad::BandPass(1200.0, 0.8, kRate), 1.0e-3, 15.0e-3, Lerp(0.25, 0.45, h));
    // Then the ball rattles against the rim and the balls already in the pocket, each bounce
    // quicker and weaker than the last, while the net sways.
    const int bounces = 3 + static_cast<int>(h * 3.0 + 0.5);
    double t = Lerp(0.090, 0.070, h);
    double gap = Lerp(0.075, 0.090, h);
    double level = Lerp(0.35, 0.55, h);
    for (int k = 0; k < bounces; ++k) {
        const size_t at = Samples(t, kRate);
        const double contact = Lerp(0.22e-3, 0.12e-3, h) * rng.Uniform(0.9, 1.3);
        Strike(s, Jitter(Scaled(kBallModes, level), rng, 0.012, 0.12), contact, at);
        Strike(s, Jitter(Scaled(kNetModes, level * 0.8), rng, 0.02, 0.15), 2.0e-3, at);
        t += gap * rng.Uniform(0.85, 1.15);
        gap *= 0.62;
        level *= 0.6;
    }
    AddNoise(s, rng, Biquad::BandPass(1400.0, 0.9, kRate), 30.0e-3, 120.0e-3, Lerp(0.03, 0.05, h),
             Samples(0.05, kRate));
    FadeOut(s, 0.200, kRate);
    return s;
}

Signal CueStrike(double h, Rng& rng) {
    Signal s(Samples(0.160, kRate));
    const double contact = Glerp(1.5e-3, 0.45e-3, h);
    Strike(s, Jitter(kCueModes, rng, 0.012, 0.08), contact);
    Strike(s, Jitter(Scaled(kBallModes, 0.3), rng, 0.010, 0.06), contact);
    // The scuff of the chalked leather.
    AddNoise(s, rng, Biquad::BandPass(1800.0, 0.8, kRate), 0.3e-3, 3.0e-3, Lerp(0.05, 0.25, h));
    FadeOut(s, 0.040, kRate);
    return s;
}

namespace {

struct BallListRecipe {
    const char* field;
    const char* stem;
    int count;
    double softDb, hardDb;  // loudness of the softest and the hardest clip
    std::function<Signal(double, Rng&)> make;
};

}  // namespace

std::vector<ClipList> BallClipLists() {
    // The counts follow how a ball picks its clip: ball-to-ball one per 400 mm/s of impact
    // speed up to a full-power 8 m/s; cushions one per 800 mm/s (the pocket jaws use the first
    // six, the pocket's back wall the first eight); drops onto the cloth one per 800 mm/s (a ball
    // seldom lands faster than 5 m/s); the cue one per eighth of full power. A pocketed ball
    // plays the first pocket clip, so even the softest one is a full drop with its rattle.
    const std::vector<BallListRecipe> recipes = {
        {"_ballToBallSounds", "ball_to_ball", 20, -30.0, -9.0, BallClick},
        {"_ballToBaorderSounds", "ball_to_cushion", 10, -30.0, -9.0, CushionThud},
        {"_ballToBoardSounds", "ball_to_board", 8, -30.0, -9.0, BoardKnock},
        {"_ballToTableSounds", "ball_to_table", 6, -30.0, -10.0, ClothDrop},
        {"_cueToBallSounds", "cue_to_ball", 8, -28.0, -9.0, CueStrike},
        {"_pocketSounds", "pocket", 3, -16.0, -10.0, PocketDrop},
    };
    std::vector<ClipList> lists;
    for (const BallListRecipe& r : recipes) {
        ClipList list{"PyramidBallPrefab", r.field, {}};
        for (int i = 0; i < r.count; ++i) {
            Clip clip;
            clip.file = NumberedFile("Balls", r.stem, i);
            Rng rng = Rng::ForClip(clip.file);
            const double h = r.count > 1 ? static_cast<double>(i) / (r.count - 1) : 1.0;
            clip.samples = r.make(h, rng);
            SetLevel(clip.samples, kRate, Lerp(r.softDb, r.hardDb, h));
            list.clips.push_back(std::move(clip));
        }
        LimitList(list, -1.0);
        lists.push_back(std::move(list));
    }
    return lists;
}

}  // namespace Korvu::SoundGen
