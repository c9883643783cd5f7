/*
 * Drives backend voices for a source, which has one restartable main voice and a list of
 * overlapping one-shots, and reports the listener's position. Setters push their changes to live
 * voices at once. LateUpdate drops finished voices and sends the gains again, which is how a
 * change in a mixer group reaches sounds already playing. Without a backend nothing starts and
 * queries report silence.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace Korvu::Engine {

AudioSource::~AudioSource() { Stop(); }

void AudioSource::setVolume(float v) {
    m_volume = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    PushGains();
}

void AudioSource::setPitch(float p) {
    m_pitch = std::isnan(p) ? 1.0f : p;
    if (AudioBackend* b = Audio::backend()) {
        if (m_main) b->SetPitch(m_main, m_pitch);
        for (const auto& v : m_oneShots) b->SetPitch(v.id, m_pitch);
    }
}

void AudioSource::setMute(bool m) {
    m_mute = m;
    PushGains();
}

float AudioSource::effectiveGain() const {
    if (m_mute) return 0.0f;
    return m_volume * (m_group ? m_group->gain() : 1.0f);
}

// Forgets voices the backend has finished with. A paused main voice survives, since IsPlaying
// stays true while paused.
void AudioSource::Prune() {
    AudioBackend* b = Audio::backend();
    if (!b) {
        m_main = 0;
        m_oneShots.clear();
        return;
    }
    if (m_main && !b->IsPlaying(m_main)) {
        m_main = 0;
        m_paused = false;
    }
    std::erase_if(m_oneShots, [b](const Voice& v) { return !b->IsPlaying(v.id); });
}

void AudioSource::PushGains() {
    AudioBackend* b = Audio::backend();
    if (!b) return;
    float g = effectiveGain();
    if (m_main) b->SetGain(m_main, g);
    // Each one-shot keeps its own scale so that later volume, mute or group changes preserve it: a
    // source gain of 0.5 with scale 0.4 sends 0.2.
    for (const auto& v : m_oneShots) b->SetGain(v.id, g * v.scale);
}

// Restarts the main voice from the beginning of the clip and leaves one-shots running. The old
// voice is stopped even when there is no clip to play next.
void AudioSource::Play() {
    AudioBackend* b = Audio::backend();
    if (m_main && b) b->Stop(m_main);
    m_main = 0;
    m_paused = false;
    if (!b || !m_clip) return;
    PlayRequest r;
    r.clip = m_clip;
    r.volume = m_volume;
    r.gain = effectiveGain();
    r.pitch = m_pitch;
    r.loop = m_loop;
    r.source = this;
    if (gameObject()) {
        r.sourceName = gameObject()->name();
        r.sourceObject = gameObject();
    }
    m_main = b->Play(r);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    AudioBackend* b = Audio::backend();
    if (!b || !clip) return;
    // Clears ended one-shots first, so many calls between two frames do not pile up dead ids.
    Prune();
    float scale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    PlayRequest r;
    r.clip = clip;
    r.volume = m_volume * scale;
    r.gain = effectiveGain() * scale;
    r.pitch = m_pitch;
    r.oneShot = true;
    r.source = this;
    if (gameObject()) {
        r.sourceName = gameObject()->name();
        r.sourceObject = gameObject();
    }
    // An id of 0 means no voice was started, so there is nothing to track.
    if (VoiceId id = b->Play(r)) m_oneShots.push_back({id, scale});
}

void AudioSource::Stop() {
    if (AudioBackend* b = Audio::backend()) {
        if (m_main) b->Stop(m_main);
        for (const auto& v : m_oneShots) b->Stop(v.id);
    }
    m_main = 0;
    m_oneShots.clear();
    m_paused = false;
}

// Acts on the main voice only; one-shots play on, so isPlaying() can still be true afterwards.
void AudioSource::Pause() {
    AudioBackend* b = Audio::backend();
    if (!b || !m_main || m_paused) return;
    b->SetPaused(m_main, true);
    m_paused = true;
}

void AudioSource::UnPause() {
    AudioBackend* b = Audio::backend();
    if (!b || !m_main || !m_paused) return;
    b->SetPaused(m_main, false);
    m_paused = false;
}

bool AudioSource::isPlaying() const {
    AudioBackend* b = Audio::backend();
    if (!b) return false;
    if (m_main && !m_paused && b->IsPlaying(m_main)) return true;
    return std::any_of(m_oneShots.begin(), m_oneShots.end(), [b](const Voice& v) { return b->IsPlaying(v.id); });
}

// Reads the main voice alone and gives 0 once it has ended; while paused it still returns the held
// position.
float AudioSource::time() const {
    AudioBackend* b = Audio::backend();
    if (!b || !m_main || !b->IsPlaying(m_main)) return 0.0f;
    return b->Position(m_main);
}

void AudioSource::setTime(float seconds) {
    AudioBackend* b = Audio::backend();
    if (b && m_main) b->Seek(m_main, std::max(0.0f, seconds));
}

void AudioSource::OnEnable() {
    // Runs on every enable, not just the first. As OnDisable stops all voices, re-enabling starts
    // the clip over.
    if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
    Prune();
    PushGains();
}

AudioListener* AudioListener::main() {
    // The first usable listener in all() wins.
    for (AudioListener* l : all())
        if (l->gameObject() && l->isActiveAndEnabled() && !l->isDestroyPending()) return l;
    return nullptr;
}

void AudioListener::LateUpdate() {
    // Only the main listener reports, otherwise several would overwrite each other's position
    // every frame.
    if (AudioListener::main() != this) return;
    if (AudioBackend* b = Audio::backend()) b->SetListenerPosition(transform().position());
}

}  // namespace Korvu::Engine
