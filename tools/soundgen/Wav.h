#pragma once
// Mono 16-bit PCM WAV encoding.
#include <cstdint>
#include <vector>

#include "Dsp.h"

namespace Korvu::SoundGen {

// Samples are full scale at +-1; they are rounded to the nearest step and limited to +-32767.
std::vector<uint8_t> EncodeWav(const Signal& samples, int rate);

}  // namespace Korvu::SoundGen
