#pragma once
// Player volume (0..1) to a mixer attenuation in decibels.
namespace Korvu::Audio {

// Below this volume the music and interface sources are muted.
inline constexpr float MUTE_VOLUME = 0.005f;
// What the mixers treat as silence.
inline constexpr float SILENT_DB = -80.0f;

// 20 * ln(volume): 1 gives 0 dB, 0.5 about -13.9 dB. Volume 0 (and anything not above it, NaN
// included) is silence rather than minus infinity.
float VolumeToDecibels(float volume);

}  // namespace Korvu::Audio
