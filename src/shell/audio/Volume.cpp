/*
 * Converts with a natural logarithm, so volume 0.1 gives about -46 dB.
 */
#include "shell/audio/Volume.h"

#include <cmath>

namespace Korvu::Audio {

float VolumeToDecibels(float volume) {
    if (!(volume > 0.0f)) return SILENT_DB;
    return 20.0f * std::log(volume);
}

}  // namespace Korvu::Audio
