/*
 * Simulates playback in memory so that sounds last as long as they would on a device. Play logs
 * each request in a list and opens a voice in a map, and an end-of-frame hook moves the voices on
 * and erases those that ran out. The log keeps the values of the start, while later gain, pitch,
 * pause and seek calls change only the voice. An ended voice is gone from the map, so calls with
 * its id do nothing or return 0 or false.
 */
#include "engine/headless/HeadlessAudio.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"

namespace Korvu::Engine {

HeadlessAudio::HeadlessAudio() {
    Audio::SetBackend(this);
    // The hook captures `this`, so the destructor must remove it. Unscaled time keeps sounds
    // running at their own speed when game time is slowed.
    m_hook = Engine::AddPhaseHook(FramePhase::EndOfFrame, [this] { Advance(Time::unscaledDeltaTime()); });
}

HeadlessAudio::~HeadlessAudio() {
    Engine::RemovePhaseHook(m_hook);
    // Another backend may have been installed since; it must stay.
    if (Audio::backend() == this) Audio::SetBackend(nullptr);
}

int HeadlessAudio::PlayCount(const std::string& clip) const {
    int n = 0;
    for (const auto& p : m_played) n += p.clip == clip ? 1 : 0;
    return n;
}

float HeadlessAudio::CurrentGain(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? 0.0f : it->second.gain;
}

void HeadlessAudio::Advance(float seconds) {
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        Voice& v = it->second;
        if (!v.paused) v.position += static_cast<double>(seconds) * v.pitch;
        if (v.length <= 0.0 || v.position >= v.length) {
            if (v.loop && v.length > 0.0) {
                // Keeps the overshoot: a 1 s loop at 1.25 s goes on from 0.25 s. Zero-length clips
                // never get here, as fmod by zero gives NaN.
                v.position = std::fmod(v.position, v.length);
            } else {
                it = m_voices.erase(it);
                continue;
            }
        }
        ++it;
    }
}

VoiceId HeadlessAudio::Play(const PlayRequest& request) {
    if (!request.clip) return 0;
    PlayedSound rec;
    rec.clip = request.clip->name();
    rec.source = request.sourceName;
    rec.sourceObject = request.sourceObject;
    rec.volume = request.volume;
    rec.gain = request.gain;
    rec.frame = Time::frameCount();
    rec.oneShot = request.oneShot;
    rec.loop = request.loop;
    m_played.push_back(rec);

    Voice v;
    v.length = static_cast<double>(request.clip->frames()) / request.clip->sampleRate();
    v.position = request.startTime;
    v.gain = request.gain;
    v.pitch = request.pitch;
    // One-shots never loop, though the record keeps the flag as requested.
    v.loop = request.loop && !request.oneShot;
    // Ids start at 1, leaving 0 to mean that nothing was started.
    VoiceId id = ++m_next;
    m_voices[id] = v;
    return id;
}

void HeadlessAudio::Stop(VoiceId voice) { m_voices.erase(voice); }

void HeadlessAudio::SetPaused(VoiceId voice, bool paused) {
    if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.paused = paused;
}

void HeadlessAudio::SetGain(VoiceId voice, float gain) {
    if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.gain = gain;
}

void HeadlessAudio::SetPitch(VoiceId voice, float pitch) {
    if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.pitch = pitch;
}

void HeadlessAudio::Seek(VoiceId voice, float seconds) {
    if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.position = seconds;
}

bool HeadlessAudio::IsPlaying(VoiceId voice) const { return m_voices.contains(voice); }

float HeadlessAudio::Position(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? 0.0f : static_cast<float>(it->second.position);
}

}  // namespace Korvu::Engine
