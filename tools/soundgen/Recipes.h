#pragma once
// The recipes behind each group of clips. `hardness` runs from 0 (the softest touch a list
// holds) to 1 (the hardest); a recipe returns its sound at an arbitrary level, and the list
// builders set the levels.
#include <string>
#include <vector>

#include "Dsp.h"
#include "SoundSet.h"

namespace Korvu::SoundGen {

// Ball sounds (BallSounds.cpp).
Signal BallClick(double hardness, Rng& rng);
Signal CushionThud(double hardness, Rng& rng);
Signal BoardKnock(double hardness, Rng& rng);
Signal ClothDrop(double hardness, Rng& rng);
Signal PocketDrop(double hardness, Rng& rng);
Signal CueStrike(double hardness, Rng& rng);
std::vector<ClipList> BallClipLists();

// Rack shuffle and chalk (GameSounds.cpp).
std::vector<ClipList> GameClipLists();

// Interface and event sounds (InterfaceSounds.cpp).
std::vector<ClipList> InterfaceClipLists();

// Music loops (Music.cpp).
std::vector<ClipList> MusicClipLists();

// Shared helpers (SoundSet.cpp).
inline double Lerp(double a, double b, double t) { return a + (b - a) * t; }
// Geometric interpolation, for times and frequencies.
inline double Glerp(double a, double b, double t) { return a * Pow(b / a, t); }
std::vector<Mode> Jitter(std::vector<Mode> modes, Rng& rng, double freqSpread, double gainSpread);
// Scales the clip so that its loudest 10 ms sit at `levelDb` (RMS, dB full scale).
void SetLevel(Signal& s, int rate, double levelDb);
// Scales the clip so that its peak sits at `peakDb`.
void SetPeak(Signal& s, double peakDb);
// Lowers a whole list together (keeping its grading) until no clip peaks above `ceilingDb`.
void LimitList(ClipList& list, double ceilingDb);
std::string NumberedFile(const std::string& folder, const std::string& stem, int index);

}  // namespace Korvu::SoundGen
