#pragma once
// Audio backend with no sound device: records every sound started and advances voices by the
// frame time, so a clip ends (and its source stops playing) after as many 1/60 s frames as the
// clip lasts.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/audio/AudioBackend.h"

namespace Korvu::Engine {

struct PlayedSound {
    std::string clip;    // the clip's resource path
    std::string source;  // the source object's name
    ObjectRef<GameObject> sourceObject;  // null once that object is destroyed
    float volume = 1.0f;  // source volume times the one-shot scale
    float gain = 1.0f;    // what is heard: volume, mixer gain and mute applied
    int frame = 0;        // Time::frameCount() when it started
    bool oneShot = false;
    bool loop = false;
};

class HeadlessAudio : public AudioBackend {
public:
    // Installs itself as the audio backend and advances its voices at the end of every frame;
    // the destructor undoes both.
    HeadlessAudio();
    ~HeadlessAudio() override;
    HeadlessAudio(const HeadlessAudio&) = delete;
    HeadlessAudio& operator=(const HeadlessAudio&) = delete;

    const std::vector<PlayedSound>& played() const { return m_played; }
    void ClearPlayed() { m_played.clear(); }
    int PlayCount(const std::string& clip) const;
    int activeVoices() const { return static_cast<int>(m_voices.size()); }
    float CurrentGain(VoiceId voice) const;
    const glm::vec3& listenerPosition() const { return m_listener; }

    // Moves every unpaused voice on by `seconds` times its pitch; ends voices that ran out.
    void Advance(float seconds);

    VoiceId Play(const PlayRequest& request) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void Seek(VoiceId voice, float seconds) override;
    bool IsPlaying(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    void SetListenerPosition(const glm::vec3& position) override { m_listener = position; }

private:
    struct Voice {
        double position = 0.0;
        double length = 0.0;
        float gain = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
    };
    std::map<VoiceId, Voice> m_voices;
    std::vector<PlayedSound> m_played;
    VoiceId m_next = 0;
    glm::vec3 m_listener{0.0f};
    int m_hook = -1;
};

}  // namespace Korvu::Engine
