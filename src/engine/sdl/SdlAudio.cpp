/*
 * Plays clips through SDL_mixer from samples converted beforehand to the device format and speed.
 * Play takes samples from Convert and a channel from FreeChannel, then calls Start; pitch changes
 * and seeks call Start again on the same channel. Positions are computed from the performance
 * counter, so pausing must go through Hold to keep that clock right. Chunks point into the shared
 * Pcm buffers without copying them, so a buffer must outlive its chunk. Update must run regularly
 * to continue loops begun part-way and to erase finished voices.
 */
#include "engine/sdl/SdlAudio.h"

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Korvu::Engine::Sdl {
namespace {

// Rounds a speed to hundredths, so nearby pitches share one conversion: 1.5 gives 150, 1.004 gives
// 100, and NaN counts as 100. The range is 5 to 2000, so dividing by a key is possible.
int SpeedKey(float pitch) {
    const float p = std::isfinite(pitch) ? std::clamp(pitch, 0.05f, 20.0f) : 1.0f;
    return static_cast<int>(std::lround(p * 100.0f));
}

// The negated test sends NaN to silence too. With SDL_mixer's maximum of 128, a gain of 0.5 gives
// 64, and gains above 1 stay at 128.
int Volume(float gain) {
    if (!(gain > 0.0f)) return 0;
    return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace

SdlMixerAudio::SdlMixerAudio(SdlAudioDevice& device) : m_device(device) {
    m_counterPeriod = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    if (m_device.isOpen()) {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        // The device may have opened with other values than those asked for, and conversions must
        // match what it really uses.
        if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
            m_frequency = frequency;
            m_format = format;
            m_channels = channels;
            // 16-bit stereo gives 16 / 8 * 2 = 4 bytes; offsets and buffer sizes are kept to
            // multiples of this.
            m_bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
        }
        m_allocated = Mix_AllocateChannels(32);
        // Owner 0 marks a free channel.
        m_channelOwner.assign(static_cast<size_t>(m_allocated), 0);
    }
    Audio::SetBackend(this);
}

SdlMixerAudio::~SdlMixerAudio() {
    StopAll();
    // Another backend may have been installed since; that one is left in place.
    if (Audio::backend() == this) Audio::SetBackend(nullptr);
}

void SdlMixerAudio::StopAll() {
    for (auto& [id, v] : m_voices) Release(v);
    m_voices.clear();
}

// Returns the samples for this clip and speed, from the cache when they exist. A failed conversion
// gives null and is not remembered, so the next request tries again.
std::shared_ptr<SdlMixerAudio::Pcm> SdlMixerAudio::Convert(const std::shared_ptr<const AudioClip>& clip, float pitch) {
    // Forget clips that no longer exist before their address can be reused.
    for (auto it = m_cache.begin(); it != m_cache.end();)
        it = it->second.clip.expired() ? m_cache.erase(it) : std::next(it);

    CachedClip& cached = m_cache[clip.get()];
    cached.clip = clip;
    const int key = SpeedKey(pitch);
    if (auto found = cached.bySpeed.find(key); found != cached.bySpeed.end()) return found->second;

    // A faster playback is the same samples taken as recorded at a higher rate.
    const int sourceRate = std::max(1, static_cast<int>(std::lround(static_cast<double>(clip->sampleRate()) * key / 100.0)));
    // The raised source rate does the speeding up: a 44100 Hz clip at key 150 is declared as 66150
    // Hz, and converting that to 44100 Hz leaves two thirds of the frames.
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), sourceRate, m_format,
                                        static_cast<Uint8>(m_channels), m_frequency);
    if (built < 0) {
        Debug::LogWarning("Sound " + clip->name() + " cannot be converted for the device: " + SDL_GetError());
        return nullptr;
    }
    auto pcm = std::make_shared<Pcm>();
    const size_t bytes = clip->samples().size() * sizeof(int16_t);
    // Zero means source and device formats already agree, so the samples are copied as they are.
    if (built == 0) {
        pcm->bytes.resize(bytes);
        if (bytes) std::memcpy(pcm->bytes.data(), clip->samples().data(), bytes);
    } else {
        cvt.len = static_cast<int>(bytes);
        // SDL converts in place, and intermediate steps may need up to len * len_mult bytes;
        // len_cvt later gives the size really used.
        pcm->bytes.resize(bytes * static_cast<size_t>(cvt.len_mult) + 16);
        if (bytes) std::memcpy(pcm->bytes.data(), clip->samples().data(), bytes);
        // Taken after the resize, which may move the buffer.
        cvt.buf = pcm->bytes.data();
        if (SDL_ConvertAudio(&cvt) != 0) {
            Debug::LogWarning("Sound " + clip->name() + " cannot be converted for the device: " + SDL_GetError());
            return nullptr;
        }
        pcm->bytes.resize(static_cast<size_t>(cvt.len_cvt));
    }
    // Cuts an incomplete last frame: with 4-byte frames, 1030 bytes become 1028. A looping chunk
    // would otherwise slip out of step between its channels.
    pcm->bytes.resize(pcm->bytes.size() - pcm->bytes.size() % static_cast<size_t>(m_bytesPerFrame));
    cached.bySpeed[key] = pcm;
    return pcm;
}

// Mix_Playing also reports paused channels, so a held voice counts as alive.
bool SdlMixerAudio::ChannelAlive(const Voice& v) const {
    return v.channel >= 0 && Mix_Playing(v.channel) != 0;
}

// Clears out finished voices first so that their channels can be reused. This erases from
// m_voices; Play calls it while its new voice is still a local outside the map.
int SdlMixerAudio::FreeChannel() {
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        if (!ChannelAlive(it->second)) {
            Release(it->second);
            it = m_voices.erase(it);
        } else {
            ++it;
        }
    }
    for (int c = 0; c < m_allocated; ++c)
        if (m_channelOwner[static_cast<size_t>(c)] == 0 && Mix_Playing(c) == 0) return c;
    if (m_allocated >= kMaxChannels) return -1;
    const int before = m_allocated;
    // Doubles the channels, 32 to 64 and so on up to kMaxChannels. The old count is the index of
    // the first new channel.
    m_allocated = Mix_AllocateChannels(std::min(kMaxChannels, m_allocated * 2));
    m_channelOwner.resize(static_cast<size_t>(m_allocated), 0);
    return m_allocated > before ? before : -1;
}

// Does not touch m_voices, so callers can use it while iterating and erase the entry themselves.
// Afterwards the voice has neither channel nor chunk, and a second call does nothing.
void SdlMixerAudio::Release(Voice& v) {
    if (v.channel >= 0) {
        Mix_HaltChannel(v.channel);
        if (static_cast<size_t>(v.channel) < m_channelOwner.size()) m_channelOwner[static_cast<size_t>(v.channel)] = 0;
    }
    if (v.chunk) Mix_FreeChunk(v.chunk);  // the samples belong to the cache, not to the chunk
    v.chunk = nullptr;
    v.channel = -1;
}

// Needs v.channel and v.pcm set. On false the voice is not playing but may still hold its channel
// or a chunk, so callers Release it.
bool SdlMixerAudio::Start(Voice& v, double clipSeconds) {
    const int channel = v.channel;
    if (v.chunk) {
        Mix_HaltChannel(channel);
        Mix_FreeChunk(v.chunk);
        v.chunk = nullptr;
    }
    const double length = v.clip->length();
    // A looping voice wraps: 7.5 s in a 3 s clip starts at 1.5 s.
    if (v.loop && length > 0.0) clipSeconds = std::fmod(clipSeconds, length);
    const double realSeconds = clipSeconds / (SpeedKey(v.pitch) / 100.0);
    // Whole frames are counted before multiplying, so the offset cannot fall inside a frame. At
    // speed 1.5, 3 clip seconds are 2 device seconds: 88200 frames at 44100 Hz, or 352800 bytes in
    // 16-bit stereo.
    size_t offset = static_cast<size_t>(realSeconds * m_frequency) * static_cast<size_t>(m_bytesPerFrame);
    if (offset >= v.pcm->bytes.size()) return false;  // past the end: nothing left to play
    v.chunk = Mix_QuickLoad_RAW(v.pcm->bytes.data() + offset, static_cast<Uint32>(v.pcm->bytes.size() - offset));
    if (!v.chunk) return false;
    // The mixer repeats just the chunk it is given, so looping here would repeat the tail. The
    // tail plays once, and Update then starts the whole clip.
    v.tailBeforeLoop = v.loop && offset > 0;
    Mix_Volume(channel, Volume(v.gain));
    if (Mix_PlayChannel(channel, v.chunk, v.loop && !v.tailBeforeLoop ? -1 : 0) < 0) return false;
    // Starting a channel clears its pause, so a held voice has to be paused again.
    if (v.paused || v.suspended) Mix_Pause(channel);
    v.chunkStart = clipSeconds;
    v.startedAt = SDL_GetPerformanceCounter();
    // Equal to startedAt, so a held voice reports exactly chunkStart until it resumes.
    v.pausedAt = v.startedAt;
    v.pausedTotal = 0;
    return true;
}

VoiceId SdlMixerAudio::Play(const PlayRequest& request) {
    if (!m_device.isOpen() || !request.clip || request.clip->frames() <= 0) return 0;
    Voice v;
    v.clip = request.clip;
    v.pitch = request.pitch;
    v.gain = request.gain;
    v.loop = request.loop;
    // A sound requested while the game is suspended starts held and waits for the others to
    // resume.
    v.suspended = m_suspended;
    v.pcm = Convert(request.clip, request.pitch);
    if (!v.pcm) return 0;
    v.channel = FreeChannel();
    if (v.channel < 0) return 0;  // every channel busy: the sound is dropped
    if (!Start(v, std::max(0.0f, request.startTime))) {
        Release(v);
        return 0;
    }
    // Ids begin at 1, which leaves 0 for "no voice" and for unowned channels.
    const VoiceId id = ++m_next;
    m_channelOwner[static_cast<size_t>(v.channel)] = id;
    m_voices.emplace(id, std::move(v));
    return id;
}

void SdlMixerAudio::Stop(VoiceId voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    Release(it->second);
    m_voices.erase(it);
}

// Reads the old flags to see whether the combined state changes, so callers set `paused` or
// `suspended` after this call. A hold from tick 1000 to 1600 adds 600 to pausedTotal.
void SdlMixerAudio::Hold(Voice& v, bool held) {
    const bool wasHeld = v.paused || v.suspended;
    if (held == wasHeld) return;
    const uint64_t now = SDL_GetPerformanceCounter();
    if (held) {
        Mix_Pause(v.channel);
        v.pausedAt = now;
    } else {
        Mix_Resume(v.channel);
        v.pausedTotal += now - v.pausedAt;
    }
}

void SdlMixerAudio::SetPaused(VoiceId voice, bool paused) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end() || it->second.paused == paused) return;
    Voice& v = it->second;
    const bool held = paused || v.suspended;
    Hold(v, held);
    v.paused = paused;
}

void SdlMixerAudio::SetSuspended(bool suspended) {
    if (suspended == m_suspended) return;
    m_suspended = suspended;
    for (auto& [id, v] : m_voices) {
        // A voice the game paused stays held when the suspension ends, and its clock stays
        // stopped.
        Hold(v, suspended || v.paused);
        v.suspended = suspended;
    }
}

void SdlMixerAudio::SetGain(VoiceId voice, float gain) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    // Kept as well as applied, because Start sets the channel volume again from it.
    it->second.gain = gain;
    Mix_Volume(it->second.channel, Volume(gain));
}

void SdlMixerAudio::SetPitch(VoiceId voice, float pitch) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    Voice& v = it->second;
    if (SpeedKey(pitch) == SpeedKey(v.pitch)) {
        v.pitch = pitch;
        return;
    }
    // Read before v.pitch changes, since the time elapsed so far ran at the old speed.
    const double at = PositionOf(v);
    auto pcm = Convert(v.clip, pitch);
    if (!pcm) return;
    v.pitch = pitch;
    // The cache still owns the old samples, so the current chunk stays valid until Start halts and
    // frees it.
    v.pcm = std::move(pcm);
    if (!Start(v, at)) {
        Release(v);
        m_voices.erase(it);
    }
}

void SdlMixerAudio::Seek(VoiceId voice, float seconds) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    // Seeking a voice that does not loop to its end or beyond ends it.
    if (!Start(it->second, std::max(0.0f, seconds))) {
        Release(it->second);
        m_voices.erase(it);
    }
}

bool SdlMixerAudio::IsPlaying(VoiceId voice) const {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return false;
    const Voice& v = it->second;
    return ChannelAlive(v) || (v.tailBeforeLoop && v.chunk);  // a tail about to loop counts as playing
}

// Scales the unpaused real time by the speed: 2 real seconds at 1.5 from chunkStart 1.0 give 4.0,
// which in a looping 3 s clip is 1.0. Without looping the result stops at the clip's length.
double SdlMixerAudio::PositionOf(const Voice& v) const {
    const uint64_t now = (v.paused || v.suspended) ? v.pausedAt : SDL_GetPerformanceCounter();
    const double real = static_cast<double>(now - v.startedAt - v.pausedTotal) * m_counterPeriod;
    double at = v.chunkStart + real * (SpeedKey(v.pitch) / 100.0);
    const double length = v.clip->length();
    if (v.loop && length > 0.0) at = std::fmod(at, length);
    return std::min(at, length);
}

float SdlMixerAudio::Position(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? 0.0f : static_cast<float>(PositionOf(it->second));
}

int SdlMixerAudio::ChannelOf(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? -1 : it->second.channel;
}

void SdlMixerAudio::Update() {
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        Voice& v = it->second;
        if (v.tailBeforeLoop && !ChannelAlive(v)) {
            // Offset 0 clears tailBeforeLoop, so from here the mixer repeats the whole clip. If
            // the start fails, the check below removes the voice.
            if (Start(v, 0.0)) {
                ++it;
                continue;
            }
        }
        if (!ChannelAlive(v)) {
            Release(v);
            it = m_voices.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Korvu::Engine::Sdl
