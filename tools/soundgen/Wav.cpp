/*
 * Builds a complete WAV file in memory: a 44-byte header, then the samples as 16-bit little-endian
 * values. EncodeWav sizes the buffer first and Writer fills it strictly in order, so the order of
 * the calls is the file layout.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>

namespace Korvu::SoundGen {
namespace {

// Little-endian writer over a buffer sized up front.
struct Writer {
    std::vector<uint8_t>& out;
    size_t at = 0;
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(v >> (8 * i));
    }
    void U16(uint16_t v) {
        out[at++] = static_cast<uint8_t>(v);
        out[at++] = static_cast<uint8_t>(v >> 8);
    }
    void Tag(const char (&tag)[5]) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(tag[i]);
    }
};

}  // namespace

std::vector<uint8_t> EncodeWav(const Signal& samples, int rate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> bytes(44 + static_cast<size_t>(dataBytes));
    Writer w{bytes};
    w.Tag("RIFF");
    // The RIFF size leaves out the first tag and the size field itself: 44 + dataBytes - 8.
    w.U32(36 + dataBytes);
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.U32(16);
    w.U16(1);  // PCM
    w.U16(1);  // mono
    w.U32(static_cast<uint32_t>(rate));
    w.U32(static_cast<uint32_t>(rate) * 2);  // bytes per second
    w.U16(2);                                // block align
    w.U16(16);                               // bits per sample
    w.Tag("data");
    w.U32(dataBytes);
    for (const double x : samples) {
        const double scaled = std::clamp(x * 32767.0, -32767.0, 32767.0);
        // The signed value keeps its two's complement bits, so -1 is stored as the bytes FF FF.
        w.U16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(scaled))));
    }
    return bytes;
}

}  // namespace Korvu::SoundGen
