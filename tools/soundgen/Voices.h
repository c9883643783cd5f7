#pragma once
// Pitched instruments shared by the music loops and the interface jingles, so both sound like one
// game. Each returns one note: `duration` is how long the key is held (seconds); the note then
// rings out in its release and ends at exactly zero.
#include "Dsp.h"

namespace Korvu::SoundGen {

// Electric piano: two-operator FM with a bright attack that mellows, and a short tine ping.
Signal ElectricPiano(double midi, double velocity, double duration, int rate);
// Vibraphone: bar partials at 1, 4 and 10 times the pitch, with the motor's tremolo.
Signal Vibraphone(double midi, double velocity, double duration, int rate);
// Plucked upright bass.
Signal UprightBass(double midi, double velocity, double duration, int rate);
// Soft flute with delayed vibrato and a breath of noise.
Signal Flute(double midi, double velocity, double duration, int rate, Rng& rng);
// Marimba bar: short, woody, for interface blips.
Signal Marimba(double midi, double velocity, int rate);
// Inharmonic FM bell for sparkles.
Signal Bell(double midi, double velocity, double decay, int rate);

}  // namespace Korvu::SoundGen
