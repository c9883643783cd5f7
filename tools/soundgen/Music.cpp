// Three lounge loops for the music playlist: a chord progression comped on electric piano, a
// plucked bass, a light melody and brushes. Every note is mixed into a buffer of exactly the
// loop's length and whatever rings past the end comes in again at the start, so a loop has no
// seam; the room's reverb is run over the loop twice for the same reason.
#include <string>
#include <vector>

#include "Recipes.h"
#include "Voices.h"

namespace Korvu::SoundGen {
namespace {

constexpr int kRate = kMusicRate;

struct Chord {
    double beat;  // start, in beats from the top of the loop
    int root;     // the bass's root note (MIDI)
    std::vector<int> intervals;  // chord tones above the root, in semitones
};

struct Note {
    double beat, beats;
    int midi;
};

struct Hit {
    double beat, beats, velocity;  // within a bar
};

enum class Lead { Vibraphone, Flute, ElectricPiano };
enum class BassStyle { Walking, Waltz, Ballad };

struct Track {
    const char* stem;
    double bpm;
    int beatsPerBar;
    int bars;
    std::vector<Chord> chords;
    std::vector<Note> melody;
    Lead lead;
    std::vector<Hit> comp;   // electric-piano chord hits in each bar
    BassStyle bass;
    std::vector<Hit> ride;   // ride cymbal taps in each bar
};

const std::vector<int> kMaj7 = {4, 7, 11, 14};
const std::vector<int> kMin7 = {3, 7, 10, 14};
const std::vector<int> kDom7 = {4, 7, 10, 14};
const std::vector<int> kHalfDim = {3, 6, 10};
const std::vector<int> kMin6 = {3, 7, 9};

// "Blue Felt": swung lounge in F (the swing is written into the note positions: 0.66 of a beat).
Track BlueFelt() {
    return {
        "track_01", 88.0, 4, 8,
        {{0, 41, kMaj7}, {4, 38, kMin7}, {8, 43, kMin7}, {12, 36, kDom7},
         {16, 45, kMin7}, {20, 38, kDom7}, {24, 43, kMin7}, {28, 36, kDom7}},
        {{1.0, 0.66, 69}, {1.66, 0.34, 72}, {2.0, 1.5, 76},
         {4.0, 0.66, 74}, {4.66, 0.34, 72}, {5.0, 1.0, 69}, {6.0, 1.5, 72},
         {8.66, 0.34, 70}, {9.0, 0.66, 74}, {9.66, 0.34, 77}, {10.0, 1.5, 74},
         {12.0, 0.66, 72}, {12.66, 0.34, 70}, {13.0, 0.66, 67}, {13.66, 0.34, 64}, {14.0, 2.0, 70},
         {17.0, 0.66, 69}, {17.66, 0.34, 72}, {18.0, 1.0, 76}, {19.0, 0.66, 79}, {19.66, 0.34, 78},
         {20.0, 1.5, 78}, {21.66, 0.34, 76}, {22.0, 1.0, 74}, {23.0, 0.66, 72}, {23.66, 0.34, 69},
         {24.0, 1.0, 70}, {25.0, 0.66, 74}, {25.66, 0.34, 72}, {26.0, 1.5, 70},
         {28.66, 0.34, 67}, {29.0, 0.66, 69}, {29.66, 0.34, 70}, {30.0, 1.0, 72}, {31.0, 0.9, 76}},
        Lead::Vibraphone,
        {{0.0, 1.2, 0.75}, {2.66, 1.0, 0.6}},
        BassStyle::Walking,
        {{0.0, 1, 0.8}, {1.0, 1, 1.0}, {1.66, 1, 0.6}, {2.0, 1, 0.8}, {3.0, 1, 1.0}, {3.66, 1, 0.6}},
    };
}

// "Corner Pocket Waltz": a jazz waltz in C.
Track CornerPocketWaltz() {
    return {
        "track_02", 126.0, 3, 16,
        {{0, 36, kMaj7}, {3, 45, kMin7}, {6, 38, kMin7}, {9, 43, kDom7},
         {12, 40, kMin7}, {15, 45, kDom7}, {18, 38, kMin7}, {21, 43, kDom7},
         {24, 36, kMaj7}, {27, 36, kDom7}, {30, 41, kMaj7}, {33, 41, kMin6},
         {36, 40, kMin7}, {39, 45, kDom7}, {42, 38, kMin7}, {45, 43, kDom7}},
        {{0, 2, 76}, {2, 1, 79}, {3, 2, 81}, {5, 1, 79}, {6, 1, 77}, {7, 1, 76}, {8, 1, 74},
         {9, 2.5, 71}, {11.5, 0.5, 74}, {12, 2, 79}, {14, 1, 76}, {15, 2, 73}, {17, 1, 76},
         {18, 1, 77}, {19, 1, 81}, {20, 1, 79}, {21, 3, 77},
         {24, 1, 76}, {25, 1, 79}, {26, 1, 83}, {27, 2, 82}, {29, 1, 79}, {30, 2, 81}, {32, 1, 77},
         {33, 2, 80}, {35, 1, 77}, {36, 2, 79}, {38, 1, 76}, {39, 1.5, 76}, {40.5, 0.5, 73}, {41, 1, 76},
         {42, 2, 74}, {44, 1, 77}, {45, 2, 74}, {47, 1, 71}},
        Lead::Flute,
        {{1.0, 0.6, 0.55}, {2.0, 0.6, 0.5}},
        BassStyle::Waltz,
        {{0.0, 1, 1.0}, {1.0, 1, 0.6}, {2.0, 1, 0.7}},
    };
}

// "Last Light": a slow ballad in G minor.
Track LastLight() {
    return {
        "track_03", 76.0, 4, 8,
        {{0, 43, {3, 7, 10, 14}}, {4, 36, {3, 7, 10, 14}}, {8, 41, kDom7}, {12, 46, kMaj7},
         {16, 39, kMaj7}, {20, 36, kMin7}, {24, 45, kHalfDim}, {28, 38, kDom7}},
        {{1, 1, 74}, {2, 1, 77}, {3, 1, 81},
         {4, 2, 79}, {6, 1, 75}, {7, 1, 74},
         {8, 1.5, 72}, {9.5, 0.5, 74}, {10, 2, 75},
         {12, 3, 74}, {15, 1, 69},
         {16, 1, 70}, {17, 1, 74}, {18, 2, 79},
         {20, 1.5, 77}, {21.5, 0.5, 75}, {22, 2, 72},
         {24, 1, 72}, {25, 1, 75}, {26, 1.5, 79}, {27.5, 0.5, 77},
         {28, 2, 78}, {30, 1, 72}, {31, 0.9, 69}},
        Lead::ElectricPiano,
        {{0.0, 2.0, 0.6}, {2.5, 1.4, 0.45}},
        BassStyle::Ballad,
        {{0.0, 1, 0.6}, {2.0, 1, 0.6}},
    };
}

const Chord& ChordAt(const Track& t, double beat) {
    const Chord* current = &t.chords.front();
    for (const Chord& c : t.chords)
        if (c.beat <= beat) current = &c;
    return *current;
}

const Chord& ChordAfter(const Track& t, const Chord& c) {
    for (size_t i = 0; i + 1 < t.chords.size(); ++i)
        if (&t.chords[i] == &c) return t.chords[i + 1];
    return t.chords.front();  // the loop comes round
}

double ChordEnd(const Track& t, const Chord& c, double loopBeats) {
    const Chord& next = ChordAfter(t, c);
    return &next == &t.chords.front() ? loopBeats : next.beat;
}

// Close voicing without the root (the bass has it), between G3 and B4.
std::vector<int> Voicing(const Chord& c) {
    std::vector<int> notes;
    for (const int interval : c.intervals) {
        int n = c.root + interval;
        while (n < 55) n += 12;
        while (n > 71) n -= 12;
        notes.push_back(n);
    }
    return notes;
}

// Bass notes of one chord, as (beat, beats, note).
std::vector<Note> BassLine(const Track& t, const Chord& c, double end) {
    const int root = c.root, fifth = c.root + c.intervals[1], third = c.root + c.intervals[0];
    const int next = ChordAfter(t, c).root;
    const int approach = (next > root) ? next - 1 : next + 1;  // a half step into the next root
    std::vector<Note> line;
    switch (t.bass) {
        case BassStyle::Walking:
            for (double b = c.beat; b < end; b += 1.0) {
                const int step = static_cast<int>(b - c.beat);
                const bool last = b + 1.0 >= end;
                const int n = step == 0 ? root : last ? approach : (step % 2 == 1 ? third : fifth);
                line.push_back({b, 0.9, n});
            }
            break;
        case BassStyle::Waltz:
            line.push_back({c.beat, 1.8, root});
            line.push_back({c.beat + 2.0, 0.9, next != root ? approach : fifth});
            break;
        case BassStyle::Ballad:
            line.push_back({c.beat, 1.9, root});
            line.push_back({c.beat + 2.0, 1.4, fifth});
            line.push_back({c.beat + 3.5, 0.45, approach});
            break;
    }
    return line;
}

Signal Swish(Rng& rng, double velocity, double length) {
    Signal s(Samples(length, kRate));
    Biquad band = Biquad::BandPass(3800.0, 0.6, kRate);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = t < 0.015 ? 0.5 - 0.5 * Cos(kPi * t / 0.015) : Exp(-(t - 0.015) / 0.06);
        s[i] = velocity * env * band.Process(rng.Bipolar());
    }
    FadeOut(s, 0.02, kRate);
    return s;
}

// A brushed ride: mostly a wash of high noise, with a few inharmonic partials that differ on
// every tap (a held, fixed set would read as a whine across the loop).
Signal RideTap(Rng& rng, double velocity) {
    std::vector<Mode> partials = {{3120, 0.20, 0.30}, {4230, 0.17, 0.25}, {5370, 0.15, 0.22}, {6810, 0.12, 0.18}, {8050, 0.10, 0.15}};
    partials = Jitter(partials, rng, 0.04, 0.3);
    Signal s(Samples(0.6, kRate));
    AddModes(s, ContactPulse(0.05e-3, kRate), partials, kRate);
    Signal n = NoiseBurst(rng, 0.0005, 0.12, 0.6, kRate);
    Biquad::HighPass(5000.0, 0.7, kRate).Process(n);
    MixInto(s, n, 0, 0.6);
    Scale(s, velocity);
    FadeOut(s, 0.2, kRate);
    return s;
}

Signal Kick(double velocity) {
    Signal s(Samples(0.3, kRate));
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += (52.0 + 40.0 * Exp(-t / 0.02)) / kRate;
        phase -= Floor(phase);
        const double env = (t < 0.003 ? 0.5 - 0.5 * Cos(kPi * t / 0.003) : 1.0) * Exp(-t / 0.12);
        s[i] = velocity * env * SinCycles(phase);
    }
    FadeOut(s, 0.1, kRate);
    return s;
}

Clip Render(const Track& t) {
    Clip clip;
    clip.file = std::string("Music/") + t.stem + ".wav";
    clip.rate = kRate;
    clip.loop = true;
    Rng rng = Rng::ForClip(clip.file);
    const double secondsPerBeat = 60.0 / t.bpm;
    const double loopBeats = static_cast<double>(t.beatsPerBar * t.bars);
    Signal mix(Samples(loopBeats * secondsPerBeat, kRate), 0.0);
    auto seconds = [&](double beats) { return beats * secondsPerBeat; };
    // A player is never exactly on the grid: a few milliseconds late, a little softer or louder.
    // Each draw is its own statement, so the order of the draws never depends on the compiler.
    auto play = [&](const Signal& note, double beat, double gain) {
        const double late = rng.Uniform(0.0, 0.008);
        MixWrapped(mix, note, Samples(beat * secondsPerBeat + late, kRate), gain);
    };
    auto human = [&](double velocity) { return velocity * rng.Uniform(0.88, 1.0); };

    for (const Note& n : t.melody) {
        const double v = human(t.lead == Lead::Flute ? 0.55 : t.lead == Lead::Vibraphone ? 0.7 : 0.6);
        Signal note;
        switch (t.lead) {
            case Lead::Vibraphone: note = Vibraphone(n.midi, v, seconds(n.beats), kRate); break;
            case Lead::Flute: note = Flute(n.midi, v, seconds(n.beats), kRate, rng); break;
            case Lead::ElectricPiano: note = ElectricPiano(n.midi + 12, v, seconds(n.beats), kRate); break;
        }
        play(note, n.beat, 0.32);
    }
    for (int bar = 0; bar < t.bars; ++bar) {
        const double top = static_cast<double>(bar * t.beatsPerBar);
        for (const Hit& h : t.comp) {
            const Chord& c = ChordAt(t, top + h.beat);
            const double v = human(h.velocity);
            for (const int note : Voicing(c)) play(ElectricPiano(note, v, seconds(h.beats), kRate), top + h.beat, 0.16);
        }
        for (const Hit& h : t.ride) {
            const double v = human(h.velocity);
            play(RideTap(rng, v), top + h.beat, 0.035);
        }
        for (int beat = 0; beat < t.beatsPerBar; ++beat) {
            const bool accent = t.beatsPerBar == 3 ? beat == 0 : beat % 2 == 1;
            const double v = human(accent ? 1.0 : 0.6);
            play(Swish(rng, v, 0.25), top + beat, 0.05);
        }
        play(Kick(human(0.8)), top, 0.22);
        if (t.beatsPerBar == 4) play(Kick(human(0.5)), top + 2.0, 0.22);
    }
    for (const Chord& c : t.chords)
        for (const Note& n : BassLine(t, c, ChordEnd(t, c, loopBeats)))
            play(UprightBass(n.midi, human(0.9), seconds(n.beats), kRate), n.beat, 0.45);

    AddLoopReverb(mix, kRate, 0.6, 0.45, 0.22);
    SetPeak(mix, -4.0);
    clip.samples = std::move(mix);
    return clip;
}

}  // namespace

std::vector<ClipList> MusicClipLists() {
    ClipList playlist{"MusicManager", "playlist", {}};
    for (const Track& t : {BlueFelt(), CornerPocketWaltz(), LastLight()}) playlist.clips.push_back(Render(t));
    return {playlist};
}

}  // namespace Korvu::SoundGen
