#pragma once
// What plays the sounds. The sdl backend mixes them through the sound device; HeadlessAudio
// records them and advances their positions with the frames. Without a backend nothing plays and
// sources report that they are not playing.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace Korvu::Engine {

class AudioClip;
class AudioSource;
class GameObject;

using VoiceId = uint64_t;  // 0: no voice

struct PlayRequest {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // the source's volume times the one-shot scale
    float gain = 1.0f;    // volume times the mixer groups' gain, 0 when muted: what is heard
    float pitch = 1.0f;   // playback speed
    bool loop = false;
    bool oneShot = false;
    float startTime = 0.0f;  // seconds into the clip
    const AudioSource* source = nullptr;  // identity only; may be destroyed while the voice plays
    std::string sourceName;               // the source's object name
    GameObject* sourceObject = nullptr;   // the source's object (may be gone later)
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual VoiceId Play(const PlayRequest& request) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void Seek(VoiceId voice, float seconds) = 0;
    // False once the voice ended (a clip without loop ran out) or was stopped; true while paused.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual float Position(VoiceId voice) const = 0;  // seconds into the clip
    virtual void SetListenerPosition(const glm::vec3& /*position*/) {}
};

class Audio {
public:
    static AudioBackend* backend() { return s_backend; }
    static void SetBackend(AudioBackend* backend) { s_backend = backend; }

private:
    static inline AudioBackend* s_backend = nullptr;
};

}  // namespace Korvu::Engine
