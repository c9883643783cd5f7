// Interface and event sounds: short, soft and tuned, built from the same instruments as the music
// so that the menus, the table and the lounge in the background belong together.
#include <functional>

#include "Recipes.h"
#include "Voices.h"

namespace Korvu::SoundGen {
namespace {

// Synthesises the interface clips at kRate. Tick, Whoosh, Glide, Hollow and Thump return dry raw
// material; the recipes below layer it with the instrument voices in one buffer at chosen offsets,
// and Finish adds room, trims and sets the level. InterfaceClipLists runs the recipes from a
// table, giving each a fresh random generator made from its file name. Gains inside a recipe only
// set the balance between layers, because Finish rescales the sum.
constexpr int kRate = kSfxRate;

// Rounds to the nearest sample, so At(0.07) is 3087 at 44100 Hz.
size_t At(double seconds) { return Samples(seconds, kRate); }

Signal Silence(double seconds) { return Signal(Samples(seconds, kRate), 0.0); }

// A tiny struck tick: two high partials and a breath of noise.
Signal Tick(double freq, double decay, double length, Rng& rng) {
    Signal s = Silence(length);
    // The pulse lasts about 3.5 samples, short enough to excite both partials. The ratio 1.71 is
    // not a whole number, so the tick sounds struck rather than sung: 2400 Hz is paired with 4104
    // Hz, which dies twice as fast.
    AddModes(s, ContactPulse(0.08e-3, kRate), {{freq, decay, 1.0}, {freq * 1.71, decay * 0.5, 0.5}}, kRate);
    Signal n = NoiseBurst(rng, 0.1e-3, 0.6e-3, 0.006, kRate);
    Biquad::BandPass(5000.0, 0.8, kRate).Process(n);
    MixInto(s, n, 0, 0.05);
    FadeOut(s, 0.3 * length, kRate);
    return s;
}

// Filtered noise whose band sweeps between two frequencies: whooshes and swishes.
Signal Whoosh(Rng& rng, double length, double from, double to, double rise) {
    Signal s = Silence(length);
    // One filter serves the whole sweep, since its state must carry over from sample to sample
    // while the band moves.
    SweepFilter filter;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double u = t / length;
        // Two half cosines meet at 1 when t equals rise, so the envelope has no step. This needs
        // rise above 0 and below length; a late rise, such as 0.25 of 0.36 s, makes the noise
        // swell towards its end.
        const double env = t < rise ? 0.5 - 0.5 * Cos(kPi * t / rise) : 0.5 + 0.5 * Cos(kPi * (t - rise) / (length - rise));
        s[i] = env * filter.Process(rng.Bipolar(), Glerp(from, to, u), 1.2, kRate);
    }
    Biquad::LowPass(3500.0, 0.7, kRate).Process(s);  // air, not hiss
    return s;
}

// A sine gliding from one pitch to another with an optional wobble, under a pluck envelope.
Signal Glide(double from, double to, double length, double decay, double wobbleHz, double wobble) {
    Signal s = Silence(length);
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The wobble is a fraction of the pitch: 0.03 swings it 3% either way, and 0 leaves a
        // plain glide.
        const double f = Glerp(from, to, t / length) * (1.0 + wobble * SinCycles(wobbleHz * t));
        // Phase is summed in cycles, sample by sample. Computing it as f * t would bend the pitch
        // wrongly while f changes.
        phase += f / kRate;
        // Dropping whole cycles keeps the phase small and is inaudible, because the overtone uses
        // a whole multiple of it.
        phase -= Floor(phase);
        const double attack = t < 0.01 ? 0.5 - 0.5 * Cos(kPi * t / 0.01) : 1.0;
        s[i] = attack * Exp(-t / decay) * (SinCycles(phase) + 0.3 * SinCycles(2.0 * phase));
    }
    // The decay alone does not reach silence: with 0.12 s over 0.30 s about 8% is left at the end,
    // which would click if cut.
    FadeOut(s, 0.2 * length, kRate);
    return s;
}

// A soft, hollow tone (odd harmonics, darkened) for the foul.
Signal Hollow(double midi, double length) {
    Signal s = Silence(length);
    const double f = MidiToHz(midi);
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A vibrato of 0.6% at 6 Hz, about ten cents either way.
        phase += f * (1.0 + 0.006 * SinCycles(6.0 * t)) / kRate;
        phase -= Floor(phase);
        const double env = (t < 0.012 ? 0.5 - 0.5 * Cos(kPi * t / 0.012) : 1.0) * Exp(-t / 0.22);
        // Weights near 1, 1/3 and 1/5 follow the start of a square wave's series, the source of
        // the hollow colour.
        s[i] = env * (SinCycles(phase) + 0.33 * SinCycles(3.0 * phase) + 0.2 * SinCycles(5.0 * phase));
    }
    Biquad::LowPass(2000.0, 0.7, kRate).Process(s);
    // The fade follows the filter so that the last sample stays exactly 0.
    FadeOut(s, 0.3 * length, kRate);
    return s;
}

// The thump of a heartbeat: a low sine whose pitch falls.
Signal Thump(double length) {
    Signal s = Silence(length);
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Starts at 130 Hz and settles towards 70 Hz; after 30 ms it is near 92 Hz.
        phase += (70.0 + 60.0 * Exp(-t / 0.03)) / kRate;
        phase -= Floor(phase);
        const double env = (t < 0.004 ? 0.5 - 0.5 * Cos(kPi * t / 0.004) : 1.0) * Exp(-t / 0.07);
        s[i] = env * SinCycles(phase);
    }
    FadeOut(s, 0.3 * length, kRate);
    return s;
}

// Adds a little room and finishes the clip: it rings out, ends in silence and peaks at `peakDb`.
Signal Finish(Signal s, double room, double peakDb) {
    // AddReverb keeps the tail within the signal's length, so a second of silence is appended
    // first for it to ring into; TrimTail then removes what is not needed.
    s.resize(s.size() + Samples(1.0, kRate), 0.0);
    if (room > 0.0) AddReverb(s, kRate, 0.35, 0.4, room);
    TrimTail(s, -48.0, 0.04, kRate);
    // The level comes last because the layers and the reverb both change the peak.
    SetPeak(s, peakDb);
    return s;
}

Signal ClickSound(Rng& rng) { return Finish(Tick(2400.0, 0.008, 0.060, rng), 0.0, -6.0); }

// Higher, shorter and 4 dB quieter than ClickSound; both skip the reverb with a room of 0.
Signal WheelTickSound(Rng& rng) { return Finish(Tick(3200.0, 0.003, 0.030, rng), 0.0, -10.0); }

// A rising fifth, with a faint bell an octave above the second note.
Signal PlayButtonSound(Rng&) {
    Signal s = Silence(0.50);
    MixInto(s, Marimba(76, 0.8, kRate), 0, 1.0);        // E5
    MixInto(s, Marimba(83, 1.0, kRate), At(0.07), 1.0);  // B5
    MixInto(s, Bell(95, 0.12, 0.15, kRate), At(0.07), 1.0);
    return Finish(s, 0.15, -4.0);
}

// Falls a fourth, where the play button rises.
Signal BackButtonSound(Rng&) {
    Signal s = Silence(0.45);
    MixInto(s, Marimba(81, 0.8, kRate), 0, 1.0);        // A5
    MixInto(s, Marimba(76, 0.7, kRate), At(0.07), 1.0);  // E5
    return Finish(s, 0.12, -6.0);
}

Signal OkButtonSound(Rng&) {
    Signal s = Silence(0.45);
    MixInto(s, Marimba(84, 0.8, kRate), 0, 1.0);         // C6
    MixInto(s, Marimba(88, 0.6, kRate), 0, 1.0);         // E6
    MixInto(s, Marimba(91, 0.5, kRate), At(0.04), 1.0);  // G6
    return Finish(s, 0.12, -5.0);
}

Signal WindowOpenSound(Rng& rng) {
    Signal s = Whoosh(rng, 0.30, 300.0, 2500.0, 0.15);
    // The glide climbs by a fifth (520 to 780 Hz). It ends at 0.33 s, past the 0.30 s whoosh, so
    // MixInto lengthens the buffer.
    MixInto(s, Glide(520.0, 780.0, 0.30, 0.12, 0.0, 0.0), At(0.03), 0.25);
    return Finish(s, 0.1, -8.0);
}

Signal WinSound(Rng&) {
    Signal s = Silence(2.6);
    const int arpeggio[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    // Notes enter every 0.11 s, each struck harder than the last; the chord follows at 0.48 s,
    // just after the fourth at 0.33 s.
    for (int i = 0; i < 4; ++i) MixInto(s, Vibraphone(arpeggio[i], 0.7 + 0.1 * i, 0.3, kRate), At(0.11 * i), 1.0);
    for (const int note : {72, 76, 79, 86}) MixInto(s, ElectricPiano(note, 0.6, 1.2, kRate), At(0.48), 0.6);
    MixInto(s, Bell(96, 0.25, 0.5, kRate), At(0.48), 1.0);  // C7 sparkle
    return Finish(s, 0.25, -3.0);
}

Signal LoseSound(Rng&) {
    Signal s = Silence(2.2);
    const int line[] = {76, 72, 69};  // E5 C5 A4
    for (int i = 0; i < 3; ++i) MixInto(s, Vibraphone(line[i], 0.7, 0.25, kRate), At(0.22 * i), 1.0);
    // The chord lands at 0.66 s, the next step of the 0.22 s pulse of the falling line.
    for (const int note : {57, 60, 64, 65}) MixInto(s, ElectricPiano(note, 0.5, 1.0, kRate), At(0.66), 0.6);  // Am add b6
    return Finish(s, 0.25, -4.0);
}

Signal StarSound(Rng& rng) {
    Signal s = Silence(0.9);
    MixInto(s, Bell(91, 0.8, 0.25, kRate), 0, 1.0);        // G6
    MixInto(s, Bell(98, 0.4, 0.18, kRate), At(0.06), 1.0);  // D7
    Signal sparkle = NoiseBurst(rng, 0.002, 0.05, 0.4, kRate);
    Biquad::HighPass(6000.0, 0.7, kRate).Process(sparkle);
    MixInto(s, sparkle, 0, 0.15);
    return Finish(s, 0.2, -5.0);
}

Signal FoulSound(Rng&) {
    Signal s = Silence(0.65);
    MixInto(s, Hollow(63, 0.25), 0, 1.0);         // Eb4
    // Enters 50 ms before the first tone ends, during its fade, so the two overlap without a gap.
    MixInto(s, Hollow(59, 0.35), At(0.2), 1.0);   // B3
    return Finish(s, 0.1, -7.0);
}

Signal TurnSound(Rng&) {
    Signal s = Silence(0.55);
    MixInto(s, Marimba(79, 0.7, kRate), 0, 1.0);         // G5
    MixInto(s, Marimba(84, 0.8, kRate), At(0.12), 1.0);  // C6
    return Finish(s, 0.15, -6.0);
}

Signal TimeBackSound(Rng& rng) {
    Signal s = Silence(0.85);
    MixInto(s, Glide(1300.0, 420.0, 0.36, 0.25, 12.0, 0.03), 0, 0.6);
    MixInto(s, Whoosh(rng, 0.36, 4000.0, 600.0, 0.25), 0, 1.2);
    // Both sweeps end at 0.36 s, so the note sounds 20 ms after the falling motion has stopped.
    MixInto(s, Marimba(79, 0.9, kRate), At(0.38), 1.0);  // G5: back in place
    return Finish(s, 0.15, -5.0);
}

Signal LivesLostSound(Rng&) {
    Signal s = Silence(0.65);
    MixInto(s, Thump(0.25), 0, 1.0);
    MixInto(s, Vibraphone(72, 0.5, 0.12, kRate), At(0.02), 1.0);  // C5
    MixInto(s, Vibraphone(69, 0.5, 0.2, kRate), At(0.16), 1.0);   // A4
    return Finish(s, 0.12, -5.0);
}

Signal BallsCountedSound(Rng&) {
    Signal s = Silence(0.40);
    MixInto(s, Marimba(84, 0.7, kRate), 0, 1.0);          // C6
    MixInto(s, Marimba(91, 0.8, kRate), At(0.06), 1.0);   // G6
    MixInto(s, Bell(103, 0.1, 0.1, kRate), At(0.06), 1.0);
    return Finish(s, 0.1, -6.0);
}

Signal BallPlacedSound(Rng& rng) {
    Signal s = Silence(0.32);
    // ClothDrop and BallClick draw from the same generator, so swapping these calls would change
    // both sounds.
    MixInto(s, ClothDrop(0.45, rng), 0, 1.0);
    Signal click = BallClick(0.3, rng);
    SetPeak(click, -12.0);
    MixInto(s, click, At(0.02), 1.0);
    return Finish(s, 0.0, -6.0);
}

Signal BallRackedSound(Rng& rng) {
    Signal s = Silence(0.30);
    MixInto(s, BoardKnock(0.4, rng), 0, 1.0);
    Signal click = BallClick(0.5, rng);
    // Fixes the click's level before mixing, whatever strength was asked of BallClick; here it
    // stands 8 dB above the one in BallPlacedSound.
    SetPeak(click, -4.0);
    MixInto(s, click, At(0.01), 1.0);
    return Finish(s, 0.0, -6.0);
}

struct InterfaceClip {
    const char* field;
    const char* file;
    // Recipes share this signature even when they draw nothing random, which is why some leave the
    // parameter unnamed.
    std::function<Signal(Rng&)> make;
};

}  // namespace

std::vector<ClipList> InterfaceClipLists() {
    // In the order the sound manager declares its clips.
    const std::vector<InterfaceClip> clips = {
        {"winowOpenSound", "window_open", WindowOpenSound},
        {"winSound", "win", WinSound},
        {"looseSound", "lose", LoseSound},
        {"starsSound", "star", StarSound},
        {"playButtonSound", "play_button", PlayButtonSound},
        {"backButtonSound", "back_button", BackButtonSound},
        {"OKButtonSound", "ok_button", OkButtonSound},
        {"clickSound", "click", ClickSound},
        {"foulSound", "foul", FoulSound},
        {"turnSound", "turn", TurnSound},
        {"timebackSound", "time_back", TimeBackSound},
        {"wheelTickSound", "wheel_tick", WheelTickSound},
        {"discountLives", "lives_lost", LivesLostSound},
        {"ballsCounted", "balls_counted", BallsCountedSound},
        {"ballPlaced", "ball_placed", BallPlacedSound},
        {"ballRacked", "ball_racked", BallRackedSound},
    };
    std::vector<ClipList> lists;
    for (const InterfaceClip& c : clips) {
        Clip clip;
        clip.file = std::string("UI/") + c.file + ".wav";
        // A new generator for each clip keeps one recipe's draws from shifting the next one's. It
        // depends on the file name, so renaming a clip can alter its sound.
        Rng rng = Rng::ForClip(clip.file);
        clip.samples = c.make(rng);
        // Each field gets a list of its own holding a single clip. The clip is moved from here, so
        // it must not be used afterwards.
        lists.push_back({"SoundManager", c.field, {std::move(clip)}});
    }
    return lists;
}

}  // namespace Korvu::SoundGen
