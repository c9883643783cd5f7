#pragma once
// Sound clips: 16-bit PCM WAV files read from the assets (the parser is ours; nothing else reads
// the files), kept in memory for the backend to play.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Korvu::Engine {

class AudioClip {
public:
    // Interleaved 16-bit samples; `frames` samples per channel.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

    const std::string& name() const { return m_name; }  // the resource path it was loaded by
    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    int64_t frames() const { return m_frames; }
    float length() const;  // seconds
    const std::vector<int16_t>& samples() const { return m_samples; }

    // A clip of silence (tests, placeholders).
    static std::shared_ptr<AudioClip> Silence(std::string name, float seconds, int sampleRate = 22050);

private:
    std::string m_name;
    int m_sampleRate;
    int m_channels;
    int64_t m_frames;
    std::vector<int16_t> m_samples;
};

struct WavParseResult {
    std::shared_ptr<AudioClip> clip;
    std::string error;  // what is wrong, without the file name
};

// RIFF/WAVE with a PCM (or PCM-extensible) fmt chunk of 16-bit samples, 1..8 channels. Unknown
// chunks are skipped; a chunk that runs past the end of the data is an error (truncated file).
WavParseResult ParseWav(const uint8_t* data, size_t size, std::string name);

// Clips by resource path ("Audio/click" or "Audio/click.wav", relative to the assets folder),
// each loaded once.
class AudioClips {
public:
    // Null, with an error line naming the path and the reason, for a missing or invalid file.
    static std::shared_ptr<AudioClip> Load(std::string_view path);
    // As Load, with the message returned instead of logged.
    static std::shared_ptr<AudioClip> Load(std::string_view path, std::string& error);
    // Makes a clip made in code available under `path`.
    static void Register(const std::string& path, std::shared_ptr<AudioClip> clip);
    static void Clear();
};

}  // namespace Korvu::Engine
