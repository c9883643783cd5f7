#pragma once
// The engine's audio backend on SDL2_mixer: every voice (a source's clip or one of its one-shots)
// gets a mixer channel of its own; the gain of the request (source volume times the mixer
// groups' gain from their dB parameters) becomes the channel volume. Clips are converted once to
// the device format, and once more for each playback speed in use.
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace Korvu::Engine::Sdl {

class SdlAudioDevice;

class SdlMixerAudio : public AudioBackend {
public:
    static constexpr int kMaxChannels = 256;

    // Installs itself as the engine's audio backend. With a closed device nothing plays: Play
    // returns no voice and sources report that they are not playing.
    explicit SdlMixerAudio(SdlAudioDevice& device);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    // Once per frame: continues looping voices that were started part-way and forgets voices
    // whose channel finished.
    void Update();
    void StopAll();
    // Holds every voice while the game is in the background and lets them go on afterwards;
    // voices the game paused itself stay paused.
    void SetSuspended(bool suspended);
    bool suspended() const { return m_suspended; }
    int activeVoices() const { return static_cast<int>(m_voices.size()); }
    // The mixer channel of a voice; -1 when it has none.
    int ChannelOf(VoiceId voice) const;

    VoiceId Play(const PlayRequest& request) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void Seek(VoiceId voice, float seconds) override;
    bool IsPlaying(VoiceId voice) const override;
    float Position(VoiceId voice) const override;

private:
    struct Pcm {  // a clip in the device format at one playback speed
        std::vector<uint8_t> bytes;
    };
    struct CachedClip {
        std::weak_ptr<const AudioClip> clip;
        std::map<int, std::shared_ptr<Pcm>> bySpeed;  // key: speed in hundredths
    };
    struct Voice {
        int channel = -1;
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<Pcm> pcm;
        Mix_Chunk* chunk = nullptr;
        float pitch = 1.0f;
        float gain = 1.0f;
        bool loop = false;
        bool tailBeforeLoop = false;  // playing from an offset; the whole clip loops after it
        bool paused = false;     // by the game
        bool suspended = false;  // held while the game is in the background
        double chunkStart = 0.0;      // clip seconds where the current chunk begins
        uint64_t startedAt = 0;       // performance counter when the chunk started
        uint64_t pausedAt = 0;
        uint64_t pausedTotal = 0;     // counter ticks spent paused since the chunk started
    };

    std::shared_ptr<Pcm> Convert(const std::shared_ptr<const AudioClip>& clip, float pitch);
    int FreeChannel();
    // (Re)starts `v` at `clipSeconds` on its channel.
    bool Start(Voice& v, double clipSeconds);
    void Release(Voice& v);
    double PositionOf(const Voice& v) const;
    bool ChannelAlive(const Voice& v) const;
    void Hold(Voice& v, bool held);  // pauses or resumes the channel and the position clock

    SdlAudioDevice& m_device;
    int m_frequency = 44100;
    int m_bytesPerFrame = 4;
    uint16_t m_format = 0;
    int m_channels = 2;
    int m_allocated = 0;
    std::vector<VoiceId> m_channelOwner;
    std::unordered_map<VoiceId, Voice> m_voices;
    std::unordered_map<const AudioClip*, CachedClip> m_cache;
    VoiceId m_next = 0;
    bool m_suspended = false;
    double m_counterPeriod = 0.0;
};

}  // namespace Korvu::Engine::Sdl
