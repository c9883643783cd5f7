#pragma once
// A sound player on an object, and the listener the sounds are heard from.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/render/InstanceList.h"

namespace Korvu::Engine {

// Play() plays `clip` from the start, replacing what Play() started before; PlayOneShot() plays
// any clip over whatever is playing. Stop() ends both; disabling or destroying the source stops it.
// isPlaying() is true while either kind plays (a paused clip counts as not playing); time() is the
// position of the Play() clip, 0 when there is none.
class AudioSource : public Behaviour, public InstanceList<AudioSource> {
public:
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
    void setClip(std::shared_ptr<AudioClip> clip) { m_clip = std::move(clip); }
    float volume() const { return m_volume; }
    void setVolume(float v);  // clamped to 0..1
    float pitch() const { return m_pitch; }
    void setPitch(float p);
    bool loop() const { return m_loop; }
    void setLoop(bool l) { m_loop = l; }
    bool mute() const { return m_mute; }
    void setMute(bool m);
    bool playOnAwake() const { return m_playOnAwake; }
    void setPlayOnAwake(bool p) { m_playOnAwake = p; }
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return m_group; }
    void setOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> g) { m_group = std::move(g); }

    void Play();
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    bool isPlaying() const;
    bool isPaused() const { return m_paused; }
    float time() const;
    void setTime(float seconds);

    // Volume times the mixer gain, 0 when muted: what a voice at volume scale 1 sounds at.
    float effectiveGain() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Voice {
        VoiceId id;
        float scale;
    };
    void PushGains();
    void Prune();

    std::shared_ptr<AudioClip> m_clip;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    bool m_mute = false;
    bool m_playOnAwake = true;
    bool m_paused = false;
    std::shared_ptr<AudioMixerGroup> m_group;
    VoiceId m_main = 0;
    std::vector<Voice> m_oneShots;
};

// Where sounds are heard from; the backend follows the first active listener's position.
class AudioListener : public Behaviour, public InstanceList<AudioListener> {
public:
    static AudioListener* main();

protected:
    void LateUpdate() override;
};

}  // namespace Korvu::Engine
