/*
 * Turns 16-bit PCM WAV bytes into clips held in memory, and keeps loaded clips in one process-wide
 * map keyed by resource path. Load looks in that map first, then finds the file through
 * Application, reads it whole, hands the bytes to ParseWav and stores the clip on success. A
 * failure at any stage comes back as a null clip plus a message. ParseWav reports only what is
 * wrong with the data, and Load adds the path and file to it.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include <fmt/format.h>

#include "engine/Application.h"
#include "engine/InputFile.h"
#include "engine/Log.h"

namespace Korvu::Engine {

// A rate or channel count below 1 becomes 1, so the divisions here and in length() never divide by
// zero. The frame count is set in the body because m_frames is declared before m_samples and is
// therefore initialised first. Integer division leaves a trailing partial frame uncounted: 7
// samples in 2 channels give 3 frames.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : m_name(std::move(name)),
      m_sampleRate(sampleRate > 0 ? sampleRate : 1),
      m_channels(channels > 0 ? channels : 1),
      m_samples(std::move(samples)) {
    m_frames = static_cast<int64_t>(m_samples.size()) / m_channels;
}

float AudioClip::length() const { return static_cast<float>(static_cast<double>(m_frames) / m_sampleRate); }

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, float seconds, int sampleRate) {
    // Adding 0.5 rounds to the nearest frame: 0.25 s at 22050 Hz is 5512.5, which becomes 5513.
    // Zero, negative or NaN seconds give an empty clip.
    size_t n = seconds > 0.0f ? static_cast<size_t>(static_cast<double>(seconds) * sampleRate + 0.5) : 0;
    return std::make_shared<AudioClip>(std::move(name), sampleRate, 1, std::vector<int16_t>(n, 0));
}

namespace {

// The top byte is widened before the shift because, as an int, a value of 128 or more would be
// shifted into the sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

WavParseResult ParseWav(const uint8_t* data, size_t size, std::string name) {
    WavParseResult r;
    if (size < 12) {
        r.error = fmt::format("{} bytes is too short for a WAV header", size);
        return r;
    }
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        r.error = "not a RIFF/WAVE file";
        return r;
    }
    bool haveFmt = false;
    int channels = 0, rate = 0, bits = 0;
    size_t pos = 12;
    // Walks the chunks, each an 8-byte header (four-character id, little-endian size) followed by
    // its body. The loop condition also guarantees that size - body below cannot wrap around.
    while (pos + 8 <= size) {
        const uint8_t* chunk = data + pos;
        uint32_t chunkSize = U32(chunk + 4);
        size_t body = pos + 8;
        // Compared by subtraction, so a huge claimed size cannot overflow a sum and slip past the
        // check.
        if (chunkSize > size - body) {
            r.error = fmt::format("chunk \"{}\" claims {} bytes but only {} remain (truncated file)",
                                  std::string(reinterpret_cast<const char*>(chunk), 4), chunkSize, size - body);
            return r;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16) {
                r.error = fmt::format("fmt chunk of {} bytes is too short", chunkSize);
                return r;
            }
            const uint8_t* f = data + body;
            uint16_t format = U16(f);
            channels = U16(f + 2);
            rate = static_cast<int>(U32(f + 4));
            uint16_t blockAlign = U16(f + 12);
            bits = U16(f + 14);
            // The sub-format starts 24 bytes into the chunk and its first two bytes hold the
            // format code. An extensible chunk shorter than 40 bytes keeps 0xFFFE and is refused
            // as not PCM.
            if (format == 0xFFFE && chunkSize >= 40) format = U16(f + 24);  // extensible: sub-format GUID
            if (format != 1) {
                r.error = fmt::format("format {} is not PCM", format);
                return r;
            }
            if (bits != 16) {
                r.error = fmt::format("{}-bit samples; only 16-bit PCM is supported", bits);
                return r;
            }
            if (channels < 1 || channels > 8) {
                r.error = fmt::format("{} channels is not supported", channels);
                return r;
            }
            if (rate < 1000 || rate > 384000) {
                r.error = fmt::format("sample rate {} is out of range", rate);
                return r;
            }
            // Bytes per frame must agree with the channel count, for example 4 for stereo; the
            // data chunk is split on that basis.
            if (blockAlign != channels * 2) {
                r.error = fmt::format("block align {} does not match {} channels of 16 bits", blockAlign, channels);
                return r;
            }
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFmt) {
                r.error = "data chunk before the fmt chunk";
                return r;
            }
            size_t frameBytes = static_cast<size_t>(channels) * 2;
            // Six bytes of stereo data are refused, since 6 % 4 leaves 2. An empty data chunk
            // passes and yields a clip of zero frames.
            if (chunkSize % frameBytes != 0) {
                r.error = fmt::format("data chunk of {} bytes is not a whole number of {}-byte frames", chunkSize,
                                      frameBytes);
                return r;
            }
            std::vector<int16_t> samples(chunkSize / 2);
            const uint8_t* s = data + body;
            // Assembled byte by byte, so the result does not depend on the host's byte order or on
            // alignment: FF FF becomes 65535 and then -1.
            for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(U16(s + 2 * i));
            r.clip = std::make_shared<AudioClip>(std::move(name), rate, channels, std::move(samples));
            return r;
        }
        // A 5-byte body starting at 44 puts the next header at 50, not 49; without the pad byte
        // every later id would be misread.
        pos = body + chunkSize + (chunkSize & 1u);  // chunks are padded to even sizes
    }
    r.error = haveFmt ? "no data chunk" : "no fmt chunk";
    return r;
}

namespace {

std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> s_cache;
    return s_cache;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClips::Load(std::string_view path, std::string& error) {
    error.clear();
    // Matched on the path exactly as passed, before any file access, so a registered clip takes
    // precedence over a file with the same path.
    if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    std::string file = Application::AssetFile(std::string(path));
    if (file.empty() && !path.ends_with(".wav")) file = Application::AssetFile(std::string(path) + ".wav");
    if (file.empty()) {
        error = fmt::format("audio clip \"{}\": no such file under {}", path, Application::assetsPath());
        return nullptr;
    }
    InputFileResult read = ReadInputFile(file, MAX_ASSET_FILE_BYTES);
    if (!read.bytes) {
        error = fmt::format("audio clip \"{}\": {} {}", path, file, read.problem);
        return nullptr;
    }
    const std::string& bytes = *read.bytes;
    WavParseResult parsed = ParseWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), std::string(path));
    if (!parsed.clip) {
        error = fmt::format("audio clip \"{}\" ({}): {}", path, file, parsed.error);
        return nullptr;
    }
    // Only successes are stored, so a failed path is tried again on the next call.
    Cache()[std::string(path)] = parsed.clip;
    return parsed.clip;
}

std::shared_ptr<AudioClip> AudioClips::Load(std::string_view path) {
    std::string error;
    auto clip = Load(path, error);
    if (!clip) Debug::LogError(error);
    return clip;
}

// Replaces an entry already under this path; whoever holds the earlier clip keeps it alive through
// their own pointer.
void AudioClips::Register(const std::string& path, std::shared_ptr<AudioClip> clip) { Cache()[path] = std::move(clip); }

void AudioClips::Clear() { Cache().clear(); }

}  // namespace Korvu::Engine
